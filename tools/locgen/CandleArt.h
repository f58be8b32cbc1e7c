#pragma once
// The ambient element of the parlour: a brass chamberstick on the table whose candle flame now
// and then stirs. Frame 0 is the flame at rest, frames 1 and 2 the flicker.

#include <QImage>
#include <QPointF>

namespace pallow::locgen {

constexpr int kCandleFrames = 3;

QImage DrawChamberstick(int frame);

// Where the flame burns in the chamberstick's picture, for the light it throws on the table.
QPointF ChamberstickFlame();

}  // namespace pallow::locgen
