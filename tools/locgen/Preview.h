#pragma once
// A picture of the whole table in play, composed from the location's own pictures and
// rectangles with the program's blend, to judge the location before the program shows it.

#include <QFont>
#include <QImage>

#include "tools/artkit/BmpFile.h"
#include "tools/locgen/SceneLayout.h"

namespace pallow::locgen {

// Blends one sprite into the target the way the table does: mask index m gives opacity
// (255 - m) / 255 through the grey palette, 255 leaves the target alone.
void CompositeSprite(QImage& target, const QImage& sheet, const artkit::IndexedImage& mask,
                     const Rect& source, QPoint at);

// The scene with a hand of six, a full trick, piles with counts, the lamp's flicker, a Tutor
// frame and the status banner; when asked, the puppets' areas and the program's panels are
// outlined.
QImage ComposePreview(const QImage& view, const QImage& sheet, const artkit::IndexedImage& mask,
                      const SceneLayout& layout, const QFont& bannerFont, bool outlinePuppets);

}  // namespace pallow::locgen
