#pragma once
// The hidden picture the table shows while its corner is held down: a playing card lying
// across, its navy back laced with gold, an ivory cartouche with the game's title and the four
// suits, gold scrolls either side, and a soft shadow below it. Drawn with its coverage, so its
// mask (MaskOf) gives soft edges and a see-through shadow over any table. The about picture
// and the opening movie are drawn from the same parts.

#include <QImage>

#include "tools/panelgen/PanelArt.h"

namespace pallow::panelgen {

constexpr int kHiddenPictureWidth = 240;
constexpr int kHiddenPictureHeight = 160;

// ARGB32 (straight colours with their coverage), kHiddenPictureWidth x kHiddenPictureHeight
// times `scale` (the opening movie draws it larger).
QImage DrawHiddenPicture(const PanelFonts& fonts, double scale = 1.0);

// The about window's picture in the same style: the whole navy back laced with gold in a gold
// frame, the title cartouche drawn large, the maker's name, and a dark band at the foot where
// the window writes its version line. Opaque, RGB32.
constexpr int kAboutPictureWidth = 620;
constexpr int kAboutPictureHeight = 420;
QImage DrawAboutPicture(const PanelFonts& fonts);

}  // namespace pallow::panelgen
