#pragma once
// Pictures to judge a puppet by eye, composed from the plug-in's own layers with the table's
// blend: every view in every state, and optionally the three views on a scene picture.

#include <QImage>
#include <array>

#include "tools/pupgen/PuppetViews.h"

namespace pallow::pupgen {

// Rows left, across, right; columns base, blink, looking up, mouth 1, mouth 2, pleased,
// displeased, pose 1, pose 2; the thumbnail at the end of the first row.
QImage ComposeStates(const std::array<ViewArt, 3>& views, const QImage& thumbnail);

// The three puppets at their places on a scene picture (its top left at the scene's).
QImage ComposeOnScene(const std::array<ViewArt, 3>& views, const QImage& scene, int state);

}  // namespace pallow::pupgen
