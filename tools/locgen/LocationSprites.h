#pragma once
// Every sprite of the location drawn and packed into one sheet, with the rectangles that
// follow from the drawing: the sprites' own places in the sheet and the offsets of the glyphs
// on their faces and of the count chips on their piles.

#include <QFont>
#include <map>

#include "tools/locgen/LocationScript.h"
#include "tools/locgen/SpriteSheet.h"

namespace pallow::locgen {

struct LocationSprites {
    SpriteSheet sheet{512};
    std::map<int, Rect> rects;  // sprite rectangles and the offsets derived from the art
};

// Draws and packs the sprites; throws std::runtime_error when the sheet doesn't validate or a
// glyph would fall outside the face it belongs to.
LocationSprites BuildSprites(const QFont& rankFont);

}  // namespace pallow::locgen
