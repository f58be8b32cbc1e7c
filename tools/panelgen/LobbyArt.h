#pragma once
// The lobby's pictures, in the navy and gold of the program's card back: the service's picture
// beside the sign-on dialog and the lobby's boxes, the profile window's strip, the lobby window's
// background, a picture of each of the eight rooms' cities, the list icons (a stock icon per
// application, a human seat, a computer seat, a padlock) and the stock banner.

#include <QImage>
#include <string>

#include "tools/panelgen/PanelArt.h"

namespace pallow::panelgen {

constexpr int kServicePictureWidth = 151;
constexpr int kServicePictureHeight = 180;
constexpr int kProfileStripWidth = 89;
constexpr int kProfileStripHeight = 495;
constexpr int kLobbyBackgroundWidth = 640;
constexpr int kLobbyBackgroundHeight = 352;
constexpr int kRoomPictureWidth = 162;
constexpr int kRoomPictureHeight = 118;
constexpr int kRoomCount = 8;
constexpr int kListIconSize = 16;
// Icons 0..15 stand for applications, 16 a human seat, 17 a computer seat, 18 a password.
constexpr int kListIconCount = 19;
constexpr int kStockBannerWidth = 468;
constexpr int kStockBannerHeight = 60;
// The list icons' see-through colour, as an image list's mask colour.
const QColor kIconMaskColour(255, 0, 255);

// Opaque RGB32 pictures of those sizes.
QImage DrawServicePicture(const PanelFonts& fonts);
QImage DrawProfileStrip(const PanelFonts& fonts);
QImage DrawLobbyBackground(const PanelFonts& fonts);
// Room 0..7: Austin, New York, London, Paris, Hong Kong, Rio, Marrakech, San Fran.
QImage DrawRoomPicture(int room, const PanelFonts& fonts);
QImage DrawListIcon(int icon, const PanelFonts& fonts);
QImage DrawStockBanner(const PanelFonts& fonts);

}  // namespace pallow::panelgen
