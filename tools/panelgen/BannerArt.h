#pragma once
// The game-over banners, drawn as frames of an animation that runs forth and back: a walnut
// plaque with a brass rim like the panels', engraved "GAME OVER" above the outcome. Won: "YOU
// WON!" in bright gold with a gleam sweeping across it and gold stars twinkling either side
// (four frames). Lost: "YOU LOST" in dull brass with a spade either side rocking slowly (three
// frames). Every frame of a banner has the same size; each has its own mask (MaskOf).

#include <QImage>
#include <vector>

#include "tools/panelgen/PanelArt.h"

namespace pallow::panelgen {

constexpr int kBannerWidth = 216;
constexpr int kBannerHeight = 86;
constexpr int kWonBannerFrames = 4;
constexpr int kLostBannerFrames = 3;

// ARGB32 frames (straight colours with their coverage), kBannerWidth x kBannerHeight.
std::vector<QImage> DrawWonBanner(const PanelFonts& fonts);
std::vector<QImage> DrawLostBanner(const PanelFonts& fonts);

}  // namespace pallow::panelgen
