#pragma once
// The hidden picture the table shows while its corner is held down: a playing card lying
// across, its navy back laced with gold, an ivory cartouche with the game's title and the four
// suits, gold scrolls either side, and a soft shadow below it. Drawn with its coverage, so its
// mask (MaskOf) gives soft edges and a see-through shadow over any table.

#include <QImage>

#include "tools/panelgen/PanelArt.h"

namespace pallow::panelgen {

constexpr int kHiddenPictureWidth = 240;
constexpr int kHiddenPictureHeight = 160;

// ARGB32 (straight colours with their coverage), kHiddenPictureWidth x kHiddenPictureHeight.
QImage DrawHiddenPicture(const PanelFonts& fonts);

}  // namespace pallow::panelgen
