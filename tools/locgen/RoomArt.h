#pragma once
// The parlour itself: oak-panelled walls, the card table's rail and its green baize, the lamp
// over the table and the sconces, lit for one time of day.

#include <QImage>
#include <QPoint>
#include <QRect>

namespace pallow::locgen {

constexpr int kSceneWidth = 618;
constexpr int kSceneHeight = 420;

enum class RoomLight {
    kLamplight,  // evening: the lamp over the table and the candles on the wall
    kAfternoon,  // daylight from a window on the left, lamps out
};

// What of the table's furniture the room picture shows itself: the deck lies on the baize (it
// is a hot spot, never drawn as a sprite), and the ambient lamp throws light around it.
struct RoomItems {
    QImage deck;
    QPoint deckAt;
    QRect ambient;
    QPoint flame;  // in scene pixels
};

QImage DrawRoom(RoomLight light, const RoomItems& items);

}  // namespace pallow::locgen
