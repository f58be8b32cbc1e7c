#pragma once
// Rectangle ids of a location, by what they hold. Positions are seats as drawn: 1 the local
// player at the bottom, 2 left, 3 across, 4 right.

namespace pallow::locgen {

constexpr int kHandOrigin = 501;
constexpr int kHandStep = 502;
constexpr int kDeckPlace = 503;
constexpr int kBannerAnchor = 505;
constexpr int kAmbientPlace = 507;
constexpr int kHandSuitTop = 522;
constexpr int kHandRankTop = 523;
constexpr int kViewCorner = 529;

constexpr int kDeckSprite = 600;
constexpr int kAmbientSprite = 601;  // frames 601, 602, 603
constexpr int kHandFace = 690;
constexpr int kHandSuit = 691;  // + suit
constexpr int kHandRank = 695;  // + rank
constexpr int kCardBack = 708;

constexpr int TrickPlace(int position) { return 507 + 3 * position; }       // 510, 513, 516, 519
constexpr int TrickSuitOffset(int position) { return 508 + 3 * position; }  // 511, 514, 517, 520
constexpr int TrickRankOffset(int position) { return 509 + 3 * position; }  // 512, 515, 518, 521
constexpr int TrickFace(int position) { return 590 + 20 * position; }       // 610, 630, 650, 670
constexpr int TrickSuit(int position) { return TrickFace(position) + 1; }   // + suit
constexpr int TrickRank(int position) { return 595 + 20 * position; }       // + rank
constexpr int PileSprite(int position) { return 589 + 20 * position; }      // 609, 629, 649, 669

constexpr int PilePlace(int position) {
    constexpr int kIds[5] = {0, 527, 524, 525, 526};
    return kIds[position];
}
constexpr int PileCountOffset(int position) {
    constexpr int kIds[5] = {0, 537, 534, 535, 536};
    return kIds[position];
}
// Count sprites are this + n for n = 1..6.
constexpr int PileCountBase(int position) {
    constexpr int kIds[5] = {0, 891, 855, 873, 909};
    return kIds[position];
}
constexpr int kMaxTricksShown = 6;

constexpr int kFirstView = 151;
constexpr int kLocationName = 50501;
constexpr int kFirstDescription = 30000;

}  // namespace pallow::locgen
