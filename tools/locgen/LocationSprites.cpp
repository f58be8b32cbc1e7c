#include "tools/locgen/LocationSprites.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artkit/SuitShapes.h"
#include "tools/locgen/CandleArt.h"
#include "tools/locgen/CardArt.h"
#include "tools/locgen/SpriteIds.h"

namespace pallow::locgen {

using artkit::kSuitCount;

namespace {

// The cards carry the cards' drawing of the suit symbols.
QPainterPath CardSuit(int suit, const QRectF& box) {
    return artkit::SuitPath(suit, box, artkit::SuitStyle::kCard);
}
QColor CardInk(int suit) { return artkit::SuitInk(suit, artkit::SuitStyle::kCard); }

// How the glyphs sit on a card: rank above, suit below, both centred across the card.
struct FaceLayout {
    QSizeF body;
    double rankCentreY;
    double rankCap;
    double rankMaxWidth;
    double suitCentreY;
    double suitSize;
};

// The hand cards are the nearest and largest; the trick cards lie further off.
const FaceLayout kHandCard{{44, 62}, 15.5, 17.0, 34.0, 41.0, 24.0};
const FaceLayout kTrickCard{{40, 56}, 14.0, 15.0, 31.0, 37.0, 21.0};

// Each position's trick card lands a little askew, as thrown from that seat.
constexpr double kTrickAngle[5] = {0, -3.0, 7.0, 2.5, -6.0};
// Won tricks are squared up sideways in front of each seat.
constexpr double kPileAngle[5] = {0, 86.0, 97.0, 81.0, 101.0};

const QSize kPileBox(60, 46);
const QSizeF kPileCard(30, 42);
constexpr int kChipDiameter = 17;
const QSizeF kDeckCard(50, 36);
constexpr int kDeckThickness = 5;

QRectF SuitBox(const FaceLayout& f) {
    const double w = f.suitSize;
    return QRectF(f.body.width() / 2 - w / 2, f.suitCentreY - w / 2, w, w);
}

std::vector<QPainterPath> RankPaths(const FaceLayout& f, const QFont& font) {
    std::vector<QPainterPath> paths;
    for (int r = 0; r < kRankCount; ++r) {
        paths.push_back(RankPath(r, font, QPointF(f.body.width() / 2, f.rankCentreY), f.rankCap,
                                 f.rankMaxWidth));
    }
    return paths;
}

std::vector<QPainterPath> SuitPaths(const FaceLayout& f) {
    std::vector<QPainterPath> paths;
    for (int s = 0; s < kSuitCount; ++s) paths.push_back(CardSuit(s, SuitBox(f)));
    return paths;
}

// One box for a whole set of glyphs, so a single offset places any of them.
QRect SharedBox(const CardPlacement& placement, const std::vector<QPainterPath>& glyphs) {
    QRectF all;
    for (const QPainterPath& g : glyphs) all = all.united(g.boundingRect());
    return GlyphBox(placement, all.adjusted(-0.75, -0.75, 0.75, 0.75));
}

void RequireInside(const QRect& box, const QSize& face, const std::string& what) {
    if (box.left() < 0 || box.top() < 0 || box.right() >= face.width() ||
        box.bottom() >= face.height()) {
        throw std::runtime_error(what + " glyphs reach outside their card face");
    }
}

Rect Offset(int left, int top) { return Rect{left, top, 0, 0}; }

}  // namespace

LocationSprites BuildSprites(const QFont& rankFont) {
    LocationSprites out;
    SpriteSheet& sheet = out.sheet;

    // Hand cards: the program centres their glyphs across the face, so the boxes are made
    // symmetric about the face's middle.
    {
        const CardPlacement hand = PlaceCard(kHandCard.body, 0);
        const QSize face = hand.spriteSize;
        sheet.Add(kHandFace, DrawCardFace(hand));
        sheet.Add(kCardBack, DrawCardBack(hand));
        const auto symmetric = [&](QRect box) {
            const int side = std::min(box.left(), face.width() - 1 - box.right());
            return QRect(side, box.top(), face.width() - 2 * side, box.height());
        };
        const std::vector<QPainterPath> suits = SuitPaths(kHandCard);
        const QRect suitBox = symmetric(SharedBox(hand, suits));
        RequireInside(suitBox, face, "hand suit");
        for (int s = 0; s < kSuitCount; ++s) {
            sheet.Add(kHandSuit + s, DrawGlyph(hand, suitBox, suits[s], CardInk(s)));
        }
        const std::vector<QPainterPath> ranks = RankPaths(kHandCard, rankFont);
        const QRect rankBox = symmetric(SharedBox(hand, ranks));
        RequireInside(rankBox, face, "hand rank");
        for (int r = 0; r < kRankCount; ++r) {
            sheet.Add(kHandRank + r, DrawGlyph(hand, rankBox, ranks[r], RankInk()));
        }
        out.rects[kHandSuitTop] = Offset(0, suitBox.top());
        out.rects[kHandRankTop] = Offset(0, rankBox.top());
    }

    // Trick cards, one set per position because each lies at its own angle.
    for (int pos = 1; pos <= 4; ++pos) {
        const CardPlacement trick = PlaceCard(kTrickCard.body, kTrickAngle[pos]);
        const QSize face = trick.spriteSize;
        sheet.Add(TrickFace(pos), DrawCardFace(trick));
        const std::vector<QPainterPath> suits = SuitPaths(kTrickCard);
        const QRect suitBox = SharedBox(trick, suits);
        RequireInside(suitBox, face, "trick suit");
        for (int s = 0; s < kSuitCount; ++s) {
            sheet.Add(TrickSuit(pos) + s, DrawGlyph(trick, suitBox, suits[s], CardInk(s)));
        }
        const std::vector<QPainterPath> ranks = RankPaths(kTrickCard, rankFont);
        const QRect rankBox = SharedBox(trick, ranks);
        RequireInside(rankBox, face, "trick rank");
        for (int r = 0; r < kRankCount; ++r) {
            sheet.Add(TrickRank(pos) + r, DrawGlyph(trick, rankBox, ranks[r], RankInk()));
        }
        out.rects[TrickSuitOffset(pos)] = Offset(suitBox.left(), suitBox.top());
        out.rects[TrickRankOffset(pos)] = Offset(rankBox.left(), rankBox.top());
    }

    // Won-trick piles with their count chips in the pile's free corner, inside the pile's
    // rectangle so that a pile's own repaint shows its count.
    for (int pos = 1; pos <= 4; ++pos) {
        sheet.Add(PileSprite(pos),
                  DrawTrickPile(kPileBox, kPileCard, kPileAngle[pos], 0x5A3u * pos));
        for (int n = 1; n <= kMaxTricksShown; ++n) {
            sheet.Add(PileCountBase(pos) + n, DrawCountChip(kChipDiameter, n, rankFont));
        }
        const QImage chip = sheet.ImageOf(PileCountBase(pos) + 1);
        out.rects[PileCountOffset(pos)] =
            Offset(kPileBox.width() - chip.width(), kPileBox.height() - chip.height());
    }

    sheet.Add(kDeckSprite, DrawDeck(kDeckCard, kDeckThickness));
    for (int f = 0; f < kCandleFrames; ++f) sheet.Add(kAmbientSprite + f, DrawChamberstick(f));

    sheet.Pack();
    sheet.Validate();
    for (const auto& [id, r] : sheet.Rects()) out.rects[id] = r;
    // Seat 4's count look-up falls back to seat 2's chips when its own rectangle starts at the
    // sheet's top row; ours never do, and the check keeps it so.
    for (int n = 1; n <= kMaxTricksShown; ++n) {
        if (sheet.RectOf(PileCountBase(4) + n).top == 0) {
            throw std::runtime_error(
                "a count chip of the right seat starts at the sheet's top row");
        }
    }
    return out;
}

}  // namespace pallow::locgen
