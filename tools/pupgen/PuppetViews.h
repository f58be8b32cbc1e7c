#pragma once
// The three views of a puppet (seat 2 on the left, seat 3 across, seat 4 on the right) as the
// plug-in holds them: each view's layer pictures and masks, the cells of its strips and the
// rectangles the table reads, all worked out from renderings of the character in each state.

// Rectangles of the scene or of a strip are the program's own, written with its own
// "top,left,bottom,right" formatter.
#include <QImage>
#include <array>
#include <string>

#include "common/LocationRect.h"
#include "tools/artkit/BmpFile.h"
#include "tools/pupgen/Character.h"
#include "tools/pupgen/FigureArt.h"

namespace pallow::pupgen {

struct Layer {
    artkit::IndexedImage colour;
    artkit::IndexedImage mask;  // artkit::MaskPalette: 0 opaque .. 255 transparent
};

struct ViewArt {
    const char* name;  // "left", "across", "right"
    int offset;        // seat offset of the resource ids: 0, 2, 4
    Rect base, pose;   // scene positions of the base and pose pictures
    Rect eyes, mouth, expression;
    Rect infoHit;                         // 6500
    Rect anchor;                          // 6510: left and top used
    std::array<Rect, 3> expressionCells;  // 6100, 6105, 6110 in the expression strip
    std::array<Rect, 2> mouthCells;       // 6400, 6410 in the mouth strip
    Layer baseLayer, expressionStrip, eyesLooking, eyesClosed, pose1, pose2, mouthStrip;
    // A picture puppet's face place (6600), relative to the base's top left, and its 8-bit mask
    // of that size; both empty for another puppet.
    Rect face;
    artkit::IndexedImage faceMask;
};

// The states every view is drawn in.
enum StateIndex {
    kBase,
    kClosed,
    kLooking,
    kHalf,
    kWide,
    kPleased,
    kDispleased,
    kPose1,
    kPose2,
    kStateCount
};
FigureState StateOf(int state);

// The place on the right of a place on the left: mirrored about the table's middle.
Rect Mirrored(const Rect& r);
Rect Union(const Rect& a, const Rect& b);

// The base and pose places of each view on the scene: the program's own puppet layout,
// so our puppets sit where its picture puppets do.
Rect BasePlace(int view);
Rect PosePlace(int view);

// Draws the character in every state for every view and cuts the layers. Throws
// std::runtime_error when a picture does not come out the size its place requires, or a layer
// breaks a rule the table's drawing relies on (eyes and mouth apart, inside the opaque face).
std::array<ViewArt, 3> BuildViews(const Look& look);

// The 160 x 100 picture the dialogs show.
QImage BuildThumbnail(const Look& look);

}  // namespace pallow::pupgen
