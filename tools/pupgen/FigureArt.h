#pragma once
// Draws a puppet character with QPainter: back hair, body and folded arms, head, face, front
// hair, hat and accessories, in one state (eyes, mouth, mood, gesture pose). All six characters
// share this code; their Look says how each one differs.

#include <QPainter>
#include <QPointF>
#include <QRectF>

#include "tools/pupgen/Character.h"

namespace pallow::pupgen {

enum class Eyes { kOpen, kClosed, kLookUp };
enum class Mouth { kClosed, kHalf, kWide };
enum class Mood { kNeutral, kPleased, kDispleased };

struct FigureState {
    Eyes eyes = Eyes::kOpen;
    Mouth mouth = Mouth::kClosed;
    Mood mood = Mood::kNeutral;
    int pose = 0;  // 0 arms folded on the table, 1 the far hand raised, 2 raised high
};

// Where the figure stands in a picture. The drawing works in figure units: x to the right of
// the head's centre line, y down from the top of the head; the head is 104 units wide.
struct FigureFrame {
    QPointF origin;     // the picture pixel of figure point (0, 0)
    double scale = 1;   // pixels per figure unit
    double turn = 0;    // 0 faces the viewer, up to 1 turned to the right (the table's centre)
    double bottom = 0;  // figure y of the picture's lower edge: the body runs to it
};

void DrawFigure(QPainter& painter, const Look& look, const FigureState& state,
                const FigureFrame& frame);

// The head (without hat) in figure units, for the info hit area and the bubble anchor.
QRectF HeadBox();

// The place of a player's picture on a picture puppet's face in figure units, for a head
// turned `turn` (as FigureFrame::turn).
QRectF PictureFaceBox(double turn);

}  // namespace pallow::pupgen
