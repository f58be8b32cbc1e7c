#pragma once
// The pictures of the overlay panels, drawn in code: a walnut plaque with a brass rim and a soft
// shadow for each panel, engraved brass bid buttons, ivory suit buttons, and their lit forms
// glowing. A panel's pictures share one mask, and every button rectangle is fully opaque in it,
// so a button can be cut out of either picture and laid over the other.

#include <QFont>
#include <QImage>
#include <QLinearGradient>

#include "tools/artkit/BmpFile.h"
#include "tools/panelgen/PanelLayout.h"

namespace pallow::panelgen {

constexpr int kSuitIconSize = 16;  // the contract panel's trump icons are square

struct PanelPictures {
    QImage normal;  // ARGB32: colours with their coverage
    QImage lit;     // the same with every button lit (bid panel and trump chooser only)
};

struct PanelFonts {
    QFont engraving;  // the shipped bold face; sizes are set where it is used
};

PanelPictures DrawBidPanel(const PanelLayout& layout, const PanelFonts& fonts);
PanelPictures DrawTrumpChooser(const PanelLayout& layout);
PanelPictures DrawContractPanel(const PanelLayout& layout, const PanelFonts& fonts);
PanelPictures DrawScorePanel(const PanelLayout& layout, const PanelFonts& fonts);
// An opaque square icon of a suit (0 spades, 1 hearts, 2 clubs, 3 diamonds).
QImage DrawSuitIcon(int suit);

// What every picture of the panels is drawn with: a transparent premultiplied picture, the
// brass of the rims and buttons (bright: lit), and the walnut plaque with its brass rim and soft
// shadow filling `cells` (right and bottom inclusive; the shadow needs 2 and 3 pixels more).
QImage Blank(QSize size);
QLinearGradient BrassGradient(const QRectF& r, bool bright);
void DrawPlaque(QImage& image, const QRect& cells);
// A premultiplied picture as straight colours with their coverage.
QImage Straight(const QImage& premultiplied);
constexpr int kPlaqueShadowX = 2;
constexpr int kPlaqueShadowY = 3;

// The mask of a picture: index 255 - coverage, so an uncovered pixel is 255 (transparent).
artkit::IndexedImage MaskOf(const QImage& picture);

}  // namespace pallow::panelgen
