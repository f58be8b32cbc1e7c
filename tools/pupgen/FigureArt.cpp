/*
 * Paints one cartoon figure, from hair to hands, with QPainter shapes in a fixed coordinate system
 * of its own. DrawFigure builds a short-lived painter object whose Draw() maps these units onto
 * the target and then calls the parts from back to front, each covering what lies behind it. The
 * look chooses shapes and colours, the state chooses pose, mood, eyes and mouth, and the frame
 * gives place, scale, turn and lower edge. The turn is shown by shifting parts sideways by
 * different amounts, so parts that belong together must use the same shift. The box functions at
 * the end give rectangles in the same units.
 */
#include "tools/pupgen/FigureArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace pallow::pupgen {
namespace {

// The same three numbers stand in CustomPuppet.cpp as the colour under the transparent parts, so a
// change here has to be made there as well.
const QColor kOutline(58, 40, 34);
const QColor kMouthInside(110, 30, 42);
const QColor kTongue(226, 112, 120);
const QColor kTeeth(250, 248, 240);
const QColor kWhite(255, 255, 252);
const QColor kPupil(28, 22, 24);
const QColor kGold(226, 180, 64);

// Figure units: x = 0 is the middle of the skull and y = 0 its top, with y growing downward. The
// skull thus spans -52 to 52.
constexpr double kHeadHalf = 52;  // half the head's width
constexpr double kHeadTop = 0;
constexpr double kChinY = 124;
constexpr double kEyeY = 66;
constexpr double kBrowY = 47;
constexpr double kMouthY = 101;
// The neck starts 12 above the chin, so the head, which is painted later, hides its upper edge.
constexpr double kNeckY = 112;
constexpr double kShoulderY = 138;
constexpr double kTorsoHalf = 74;
// The place of a player's picture: brows to chin, a little wider than the eyes.
constexpr double kPictureFaceHalf = 40;
// With the chin at 124 the box is 87 high and 80 wide.
constexpr double kPictureFaceTop = 37;

// Shared by the painter and the public PictureFaceBox(), so the painted ring and the box given to
// callers cannot drift apart as long as both pass the same centre.
QRectF PictureFaceBoxAt(double centreX) {
    return QRectF(centreX - kPictureFaceHalf, kPictureFaceTop, 2 * kPictureFaceHalf,
                  kChinY - kPictureFaceTop);
}

// The width is in figure units and shrinks with the figure: at scale 0.6 the usual 2.6 comes out
// as about 1.6 pixels.
QPen Outline(double width = 2.6) {
    QPen pen(kOutline, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QPen Stroke(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Colours lighter or darker by a percentage, as Qt's lighter/darker.
QColor Lit(const QColor& c, int percent) { return c.lighter(percent); }
// For both helpers 100 means no change: Lit by 108 multiplies the brightness by 1.08, Shade by 112
// divides it by 1.12.
QColor Shade(const QColor& c, int percent) { return c.darker(percent); }

// Holds the inputs of one drawing and the values derived from the turn. The part methods share the
// painter's pen and brush, so each sets what it needs before drawing; save() and restore()
// surround a clip or a local transform.
class FigurePainter {
  public:
    FigurePainter(QPainter& p, const Look& look, const FigureState& state, const FigureFrame& frame)
        : p_(p), k_(look), s_(state), f_(frame) {
        t_ = frame.turn;
        // At a turn of 0.55 the face's centre line lies at 8.25. PictureFaceBox() repeats this
        // factor of 15 and must change with it.
        cx_ = 15 * t_;  // the face's centre line moves toward the way the head turns
        // The line on which the forearms rest, counted from the lower edge, so the arms follow the
        // height of the picture.
        tableY_ = frame.bottom - 34;
    }

    // The order of the calls is the depth order of the figure, so moving one changes what covers
    // what. Hair behind the head comes first; the face goes onto the finished head, then front
    // hair, glasses and hat on top. The surrounding save() and restore() give the caller's painter
    // back with its transform and hints unchanged.
    void Draw() {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, true);
        // Translating before scaling keeps the origin in the caller's units; the other way round
        // it would be scaled as well.
        p_.translate(f_.origin);
        p_.scale(f_.scale, f_.scale);
        BackHair();
        Torso();
        Neck();
        Outfit();
        UpperArm(false);
        // The far arm has two forms. At rest its forearm lies on the table and has to be painted
        // before the near one, which crosses over it; raised, it is painted after the near forearm
        // and so stands in front of the body.
        if (s_.pose == 0) {
            UpperArm(true);
            FarForearm();
        }
        NearForearm();
        if (s_.pose != 0) RaisedArm();
        Ears();
        Head();
        // The ring comes after the head, which it covers, and before the eyes and mouth, which are
        // painted onto it.
        if (k_.picture_face) PictureRim();
        Beard(false);
        Face();
        Beard(true);
        FrontHair();
        Glasses();
        Hat();
        // Last of all, so that the mark lies over hair and hat.
        if (k_.picture_face) MoodMark();
        p_.restore();
    }

  private:
    // ---- body ----

    QPainterPath TorsoPath() const {
        // Ten units below the lower edge, so the line that closes the body at the bottom falls
        // outside the picture.
        const double b = f_.bottom + 10;
        // The body shifts against the turn while the face shifts with it: at 0.55 the body moves
        // by -3.3 and the face by 8.25. The clothes and arms use the same -6 to stay on the body.
        const double sx = -6 * t_;
        QPainterPath path;
        path.moveTo(sx - 24, kShoulderY - 10);
        // The half width is 72 below the shoulder and grows to 80 at the foot.
        path.cubicTo(sx - 52, kShoulderY - 4, sx - kTorsoHalf + 8, kShoulderY, sx - kTorsoHalf + 2,
                     kShoulderY + 28);
        path.cubicTo(sx - kTorsoHalf - 2, kShoulderY + 60, sx - kTorsoHalf - 6, kShoulderY + 100,
                     sx - kTorsoHalf - 6, b);
        path.lineTo(sx + kTorsoHalf + 6, b);
        path.cubicTo(sx + kTorsoHalf + 6, kShoulderY + 100, sx + kTorsoHalf + 2, kShoulderY + 60,
                     sx + kTorsoHalf - 2, kShoulderY + 28);
        path.cubicTo(sx + kTorsoHalf - 8, kShoulderY, sx + 52, kShoulderY - 4, sx + 24,
                     kShoulderY - 10);
        path.closeSubpath();
        return path;
    }

    QColor SleeveColour() const {
        // Checked shirt sleeves under overalls, navy sleeves on a striped jersey.
        const bool second =
            k_.outfit_style == Outfit::kOveralls || k_.outfit_style == Outfit::kStripes;
        return second ? k_.outfit2 : k_.outfit;
    }

    void Torso() {
        const QPainterPath torso = TorsoPath();
        QLinearGradient g(0, kShoulderY, 0, f_.bottom);
        g.setColorAt(0, Lit(k_.outfit, 108));
        g.setColorAt(1, Shade(k_.outfit, 112));
        p_.setPen(Outline());
        if (k_.outfit_style == Outfit::kOveralls) {
            // Under overalls the body is the shirt, and the bib in the first colour is laid over
            // it in Outfit(). Setting a stop at a position that already has one replaces it.
            g.setColorAt(0, Lit(k_.outfit2, 108));
            g.setColorAt(1, Shade(k_.outfit2, 112));
        }
        p_.setBrush(g);
        p_.drawPath(torso);
    }

    void Neck() {
        // A shift of -4 lies between the body's -6 and the head, so the neck leans from one to the
        // other.
        const double sx = -4 * t_;
        QPainterPath neck;
        neck.moveTo(sx - 17, kNeckY);
        neck.lineTo(sx - 19, kShoulderY - 6);
        neck.quadTo(sx, kShoulderY + 6, sx + 19, kShoulderY - 6);
        neck.lineTo(sx + 17, kNeckY);
        neck.closeSubpath();
        p_.setPen(Outline());
        // Darker than the face, so that the chin stands out against it.
        p_.setBrush(Shade(k_.skin, 112));
        p_.drawPath(neck);
    }

    // The clothes' front: collars, ties, stripes, bibs and jewellery.
    void Outfit() {
        // This method has the name of the enum. Before "::" the language looks for types and
        // namespaces only, so Outfit::kSuit still means the enumerator.
        const double sx = -6 * t_;
        const QPainterPath torso = TorsoPath();
        p_.save();
        // With this clip, stripes, checks and ribs can be drawn as overlong straight lines and
        // still end at the body's edge. The restore() after the switch lifts it again, so the
        // jewellery is not cut.
        p_.setClipPath(torso);
        switch (k_.outfit_style) {
            case Outfit::kCardigan: {
                // A blouse in the cardigan's open front, buttons down one edge.
                QPainterPath v;
                v.moveTo(sx - 24, kShoulderY - 10);
                v.lineTo(sx + 24, kShoulderY - 10);
                // The opening narrows from 24 to 12 on either side of the middle and runs 20 past
                // the lower edge, so that its bottom line stays out of sight.
                v.lineTo(sx + 12, f_.bottom + 20);
                v.lineTo(sx - 12, f_.bottom + 20);
                v.closeSubpath();
                p_.setPen(Outline(2.2));
                p_.setBrush(k_.outfit2);
                p_.drawPath(v);
                p_.setBrush(Shade(k_.outfit2, 108));
                QPainterPath collarL, collarR;
                collarL.moveTo(sx - 22, kShoulderY - 10);
                collarL.lineTo(sx - 4, kShoulderY + 14);
                collarL.lineTo(sx - 30, kShoulderY + 6);
                collarL.closeSubpath();
                collarR.moveTo(sx + 22, kShoulderY - 10);
                collarR.lineTo(sx + 4, kShoulderY + 14);
                collarR.lineTo(sx + 30, kShoulderY + 6);
                collarR.closeSubpath();
                p_.drawPath(collarL);
                p_.drawPath(collarR);
                p_.setBrush(k_.accent);
                // The buttons sit at y 172, 202, 232 and 262; those below the frame's lower edge
                // fall outside the picture.
                for (int i = 0; i < 4; ++i)
                    p_.drawEllipse(QPointF(sx + 20, kShoulderY + 34 + i * 30), 4.5, 4.5);
                break;
            }
            case Outfit::kSuit: {
                QPainterPath shirt;
                shirt.moveTo(sx - 24, kShoulderY - 10);
                shirt.lineTo(sx + 24, kShoulderY - 10);
                shirt.lineTo(sx + 2, kShoulderY + 96);
                shirt.closeSubpath();
                p_.setPen(Outline(2.2));
                p_.setBrush(k_.outfit2);
                p_.drawPath(shirt);
                // Tie.
                QPainterPath tie;
                tie.moveTo(sx - 6, kShoulderY - 2);
                tie.lineTo(sx + 6, kShoulderY - 2);
                tie.lineTo(sx + 9, kShoulderY + 62);
                tie.lineTo(sx + 1, kShoulderY + 74);
                tie.lineTo(sx - 7, kShoulderY + 62);
                tie.closeSubpath();
                p_.setBrush(k_.accent);
                p_.drawPath(tie);
                // The knot is painted over the flat upper end of the tie, still with the tie's
                // brush and pen.
                p_.drawEllipse(QRectF(sx - 8, kShoulderY - 9, 16, 11));
                p_.setPen(Stroke(Lit(k_.accent, 140), 2));
                for (int i = 0; i < 4; ++i) {
                    // Four slanting stripes starting at y 150, 164, 178 and 192, each falling by 6
                    // from left to right.
                    const double y = kShoulderY + 12 + i * 14;
                    p_.drawLine(QPointF(sx - 4, y), QPointF(sx + 5, y + 6));
                }
                // Lapels.
                p_.setPen(Outline(2.2));
                // Painted after shirt and tie, so the lapels cover the shirt's slanting edges.
                p_.setBrush(Lit(k_.outfit, 112));
                QPainterPath lapelL, lapelR;
                lapelL.moveTo(sx - 24, kShoulderY - 10);
                lapelL.lineTo(sx - 6, kShoulderY + 60);
                lapelL.lineTo(sx - 30, kShoulderY + 22);
                lapelL.lineTo(sx - 42, kShoulderY + 6);
                lapelL.closeSubpath();
                lapelR.moveTo(sx + 24, kShoulderY - 10);
                lapelR.lineTo(sx + 8, kShoulderY + 60);
                lapelR.lineTo(sx + 30, kShoulderY + 22);
                lapelR.lineTo(sx + 42, kShoulderY + 6);
                lapelR.closeSubpath();
                p_.drawPath(lapelL);
                p_.drawPath(lapelR);
                // Pens in the breast pocket.
                p_.setPen(Outline(1.8));
                p_.setBrush(QColor(40, 70, 150));
                p_.drawRoundedRect(QRectF(sx - 58, kShoulderY + 30, 5, 18), 2, 2);
                p_.setBrush(QColor(190, 40, 40));
                p_.drawRoundedRect(QRectF(sx - 51, kShoulderY + 32, 5, 16), 2, 2);
                // The pocket's edge follows the pens, so that it crosses them near their lower
                // ends and they seem to stick in it.
                p_.setBrush(Shade(k_.outfit, 110));
                p_.drawRect(QRectF(sx - 64, kShoulderY + 44, 26, 3));
                break;
            }
            case Outfit::kStripes: {
                p_.setPen(Qt::NoPen);
                p_.setBrush(k_.outfit2);
                // Bands 8 high every 18 leave 10 of the body's own colour between them. They run
                // from -140 to 140, wider than the body, and are cut by the clip.
                for (double y = kShoulderY + 2; y < f_.bottom + 10; y += 18) {
                    p_.drawRect(QRectF(-140, y, 280, 8));
                }
                // The bands have covered the inner half of the body's outline, so it is drawn once
                // more.
                p_.setPen(Outline());
                p_.setBrush(Qt::NoBrush);
                p_.drawPath(torso);
                // Neckerchief knot.
                p_.setBrush(k_.accent);
                QPainterPath scarf;
                scarf.moveTo(sx - 28, kShoulderY - 8);
                scarf.quadTo(sx, kShoulderY + 10, sx + 28, kShoulderY - 8);
                scarf.lineTo(sx + 20, kShoulderY + 6);
                scarf.quadTo(sx, kShoulderY + 20, sx - 20, kShoulderY + 6);
                scarf.closeSubpath();
                p_.drawPath(scarf);
                QPainterPath tails;
                tails.moveTo(sx - 4, kShoulderY + 10);
                tails.lineTo(sx - 16, kShoulderY + 46);
                tails.lineTo(sx - 4, kShoulderY + 40);
                tails.lineTo(sx + 2, kShoulderY + 50);
                tails.lineTo(sx + 8, kShoulderY + 10);
                tails.closeSubpath();
                p_.drawPath(tails);
                p_.drawEllipse(QPointF(sx + 2, kShoulderY + 11), 7, 6);
                break;
            }
            case Outfit::kTurtleneck: {
                // The rolled collar and a ribbed knit.
                p_.setPen(Stroke(Shade(k_.outfit, 125), 1.6));
                // The ribs fan out a little: a line that starts 100 from the middle ends 105 from
                // it. They begin at y 152, below the rolled collar, which ends at 144.
                for (double x = -100; x < 100; x += 9) {
                    p_.drawLine(QPointF(sx + x, kShoulderY + 14),
                                QPointF(sx + x * 1.05, f_.bottom + 10));
                }
                p_.setPen(Outline());
                p_.setBrush(Lit(k_.outfit, 115));
                p_.drawRoundedRect(QRectF(sx - 27, kShoulderY - 20, 54, 26), 11, 11);
                p_.setPen(Stroke(Shade(k_.outfit, 120), 1.6));
                // Six short ribs, at -20, -12, -4, 4, 12 and 20, inside the collar's half width of
                // 27.
                for (double x = -20; x <= 20; x += 8) {
                    p_.drawLine(QPointF(sx + x, kShoulderY - 16), QPointF(sx + x, kShoulderY + 2));
                }
                break;
            }
            case Outfit::kOveralls: {
                // Checked shirt under a denim bib with straps.
                p_.setPen(Stroke(Shade(k_.outfit2, 135), 3));
                for (double x = -120; x < 120; x += 16)
                    p_.drawLine(QPointF(sx + x, kShoulderY - 20), QPointF(sx + x, f_.bottom + 10));
                for (double y = kShoulderY - 12; y < f_.bottom + 10; y += 16)
                    p_.drawLine(QPointF(-140, y), QPointF(140, y));
                p_.setPen(Stroke(Lit(k_.outfit2, 125), 1.4));
                // Starting at -112 instead of -120 puts the light lines half a step, 8 units,
                // beside the dark ones.
                for (double x = -112; x < 120; x += 16)
                    p_.drawLine(QPointF(sx + x, kShoulderY - 20), QPointF(sx + x, f_.bottom + 10));
                // The checks ran over the body's edge, so the outline is drawn again before collar
                // and bib go on top.
                p_.setPen(Outline());
                p_.setBrush(Qt::NoBrush);
                p_.drawPath(torso);
                // Collar.
                p_.setBrush(Shade(k_.outfit2, 110));
                QPainterPath collar;
                collar.moveTo(sx - 24, kShoulderY - 10);
                collar.lineTo(sx - 2, kShoulderY + 12);
                collar.lineTo(sx - 32, kShoulderY + 4);
                collar.closeSubpath();
                collar.moveTo(sx + 24, kShoulderY - 10);
                collar.lineTo(sx + 2, kShoulderY + 12);
                collar.lineTo(sx + 32, kShoulderY + 4);
                collar.closeSubpath();
                p_.drawPath(collar);
                QLinearGradient denim(0, kShoulderY + 40, 0, f_.bottom);
                denim.setColorAt(0, Lit(k_.outfit, 105));
                denim.setColorAt(1, Shade(k_.outfit, 110));
                p_.setBrush(denim);
                // The bib starts 52 below the shoulder line and is as high as the body from there
                // to the lower edge, so its rounded bottom ends 52 below the picture and is not
                // seen.
                p_.drawRoundedRect(QRectF(sx - 46, kShoulderY + 52, 92, f_.bottom - kShoulderY), 6,
                                   6);
                // The straps end 64 below the shoulder line, 12 past the upper edge of the bib, so
                // no gap shows between them.
                p_.drawRect(QRectF(sx - 56, kShoulderY + 6, 13, 58));
                p_.drawRect(QRectF(sx + 43, kShoulderY + 6, 13, 58));
                p_.setBrush(k_.accent);
                p_.drawEllipse(QPointF(sx - 38, kShoulderY + 62), 5, 5);
                p_.drawEllipse(QPointF(sx + 38, kShoulderY + 62), 5, 5);
                // Pocket with stitching.
                p_.setBrush(Qt::NoBrush);
                p_.setPen(Stroke(k_.accent, 1.4));
                p_.drawRoundedRect(QRectF(sx - 20, kShoulderY + 72, 40, 30), 4, 4);
                break;
            }
            case Outfit::kBlouse: {
                // A round-collared blouse under a plain jacket front.
                QPainterPath front;
                front.moveTo(sx - 30, kShoulderY - 10);
                front.lineTo(sx + 30, kShoulderY - 10);
                front.lineTo(sx + 26, f_.bottom + 20);
                front.lineTo(sx - 26, f_.bottom + 20);
                front.closeSubpath();
                p_.setPen(Outline(2.2));
                p_.setBrush(k_.outfit2);
                p_.drawPath(front);
                p_.setBrush(Lit(k_.outfit2, 104));
                // Qt counts angles in sixteenths of a degree, counter-clockwise from three
                // o'clock. Starting at 180 and going on for 180 gives the lower half, a collar
                // leaf with a flat top at y 136.
                p_.drawChord(QRectF(sx - 30, kShoulderY - 22, 30, 40), 180 * 16, 180 * 16);
                p_.drawChord(QRectF(sx, kShoulderY - 22, 30, 40), 180 * 16, 180 * 16);
                p_.setBrush(Shade(k_.outfit2, 112));
                for (int i = 0; i < 4; ++i)
                    p_.drawEllipse(QPointF(sx, kShoulderY + 30 + i * 26), 3.2, 3.2);
                break;
            }
        }
        p_.restore();

        // Jewellery lies over the clothes.
        p_.setPen(Outline(1.6));
        switch (k_.accessory) {
            case Accessory::kPearls: {
                // Thirteen pearls on an arc, 0.2 radians apart. The one at i = 0 hangs lowest, at
                // y 148; the ends at -6 and 6 rise to about y 125, 28 to either side.
                for (int i = -6; i <= 6; ++i) {
                    const double a = i * 0.2;
                    const QPointF c(sx + std::sin(a) * 30, kShoulderY - 26 + std::cos(a) * 36);
                    QRadialGradient g(c + QPointF(-1, -1), 5);
                    g.setColorAt(0, kWhite);
                    g.setColorAt(1, QColor(214, 208, 198));
                    p_.setBrush(g);
                    p_.drawEllipse(c, 4.2, 4.2);
                }
                break;
            }
            case Accessory::kPendant: {
                p_.setPen(Stroke(k_.accent, 1.6));
                p_.setBrush(Qt::NoBrush);
                QPainterPath chain;
                chain.moveTo(sx - 26, kShoulderY + 4);
                // A quadratic curve passes halfway between its ends and its control point, so the
                // chain's lowest point is 34 below the shoulder line, not 64, and meets the stem
                // of the note, which runs from 24 to 44.
                chain.quadTo(sx, kShoulderY + 64, sx + 26, kShoulderY + 4);
                p_.drawPath(chain);
                p_.setPen(Outline(1.6));
                p_.setBrush(k_.accent);
                // A small musical note.
                p_.drawEllipse(QPointF(sx - 3, kShoulderY + 44), 6, 4.6);
                p_.drawRect(QRectF(sx + 2, kShoulderY + 24, 2.8, 20));
                p_.drawRect(QRectF(sx + 2, kShoulderY + 24, 9, 3));
                break;
            }
            case Accessory::kBrooch: {
                p_.setBrush(k_.accent);
                p_.drawEllipse(QPointF(sx - 42, kShoulderY + 30), 7, 8);
                p_.setBrush(Lit(k_.accent, 150));
                p_.drawEllipse(QPointF(sx - 43, kShoulderY + 28), 2.5, 2.5);
                break;
            }
            // An earring belongs to the ear and is drawn in Ears(), so there is nothing to do for
            // it here.
            case Accessory::kEarring:
            case Accessory::kNone:
                break;
        }
    }

    // One limb segment as a thick line with round ends. The outline is a wider stroke laid under
    // the fill: 5.2 more in width leaves 2.6 showing on each side, the same as the default
    // Outline().
    void Capsule(QPointF a, QPointF b, double width, const QColor& fill) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        p_.setBrush(Qt::NoBrush);
        p_.setPen(Stroke(kOutline, width + 5.2));
        p_.drawPath(path);
        p_.setPen(Stroke(fill, width));
        p_.drawPath(path);
    }

    // The hand is drawn around its own centre and then turned by `angle`, in degrees and clockwise
    // on the screen. A flat hand has its fingers toward +x, so 0 points right and 180 points left.
    void Hand(QPointF c, double angle, bool flatOnTable) {
        p_.save();
        p_.translate(c);
        p_.rotate(angle);
        p_.setPen(Outline(2.2));
        p_.setBrush(k_.skin);
        if (flatOnTable) {
            p_.drawEllipse(QRectF(-15, -11, 30, 22));
            p_.setPen(Stroke(Shade(k_.skin, 130), 1.6));
            p_.drawLine(QPointF(8, -4), QPointF(13, -3));
            p_.drawLine(QPointF(8, 2), QPointF(13, 2));
        } else {
            DrawGestureHand();
        }
        p_.restore();
    }

    // An upright hand, palm toward the viewer, in the character's gesture.
    void DrawGestureHand() {
        const QColor skin = k_.skin;
        // (x, y) is the root of the finger and `angle` its tilt, negative to the left. The shape
        // reaches 4 beyond the root, so that the palm or fist painted afterwards hides the joint.
        auto finger = [&](double x, double y, double w, double h, double angle) {
            p_.save();
            p_.translate(x, y);
            p_.rotate(angle);
            p_.drawRoundedRect(QRectF(-w / 2, -h, w, h + 4), w / 2, w / 2);
            p_.restore();
        };
        p_.setPen(Outline(2.2));
        p_.setBrush(skin);
        switch (k_.gesture) {
            case Gesture::kWave:
                finger(-9, -8, 7, 16, -14);
                finger(-3, -10, 7, 19, -4);
                finger(4, -10, 7, 19, 5);
                finger(10, -7, 6.5, 15, 15);
                // The short one at -62 degrees is the thumb. The palm has to come last, as it
                // covers the roots of all five.
                finger(-14, 6, 7, 13, -62);
                p_.drawEllipse(QRectF(-14, -12, 28, 26));
                break;
            case Gesture::kPoint:
                // Only one finger is stretched out; the two lines drawn on the fist mark the
                // others as curled in.
                finger(-2, -8, 7.5, 22, -3);
                p_.drawRoundedRect(QRectF(-13, -10, 26, 24), 9, 9);
                p_.setPen(Stroke(Shade(skin, 130), 1.6));
                p_.drawLine(QPointF(2, -3), QPointF(11, -3));
                p_.drawLine(QPointF(2, 3), QPointF(11, 3));
                break;
            case Gesture::kThumb:
                finger(-10, -6, 8, 17, -8);
                p_.drawRoundedRect(QRectF(-13, -9, 26, 24), 9, 9);
                p_.setPen(Stroke(Shade(skin, 130), 1.6));
                p_.drawLine(QPointF(-4, -2), QPointF(11, -2));
                p_.drawLine(QPointF(-4, 4), QPointF(11, 4));
                p_.drawLine(QPointF(-4, 10), QPointF(11, 10));
                break;
            case Gesture::kFist:
                p_.drawRoundedRect(QRectF(-14, -12, 28, 26), 10, 10);
                p_.setPen(Stroke(Shade(skin, 130), 1.6));
                // Four short lines, at -7, -2, 3 and 8, part the knuckles.
                for (double x = -7; x <= 8; x += 5) p_.drawLine(QPointF(x, -12), QPointF(x, -4));
                p_.drawLine(QPointF(-12, 2), QPointF(4, 4));
                break;
        }
    }

    QPointF Shoulder(bool far) const {
        // The near side is the left one, with negative x. At a turn of 0.55 the shoulders lie at
        // about -63 and 57.
        return QPointF(-6 * t_ + (far ? 1 : -1) * (kTorsoHalf - 14), kShoulderY + 24);
    }
    QPointF NearElbow() const { return QPointF(-6 * t_ - kTorsoHalf - 2, tableY_ - 4); }
    // Set 12 higher than the near elbow, which moves the far arm back on the table.
    QPointF FarElbow() const { return QPointF(-6 * t_ + kTorsoHalf + 2, tableY_ - 16); }

    // The upper arm hangs beside the body down to the elbow on the table.
    void UpperArm(bool far) {
        const QPointF shoulder = Shoulder(far);
        const QPointF elbow = far ? FarElbow() : NearElbow();
        QPainterPath arm;
        const double w = 19;
        // Points away from the body. Every x offset below is multiplied by it, so one outline
        // serves both arms.
        const double dir = far ? 1 : -1;
        arm.moveTo(shoulder + QPointF(-dir * 8, -14));
        arm.cubicTo(shoulder + QPointF(dir * 22, -16), elbow + QPointF(dir * w + dir * 2, -30),
                    elbow + QPointF(dir * w, 0));
        arm.quadTo(elbow + QPointF(0, w + 2), elbow + QPointF(-dir * w, 2));
        arm.cubicTo(elbow + QPointF(-dir * w, -30), shoulder + QPointF(-dir * 12, 30),
                    shoulder + QPointF(-dir * 14, 10));
        arm.closeSubpath();
        QLinearGradient g(0, kShoulderY, 0, tableY_);
        g.setColorAt(0, Lit(SleeveColour(), 104));
        // The far arm gets the darker foot of the two, which sets it behind the near one.
        g.setColorAt(1, Shade(SleeveColour(), far ? 116 : 108));
        p_.setPen(Outline());
        p_.setBrush(g);
        p_.drawPath(arm);
    }

    void FarForearm() {
        const QPointF hand(-14, tableY_ - 12);
        // The sleeve ends a little short of the hand, the cuff goes over its end and the hand
        // comes last. The hand lies left of the middle, so this forearm crosses in front of the
        // body.
        Capsule(FarElbow(), hand + QPointF(12, 0), 30, Shade(SleeveColour(), 106));
        Cuff(hand + QPointF(14, 0), 90);
        Hand(hand, 180, true);
    }

    void NearForearm() {
        const QPointF hand(52, tableY_ + 8);
        // Drawn in every pose. It reaches from the left elbow across to x = 52, past the far hand
        // at -14, and so lies on top of the far forearm.
        Capsule(NearElbow(), hand - QPointF(14, 3), 32, SleeveColour());
        Cuff(hand - QPointF(15, 3), 90);
        Hand(hand, 6, true);
    }

    void Cuff(QPointF at, double angle) {
        p_.save();
        p_.translate(at);
        p_.rotate(angle);
        p_.setPen(Outline(2));
        // A suit shows the shirt's colour at the wrist; other clothes have a cuff in a darker tone
        // of the sleeve.
        p_.setBrush(k_.outfit_style == Outfit::kSuit ? k_.outfit2 : Shade(SleeveColour(), 112));
        p_.drawRoundedRect(QRectF(-15, -4, 30, 8), 3, 3);
        p_.restore();
    }

    void RaisedArm() {
        const QPointF shoulder = Shoulder(true);
        // Elbow and hand are fixed points here and do not follow the table line as the resting
        // arms do. Pose 1 has the hand beside the chest; any other pose but 0 has it up beside the
        // chin.
        const QPointF elbow = s_.pose == 1 ? QPointF(94, 232) : QPointF(100, 196);
        const QPointF hand = s_.pose == 1 ? QPointF(90, 170) : QPointF(96, 112);
        Capsule(shoulder, elbow, 34, SleeveColour());
        // The sleeve stops 22 percent of the way back from the hand and the cuff sits at 26
        // percent, over its end. In pose 1 that is about 14 and 16 units below the hand.
        Capsule(elbow, hand + (elbow - hand) * 0.22, 28, SleeveColour());
        const QPointF d = hand - elbow;
        // Measured from straight up, positive to the right, hence the swapped arguments with -y.
        // In pose 1 the forearm goes by (-4, -62), which gives about -3.7 degrees; the hand takes
        // only 40 percent of it and stays nearly upright.
        const double angle = std::atan2(d.x(), -d.y()) * 180 / M_PI;
        Cuff(hand + (elbow - hand) * 0.26, angle);
        Hand(hand, angle * 0.4, false);
    }

    // ---- head ----

    QPainterPath HeadPath() const {
        // Only the chin moves with the turn, by about 5 at 0.55; the skull stays where it is. Hair
        // and hats can therefore use fixed coordinates around it.
        const double s = 9 * t_;
        QPainterPath path;
        path.moveTo(-kHeadHalf, 58);
        // A negative sweep goes clockwise, so this runs from the left temple over the top to the
        // right one. The two curves after it come back by way of the chin.
        path.arcTo(QRectF(-kHeadHalf, kHeadTop, 2 * kHeadHalf, 112), 180, -180);
        path.cubicTo(kHeadHalf + 1, 92, 34 + s, kChinY, s, kChinY);
        path.cubicTo(-34 + s, kChinY, -kHeadHalf - 1, 92, -kHeadHalf, 58);
        path.closeSubpath();
        return path;
    }

    // The ring round the place of a player's picture, and the face inside it in the picture's
    // surround colour, so a picture that does not fill the place sits on it without a seam.
    void PictureRim() {
        // The same box that PictureFaceBox() reports for this turn, so a picture placed by that
        // rectangle falls inside the ring.
        const QRectF box = PictureFaceBoxAt(cx_);
        p_.setPen(Qt::NoPen);
        QRadialGradient g(box.center() - QPointF(8, 10), box.height() * 0.7);
        g.setColorAt(0, Lit(k_.face, 104));
        g.setColorAt(1, k_.face);
        p_.setBrush(g);
        p_.drawEllipse(box);
        p_.setPen(Stroke(Shade(k_.face, 135), 2.6));
        p_.setBrush(Qt::NoBrush);
        // Drawn inward by half the pen's width, so the ring's outer edge lies on the box and does
        // not stick out of it.
        p_.drawEllipse(box.adjusted(1.3, 1.3, -1.3, -1.3));
    }

    // A picture puppet shows its mood above its head too, where a player's picture on the face
    // leaves it seen: gold sparkles when pleased, a small rain cloud when displeased.
    void MoodMark() {
        // A mood other than pleased or displeased leaves the place above the head empty.
        if (s_.mood == Mood::kPleased) {
            const QPointF at[] = {{cx_ - 34, -12}, {cx_, -17}, {cx_ + 34, -12}};
            const double size[] = {6, 8, 6};
            p_.setPen(Stroke(Shade(kGold, 140), 1.4));
            p_.setBrush(Lit(kGold, 115));
            for (int i = 0; i < 3; ++i) {
                const double r = size[i];
                QPainterPath star;
                star.moveTo(at[i] + QPointF(0, -r));
                // All four curves use the star's middle as control point, which pulls the sides
                // inward and leaves four sharp tips.
                star.quadTo(at[i], at[i] + QPointF(r, 0));
                star.quadTo(at[i], at[i] + QPointF(0, r));
                star.quadTo(at[i], at[i] + QPointF(-r, 0));
                star.quadTo(at[i], at[i] + QPointF(0, -r));
                p_.drawPath(star);
            }
        } else if (s_.mood == Mood::kDispleased) {
            const QColor cloud(150, 156, 170);
            p_.setPen(Outline(2));
            p_.setBrush(cloud);
            QPainterPath puff;
            puff.addEllipse(QPointF(cx_ - 12, -13), 11, 7);
            puff.addEllipse(QPointF(cx_ + 2, -17), 11, 8);
            puff.addEllipse(QPointF(cx_ + 15, -12), 10, 7);
            // The winding rule counts places where the puffs overlap as filled. simplified() then
            // merges them, so the outline runs round the whole cloud and not through it.
            puff.setFillRule(Qt::WindingFill);
            p_.drawPath(puff.simplified());
            p_.setPen(Stroke(QColor(70, 110, 190), 2));
            for (double x : {-10.0, 2.0, 14.0})
                p_.drawLine(QPointF(cx_ + x, -3), QPointF(cx_ + x - 2, 2));
        }
    }

    void Ears() {
        p_.setPen(Outline());
        p_.setBrush(Shade(k_.skin, 104));
        // The near ear moves inward as the head turns, by 5.5 at 0.55. The sideburn, the near tuft
        // and the arms of the glasses repeat the 10 * t_ to stay with it.
        const double nearX = -kHeadHalf + 4 + 10 * t_;
        p_.drawEllipse(QPointF(nearX, 72), 9, 14);
        p_.setPen(Stroke(Shade(k_.skin, 125), 1.8));
        p_.drawArc(QRectF(nearX - 5, 63, 9, 17), 60 * 16, 200 * 16);
        // Above this turn the head hides the far ear. The far hair tuft and the far arm of the
        // glasses use the same limit and would hang in the air if only one of them were changed.
        if (t_ < 0.3) {
            p_.setPen(Outline());
            p_.setBrush(Shade(k_.skin, 104));
            p_.drawEllipse(QPointF(kHeadHalf - 4, 72), 9, 14);
            p_.setPen(Stroke(Shade(k_.skin, 125), 1.8));
            p_.drawArc(QRectF(kHeadHalf - 4, 63, 9, 17), -80 * 16, 200 * 16);
        }
        // On the near ear only, as that one is drawn at any turn.
        if (k_.accessory == Accessory::kEarring) {
            p_.setPen(Stroke(kGold, 2.6));
            p_.setBrush(Qt::NoBrush);
            p_.drawEllipse(QPointF(nearX - 1, 90), 5, 5);
        }
    }

    void Head() {
        const QPainterPath head = HeadPath();
        // The bright spot lies up and left of the face's centre, so the skin darkens toward the
        // lower right.
        QRadialGradient g(QPointF(cx_ - 16, 46), 92);
        g.setColorAt(0, Lit(k_.skin, 106));
        g.setColorAt(0.7, k_.skin);
        g.setColorAt(1, Shade(k_.skin, 108));
        p_.setPen(Outline());
        p_.setBrush(g);
        p_.drawPath(head);

        // Rosy cheeks.
        p_.setPen(Qt::NoPen);
        // The colour fades from an alpha of 150 to nothing at the rim, so the cheeks have no edge.
        // The far one moves in by 6 * t_ for the turned face.
        for (const QPointF c : {QPointF(cx_ - 30, 86), QPointF(cx_ + 30 - 6 * t_, 86)}) {
            QRadialGradient cheek(c, 13);
            QColor a = k_.cheek;
            a.setAlpha(150);
            QColor b = k_.cheek;
            b.setAlpha(0);
            cheek.setColorAt(0, a);
            cheek.setColorAt(1, b);
            p_.setBrush(cheek);
            p_.drawEllipse(c, 13, 10);
        }
        if (k_.freckles) {
            p_.setBrush(Shade(k_.cheek, 140));
            // The arrays go together by index. Dots right of the centre line are drawn closer to
            // it when the head turns: at 0.55 an offset of 33 shrinks to about 29.
            const double fx[] = {-34, -28, -24, -31, 22, 28, 33, 26};
            const double fy[] = {80, 77, 83, 86, 80, 77, 83, 86};
            for (int i = 0; i < 8; ++i)
                p_.drawEllipse(QPointF(cx_ + fx[i] * (fx[i] > 0 ? 1 - 0.2 * t_ : 1), fy[i]), 1.5,
                               1.5);
        }
        if (k_.wrinkles) {
            // The lines start from the eyes' outer corners, worked out with EyeHalfWidth(), so
            // they stay beside the eyes at any turn.
            p_.setPen(Stroke(Shade(FaceSkin(), 122), 1.5));
            p_.setBrush(Qt::NoBrush);
            const double nearX = cx_ - 21 - EyeHalfWidth(false);
            const double farX = cx_ + 21 + EyeHalfWidth(true);
            p_.drawLine(QPointF(nearX - 3, kEyeY + 1), QPointF(nearX - 8, kEyeY - 2));
            p_.drawLine(QPointF(nearX - 3, kEyeY + 5), QPointF(nearX - 8, kEyeY + 7));
            p_.drawLine(QPointF(farX + 3, kEyeY + 1), QPointF(farX + 7, kEyeY - 2));
            p_.drawLine(QPointF(farX + 3, kEyeY + 5), QPointF(farX + 7, kEyeY + 7));
            // Smile lines beside the mouth.
            p_.drawArc(QRectF(cx_ - 32, kMouthY - 14, 14, 22), 100 * 16, 80 * 16);
            p_.drawArc(QRectF(cx_ + 20, kMouthY - 14, 14, 22), -0 * 16, 80 * 16);
        }
    }

    // The colour under the eyes, nose and mouth: a picture puppet's painted face, else the skin.
    const QColor& FaceSkin() const { return k_.picture_face ? k_.face : k_.skin; }

    // The far eye grows narrower with the turn, from 11.5 to about 9.9 at 0.55.
    double EyeHalfWidth(bool far) const { return far ? 11.5 * (1 - 0.25 * t_) : 11.5; }

    // Brows, eyes and glasses all start from these centres, so a change here moves them together.
    // At a turn of 0.55 the near eye is at about -12.8 and the far one at 28.2.
    QPointF EyeCentre(bool far) const {
        return far ? QPointF(cx_ + 21 - 2 * t_, kEyeY) : QPointF(cx_ - 21, kEyeY);
    }

    void Face() {
        Brows();
        for (bool far : {false, true}) Eye(far);
        Nose();
        MouthShape();
    }

    void Brows() {
        // The inner ends rise when pleased and drop in a frown when displeased.
        double lift = 0, inner = 0;
        // The lift moves the whole brow, and y grows downward, so -6 is up. A frown adds 7 to the
        // inner end and takes 2.1 from the outer one: the ends go from y 49 and 50 to 56 and 47.9,
        // slanting down toward the nose.
        if (s_.mood == Mood::kPleased) lift = -6;
        if (s_.mood == Mood::kDispleased) inner = 7;
        const double thick =
            k_.beard_style == BeardStyle::kFull || k_.hair_style == HairStyle::kCurls ? 5 : 4;
        p_.setPen(Stroke(k_.brows, thick));
        p_.setBrush(Qt::NoBrush);
        for (bool far : {false, true}) {
            const QPointF c = EyeCentre(far);
            const double w = EyeHalfWidth(far) + 3;
            const double dir = far ? 1 : -1;  // outward
            QPainterPath brow;
            const QPointF innerEnd(c.x() - dir * w, kBrowY + lift + inner + 2);
            const QPointF outerEnd(c.x() + dir * w, kBrowY + lift + 3 - inner * 0.3);
            brow.moveTo(innerEnd);
            brow.quadTo(QPointF(c.x(), kBrowY + lift - 5 + inner * 0.4), outerEnd);
            p_.drawPath(brow);
        }
    }

    void Eye(bool far) {
        const QPointF c = EyeCentre(far);
        const double w = EyeHalfWidth(far);
        const double h = 13;
        const QRectF box(c.x() - w, c.y() - h, 2 * w, 2 * h);
        const bool pleased = s_.mood == Mood::kPleased;
        const bool displeased = s_.mood == Mood::kDispleased;

        // The mood comes before the eye state: a pleased face has laughing eyes even when the
        // state asks for closed or raised ones, while a displeased one still closes them.
        if (pleased) {
            // Laughing eyes: upward arcs.
            p_.setPen(Stroke(kOutline, 3.4));
            p_.setBrush(Qt::NoBrush);
            QPainterPath arc;
            arc.moveTo(c.x() - w, c.y() + 4);
            arc.quadTo(c.x(), c.y() - 12, c.x() + w, c.y() + 4);
            p_.drawPath(arc);
            return;
        }
        if (s_.eyes == Eyes::kClosed) {
            p_.setPen(Stroke(kOutline, 3.2));
            p_.setBrush(Qt::NoBrush);
            QPainterPath lid;
            lid.moveTo(c.x() - w, c.y() + 1);
            lid.quadTo(c.x(), c.y() + 10, c.x() + w, c.y() + 1);
            p_.drawPath(lid);
            // Three lashes for the lowered lid: at the outer corner, a little inside it and at the
            // middle.
            if (k_.lashes) {
                p_.setPen(Stroke(kOutline, 2));
                const double dir = far ? 1 : -1;
                p_.drawLine(QPointF(c.x() + dir * w, c.y() + 1),
                            QPointF(c.x() + dir * (w + 4), c.y() - 2));
                p_.drawLine(QPointF(c.x() + dir * (w - 5), c.y() + 4.5),
                            QPointF(c.x() + dir * (w - 3), c.y() + 9));
                p_.drawLine(QPointF(c.x(), c.y() + 5.5), QPointF(c.x(), c.y() + 10));
            }
            return;
        }

        p_.setPen(Outline(2.4));
        p_.setBrush(kWhite);
        p_.drawEllipse(box);

        // Pupils look a little toward the table; up at the pointer when asked.
        QPointF look(1.5 + 3.5 * t_, 1.5);
        // Looking up moves the pupil 6 above the centre. For the far eye the sideways part
        // shrinks, as the eye itself is narrower.
        if (s_.eyes == Eyes::kLookUp) look = QPointF(1 + 3 * t_, -6);
        if (far) look.rx() *= 0.8;
        const QPointF iris = c + look;
        p_.save();
        // A raised iris reaches 14 above the eye's centre, but the white only 13; the clip cuts
        // off what would stick out.
        p_.setClipPath([&] {
            QPainterPath clip;
            clip.addEllipse(box);
            return clip;
        }());
        p_.setPen(Qt::NoPen);
        p_.setBrush(k_.eyes);
        // The width follows the eye's: in a far eye of 9.9 the iris is about 6.5 wide to each side
        // instead of 7.5.
        p_.drawEllipse(iris, 7.5 * w / 11.5, 8);
        p_.setBrush(kPupil);
        p_.drawEllipse(iris, 4.2 * w / 11.5, 4.6);
        p_.setBrush(kWhite);
        p_.drawEllipse(iris + QPointF(-2.2, -2.6), 2, 2);
        if (displeased) {
            // Heavy lids.
            p_.setBrush(Shade(FaceSkin(), 104));
            p_.setPen(Outline(2.4));
            // The rectangle starts 2 above the eye and is 14 high, so the lid ends 1 above the
            // centre. It may be wider than the eye because the clip is still on.
            p_.drawRect(QRectF(box.left() - 2, box.top() - 2, box.width() + 4, h + 1));
        }
        p_.restore();
        // Iris and lid have covered the inner half of the first outline, so it is drawn again once
        // the clip is gone.
        p_.setPen(Outline(2.4));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(box);
        if (k_.lashes) {
            p_.setPen(Stroke(kOutline, 2));
            const double dir = far ? 1 : -1;
            // Lashes start from the edge of the lowered lid when displeased, otherwise near the
            // top of the open eye.
            const double top = displeased ? c.y() : c.y() - h * 0.8;
            p_.drawLine(QPointF(c.x() + dir * (w - 2), top + (displeased ? 0 : 3)),
                        QPointF(c.x() + dir * (w + 3), top - 3));
            p_.drawLine(QPointF(c.x() + dir * (w - 7), top + (displeased ? 0 : -1)),
                        QPointF(c.x() + dir * (w - 4), top - 6));
        }
    }

    void Nose() {
        const double n = k_.nose;
        const double x = cx_ + 2 + 4 * t_;
        p_.setPen(Outline(2.2));
        p_.setBrush(Shade(FaceSkin(), 106));
        // A turned head shows the nose from the side, with its tip toward the turn; otherwise it
        // is a round one. The side path is left open, so the fill has no line along the edge where
        // the nose joins the face.
        if (t_ > 0.3) {
            QPainterPath nose;
            nose.moveTo(x - 2, 72);
            nose.cubicTo(x + 4 * n, 78, x + 14 * n, 84, x + 10 * n, 90);
            nose.cubicTo(x + 6 * n, 94, x - 2 * n, 93, x - 6 * n, 90);
            p_.drawPath(nose);
        } else {
            p_.drawEllipse(QPointF(x - 2, 86), 8 * n, 6.5 * n);
            // A single point drawn with a round pen gives a dot, the shine on the nose. It moves
            // outward as the nose grows.
            p_.setPen(Stroke(Lit(FaceSkin(), 125), 2));
            p_.drawPoint(QPointF(x - 4 - 2 * n, 84 - 2 * n));
        }
    }

    void MouthShape() {
        const double mx = cx_ + 3 * t_;
        const double my = kMouthY;
        // The lashes flag also switches the lip colour on, so here a character without lashes has
        // its mouth drawn in the outline's colour whatever `lips` holds.
        const bool lipstick = k_.lashes;  // lips in their own colour on the ladies
        // A pleased or displeased mood decides the mouth alone and returns early; the state's
        // mouth is looked at only in a plain mood.
        if (s_.mood == Mood::kPleased) {
            QPainterPath grin;
            grin.moveTo(mx - 18, my - 3);
            grin.quadTo(mx, my + 1, mx + 17, my - 4);
            grin.cubicTo(mx + 14, my + 14, mx - 14, my + 15, mx - 18, my - 3);
            OpenMouth(grin, QRectF(mx - 12, my - 3, 24, 5), QPointF(mx, my + 10), 8);
            return;
        }
        if (s_.mood == Mood::kDispleased) {
            p_.setPen(Stroke(lipstick ? k_.lips : kOutline, lipstick ? 3.6 : 3));
            p_.setBrush(Qt::NoBrush);
            QPainterPath frown;
            frown.moveTo(mx - 13, my + 6);
            frown.quadTo(mx, my - 4, mx + 13, my + 6);
            p_.drawPath(frown);
            return;
        }
        switch (s_.mouth) {
            case Mouth::kClosed: {
                p_.setPen(Stroke(lipstick ? k_.lips : kOutline, lipstick ? 3.6 : 3));
                p_.setBrush(Qt::NoBrush);
                QPainterPath smile;
                smile.moveTo(mx - 14, my - 1);
                smile.quadTo(mx, my + 7, mx + 14, my - 2);
                p_.drawPath(smile);
                break;
            }
            case Mouth::kHalf: {
                QPainterPath o;
                o.addEllipse(QRectF(mx - 10, my - 5, 20, 14));
                // An empty rectangle tells OpenMouth to leave the teeth out.
                OpenMouth(o, QRectF(), QPointF(mx, my + 8), 6);
                break;
            }
            case Mouth::kWide: {
                QPainterPath wide;
                wide.moveTo(mx - 15, my - 5);
                wide.quadTo(mx, my - 8, mx + 15, my - 5);
                wide.cubicTo(mx + 15, my + 16, mx - 15, my + 16, mx - 15, my - 5);
                OpenMouth(wide, QRectF(mx - 11, my - 6, 22, 5), QPointF(mx, my + 10), 7);
                break;
            }
        }
    }

    // The dark inside is filled first, tongue and teeth are clipped to the mouth's shape, and the
    // lips are stroked last, after the clip is lifted, so that they keep their full width.
    void OpenMouth(const QPainterPath& shape, const QRectF& teeth, QPointF tongue, double tongueR) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(kMouthInside);
        p_.drawPath(shape);
        p_.save();
        p_.setClipPath(shape);
        p_.setBrush(kTongue);
        p_.drawEllipse(tongue, tongueR * 1.4, tongueR);
        if (!teeth.isEmpty()) {
            p_.setBrush(kTeeth);
            p_.drawRect(teeth);
        }
        p_.restore();
        p_.setPen(Stroke(k_.lashes ? k_.lips : kOutline, k_.lashes ? 3.2 : 2.6));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(shape);
    }

    // ---- hair, beard, glasses, hats ----

    void Strands(const QPainterPath& clip, const QColor& colour, double y0, double y1,
                 double step) {
        // The strands run from -70 to 70, wider than the head, and the clip keeps them on the
        // hair. Each bends 8 to the right halfway and ends 2 beside its start.
        p_.save();
        p_.setClipPath(clip);
        p_.setPen(Stroke(colour, 1.6));
        p_.setBrush(Qt::NoBrush);
        for (double x = -70; x <= 70; x += step) {
            QPainterPath s;
            s.moveTo(x, y0);
            s.quadTo(x + 8, (y0 + y1) / 2, x + 2, y1);
            p_.drawPath(s);
        }
        p_.restore();
    }

    // Only bun, bob and curls have hair behind the head. Its middle may be drawn roughly, since
    // body, neck and head are painted over it.
    void BackHair() {
        p_.setPen(Outline());
        QLinearGradient g(0, 0, 0, 110);
        g.setColorAt(0, Lit(k_.hair, 108));
        g.setColorAt(1, Shade(k_.hair, 110));
        p_.setBrush(g);
        switch (k_.hair_style) {
            case HairStyle::kBun:
                // The bun reaches from y -26 to 14; the head, whose top is at 0, later covers the
                // lower part.
                p_.drawEllipse(QPointF(-6 * t_ - 4, -6), 24, 20);
                p_.setPen(Stroke(Shade(k_.hair, 118), 1.6));
                p_.drawArc(QRectF(-6 * t_ - 20, -18, 30, 22), 20 * 16, 140 * 16);
                p_.drawArc(QRectF(-6 * t_ - 16, -12, 26, 18), 200 * 16, 120 * 16);
                break;
            case HairStyle::kBob: {
                QPainterPath bob;
                // The sides hang down to y 104, 8 beyond the skull on either side, and the ends
                // turn in below that. The part between them disappears behind the face.
                bob.moveTo(-kHeadHalf - 8, 104);
                bob.cubicTo(-kHeadHalf - 18, 40, -40, -8, 0, -8);
                bob.cubicTo(40, -8, kHeadHalf + 18, 40, kHeadHalf + 8, 104);
                bob.quadTo(kHeadHalf - 4, 112, kHeadHalf - 12, 100);
                bob.lineTo(-kHeadHalf + 12, 100);
                bob.quadTo(-kHeadHalf + 4, 112, -kHeadHalf - 8, 104);
                bob.closeSubpath();
                p_.drawPath(bob);
                break;
            }
            case HairStyle::kCurls: {
                QPainterPath puff;
                // Each row is x, y and radius. The last, with a radius of 40, only fills the space
                // between the others.
                const double cs[][3] = {{-58, 40, 18}, {-50, 16, 20}, {-30, -2, 22}, {0, -10, 24},
                                        {30, -2, 22},  {50, 16, 20},  {58, 40, 18},  {-60, 64, 15},
                                        {60, 64, 15},  {0, 20, 40}};
                for (const auto& c : cs) puff.addEllipse(QPointF(c[0], c[1]), c[2], c[2]);
                puff = puff.simplified();
                p_.drawPath(puff);
                p_.setPen(Stroke(Lit(k_.hair, 150), 1.6));
                p_.setBrush(Qt::NoBrush);
                for (const auto& c : cs) {
                    // Leaves the big filling circle without a highlight; the ones at the rim are
                    // all smaller than 30.
                    if (c[2] < 30)
                        p_.drawArc(QRectF(c[0] - c[2] * 0.5, c[1] - c[2] * 0.5, c[2], c[2]),
                                   60 * 16, 110 * 16);
                }
                break;
            }
            case HairStyle::kSidePart:
            case HairStyle::kSideTufts:
            case HairStyle::kCrop:
                break;
        }
    }

    // Most of the styles go over the skull in an arc a few units larger than it, which hides the
    // head's outline, and come back along the hairline. The brush set here is shared by the cases,
    // which draw the shape before they change pen or brush for the strands.
    void FrontHair() {
        const QPainterPath head = HeadPath();
        p_.setPen(Outline());
        QLinearGradient g(0, 0, 0, 60);
        g.setColorAt(0, Lit(k_.hair, 110));
        g.setColorAt(1, k_.hair);
        p_.setBrush(g);
        switch (k_.hair_style) {
            case HairStyle::kBun: {
                // Swept back from a centre parting, covering the top of the head.
                QPainterPath cap;
                cap.moveTo(-kHeadHalf - 2, 64);
                cap.arcTo(QRectF(-kHeadHalf - 3, -3, 2 * kHeadHalf + 6, 118), 180, -180);
                cap.lineTo(kHeadHalf + 2, 64);
                // The parting lies at cx_ + 2 and so moves with the face, while the sides of the
                // cap stay on the skull.
                cap.cubicTo(kHeadHalf - 6, 40, 30, 26, cx_ + 2, 28);
                cap.cubicTo(-30, 26, -kHeadHalf + 6, 40, -kHeadHalf - 2, 62);
                cap.closeSubpath();
                p_.drawPath(cap);
                p_.setPen(Stroke(Shade(k_.hair, 118), 1.6));
                p_.setBrush(Qt::NoBrush);
                // Three strands on each side start at the parting; i spreads them apart down to
                // the temples.
                for (int i = 1; i <= 3; ++i) {
                    QPainterPath w;
                    w.moveTo(cx_ + 2, 26);
                    w.cubicTo(-14 - i * 8, 18 + i, -kHeadHalf + 10 - i, 30 + i * 6, -kHeadHalf + 2,
                              48 + i * 4);
                    p_.drawPath(w);
                    QPainterPath v;
                    v.moveTo(cx_ + 2, 26);
                    v.cubicTo(14 + i * 8, 18 + i, kHeadHalf - 10 + i, 30 + i * 6, kHeadHalf - 2,
                              48 + i * 4);
                    p_.drawPath(v);
                }
                break;
            }
            case HairStyle::kSidePart: {
                // Neat, parted on the near side and combed across.
                QPainterPath cap;
                cap.moveTo(-kHeadHalf - 1, 70);
                cap.lineTo(-kHeadHalf - 3, 56);
                cap.arcTo(QRectF(-kHeadHalf - 3, -5, 2 * kHeadHalf + 6, 122), 180, -180);
                cap.lineTo(kHeadHalf + 1, 60);
                cap.cubicTo(kHeadHalf - 4, 44, 34, 30, 10, 34);
                // The hairline rises here to the parting at (-30, 22) and falls again on the near
                // side to the temple.
                cap.cubicTo(-6, 36, -22, 30, -30, 22);
                cap.cubicTo(-36, 34, -42, 44, -kHeadHalf + 4, 72);
                cap.closeSubpath();
                p_.drawPath(cap);
                p_.setPen(Stroke(Lit(k_.hair, 150), 1.8));
                p_.setBrush(Qt::NoBrush);
                for (int i = 0; i < 3; ++i) {
                    QPainterPath comb;
                    comb.moveTo(-26 + i * 4, 12 + i * 3);
                    comb.cubicTo(0, 6 + i * 5, 30, 12 + i * 5, 46 - i * 2, 36 + i * 5);
                    p_.drawPath(comb);
                }
                // Sideburn.
                p_.setPen(Outline(2));
                p_.setBrush(k_.hair);
                // The same shift as the near ear, so the sideburn stays in front of it.
                p_.drawRect(QRectF(-kHeadHalf + 2 + 10 * t_, 58, 6, 16));
                break;
            }
            case HairStyle::kSideTufts: {
                // Grey tufts above the ears; the cap covers the rest.
                for (double side : {-1.0, 1.0}) {
                    // The far tuft disappears together with the far ear.
                    if (side > 0 && t_ > 0.3) continue;
                    const double x = side < 0 ? -kHeadHalf + 10 * t_ : kHeadHalf;
                    QPainterPath tuft;
                    // `side` is -1 on the near side and 1 on the far one and turns the offsets
                    // outward, so one shape serves both.
                    tuft.moveTo(x - side * 2, 30);
                    tuft.cubicTo(x + side * 12, 36, x + side * 10, 52, x + side * 6, 62);
                    tuft.lineTo(x - side * 6, 56);
                    tuft.lineTo(x + side * 2, 50);
                    tuft.lineTo(x - side * 6, 42);
                    tuft.closeSubpath();
                    p_.drawPath(tuft);
                }
                break;
            }
            case HairStyle::kCurls: {
                // Curls along the hairline.
                QPainterPath line;
                for (int i = 0; i < 7; ++i) {
                    // The angle runs from 0.12 to 0.88 of a half circle, so seven curls lie along
                    // an arch: the outer ones at y 27, the middle one at y 12. They follow the
                    // turn with only 0.3 of the face's shift.
                    const double a = M_PI * (0.12 + 0.76 * i / 6.0);
                    const QPointF c(-std::cos(a) * 46 + cx_ * 0.3, 36 - std::sin(a) * 24);
                    line.addEllipse(c, 11, 10);
                }
                line = line.simplified();
                p_.drawPath(line);
                break;
            }
            case HairStyle::kCrop: {
                // Short hair showing under the hat brim, with a fringe.
                QPainterPath cap;
                cap.moveTo(-kHeadHalf - 1, 66);
                cap.lineTo(-kHeadHalf - 3, 56);
                cap.arcTo(QRectF(-kHeadHalf - 3, -4, 2 * kHeadHalf + 6, 120), 180, -180);
                cap.lineTo(kHeadHalf + 1, 66);
                cap.lineTo(kHeadHalf - 4, 46);
                // Seven locks of 14.5 each take the fringe from x 48 to -53.5, right to left. The
                // points hang at y 44, and the gaps between them go up to 38 and 43 in turn, which
                // makes the edge look uneven.
                for (int i = 0; i < 7; ++i) {
                    const double x0 = kHeadHalf - 4 - i * 14.5;
                    cap.lineTo(x0 - 7, 38 + (i % 2) * 5);
                    cap.lineTo(x0 - 14.5, 44);
                }
                cap.lineTo(-kHeadHalf + 4, 56);
                cap.closeSubpath();
                p_.drawPath(cap);
                break;
            }
            case HairStyle::kBob: {
                // A fringe swept to the far side.
                QPainterPath fringe;
                fringe.moveTo(-kHeadHalf - 4, 70);
                fringe.lineTo(-kHeadHalf - 5, 56);
                // Five units larger than the skull all round, so that the fringe passes into the
                // sides drawn by BackHair().
                fringe.arcTo(QRectF(-kHeadHalf - 5, -6, 2 * kHeadHalf + 10, 124), 180, -180);
                fringe.lineTo(kHeadHalf + 4, 66);
                fringe.cubicTo(kHeadHalf - 6, 50, 40, 38, 20, 36);
                fringe.cubicTo(0, 40, -30, 34, -40, 42);
                fringe.cubicTo(-44, 48, -kHeadHalf, 56, -kHeadHalf - 4, 70);
                fringe.closeSubpath();
                p_.drawPath(fringe);
                Strands(fringe, Shade(k_.hair, 118), 4, 40, 11);
                break;
            }
        }
        (void)head;
    }

    // The beard in two parts: the chin and cheeks under the mouth, the moustache over it.
    void Beard(bool moustache) {
        if (k_.beard_style == BeardStyle::kNone) return;
        const double mx = cx_ + 3 * t_;
        p_.setPen(Outline());
        QLinearGradient g(0, 80, 0, 170);
        g.setColorAt(0, Lit(k_.beard, 104));
        g.setColorAt(1, Shade(k_.beard, 108));
        p_.setBrush(g);
        // Draw() calls this twice. For a moustache alone the first call draws nothing; a full
        // beard is drawn in the first call and gets its moustache in the second.
        if (!moustache && k_.beard_style == BeardStyle::kFull) {
            QPainterPath beard;
            beard.moveTo(-kHeadHalf + 2, 70);
            // The beard hangs to y 172, well below the chin at 124, and so covers the neck and the
            // top of the clothes. Its upper edge in the middle is at 92, which leaves the mouth at
            // 101 on the beard.
            beard.cubicTo(-kHeadHalf - 4, 120, -30 + mx, 168, mx + 2, 172);
            beard.cubicTo(34 + mx, 168, kHeadHalf + 4, 120, kHeadHalf - 2, 70);
            beard.cubicTo(kHeadHalf - 10, 96, mx + 26, 92, mx, 92);
            beard.cubicTo(mx - 26, 92, -kHeadHalf + 10, 96, -kHeadHalf + 2, 70);
            beard.closeSubpath();
            p_.drawPath(beard);
            p_.setPen(Stroke(Shade(k_.beard, 118), 1.6));
            p_.setBrush(Qt::NoBrush);
            // Seven strands; the middle one runs from y 120 to 158, the outer ones from 126 to
            // 140, so they stay within the rounded tip.
            for (int i = -3; i <= 3; ++i) {
                QPainterPath c;
                c.moveTo(mx + i * 12, 120 + std::abs(i) * 2);
                c.quadTo(mx + i * 13 + 4, 140, mx + i * 9, 158 - std::abs(i) * 6);
                p_.drawPath(c);
            }
        }
        if (moustache) {
            const double w = k_.beard_style == BeardStyle::kFull ? 26 : 24;
            QPainterPath m;
            m.moveTo(mx, kMouthY - 10);
            m.cubicTo(mx - 10, kMouthY - 16, mx - w, kMouthY - 12, mx - w - 2, kMouthY);
            // The lower edge is at y 97 in the middle, 4 above the mouth's line, so the mouth can
            // still be seen moving.
            m.cubicTo(mx - w + 6, kMouthY - 3, mx - 10, kMouthY - 4, mx, kMouthY - 4);
            m.cubicTo(mx + 10, kMouthY - 4, mx + w - 6, kMouthY - 3, mx + w + 2, kMouthY);
            m.cubicTo(mx + w, kMouthY - 12, mx + 10, kMouthY - 16, mx, kMouthY - 10);
            m.closeSubpath();
            p_.drawPath(m);
        }
    }

    // The lenses are measured from the eyes' centres and half widths, so the far one gets narrower
    // with the far eye. The fill has an alpha of 40 out of 255 and lets the eyes show through.
    void Glasses() {
        if (k_.glasses_style == GlassesStyle::kNone) return;
        QColor lens(255, 255, 255, 40);
        const QPointF nearC = EyeCentre(false);
        const QPointF farC = EyeCentre(true);
        const double wn = EyeHalfWidth(false), wf = EyeHalfWidth(true);
        QRectF a, b;
        double width = 2.6;
        switch (k_.glasses_style) {
            case GlassesStyle::kOval:
                a = QRectF(nearC.x() - wn - 4, nearC.y() - 11, 2 * wn + 8, 24);
                b = QRectF(farC.x() - wf - 4, farC.y() - 11, 2 * wf + 8, 24);
                break;
            case GlassesStyle::kRound:
                a = QRectF(nearC.x() - wn - 6, nearC.y() - 16, 2 * wn + 12, 32);
                b = QRectF(farC.x() - wf - 6, farC.y() - 16, 2 * wf + 12, 32);
                width = 3.6;
                break;
            case GlassesStyle::kHalfMoon:
                // The rectangle starts 4 above the eye's centre, at y 62. Only its upper 15 units
                // are used, because the lens is the lower half of an ellipse raised by half its
                // height.
                a = QRectF(nearC.x() - wn - 4, nearC.y() - 4, 2 * wn + 8, 30);
                b = QRectF(farC.x() - wf - 4, farC.y() - 4, 2 * wf + 8, 30);
                break;
            case GlassesStyle::kNone:
                return;
        }
        QPen frame = Stroke(k_.glasses, width);
        p_.setPen(frame);
        p_.setBrush(lens);
        if (k_.glasses_style == GlassesStyle::kHalfMoon) {
            // Half lenses: the lower half of an ellipse with a straight top.
            for (const QRectF& r : {a, b}) {
                QPainterPath half;
                half.moveTo(r.left(), r.top());
                half.lineTo(r.right(), r.top());
                // The ellipse is centred on the straight top edge: for a top at 62 and a height of
                // 30 it spans 47 to 77, and the clockwise sweep from the right takes the half from
                // 62 to 77.
                half.arcTo(QRectF(r.left(), r.top() - r.height() / 2, r.width(), r.height()), 0,
                           -180);
                half.closeSubpath();
                p_.drawPath(half);
            }
            // The chain down past the ear.
            QPen chainPen = Stroke(kGold, 2.2);
            // Dashes are counted in pen widths. Very short ones with round caps turn into dots,
            // here 1.7 * 2.2, or about 3.7 units apart, like the beads of a chain.
            chainPen.setDashPattern({0.1, 1.6});
            p_.setPen(chainPen);
            p_.setBrush(Qt::NoBrush);
            QPainterPath chain;
            chain.moveTo(a.left(), a.top() + 2);
            chain.quadTo(-kHeadHalf + 6 + 10 * t_, a.top() + 4, -kHeadHalf + 2 + 10 * t_, 86);
            chain.cubicTo(-kHeadHalf + 2, 118, -40, 134, -24, 146);
            p_.drawPath(chain);
            // The bridge and the arm below need the frame's pen again.
            p_.setPen(frame);
        } else {
            p_.drawEllipse(a);
            p_.drawEllipse(b);
        }
        // Bridge and the arm back to the near ear.
        p_.setBrush(Qt::NoBrush);
        // Half lenses are joined near their straight top, full ones at 40 percent of their height;
        // for the oval ones that is y 64.6.
        const double bridgeY =
            a.top() + (k_.glasses_style == GlassesStyle::kHalfMoon ? 2 : a.height() * 0.4);
        QPainterPath bridge;
        bridge.moveTo(a.right(), bridgeY);
        bridge.quadTo((a.right() + b.left()) / 2, bridgeY - 5, b.left(), bridgeY);
        p_.drawPath(bridge);
        p_.drawLine(QPointF(a.left(), bridgeY), QPointF(-kHeadHalf + 6 + 10 * t_, bridgeY + 2));
        // The far arm is drawn only when the far ear it leads to is there.
        if (t_ < 0.3) p_.drawLine(QPointF(b.right(), bridgeY), QPointF(kHeadHalf - 6, bridgeY + 2));
        // A glint.
        if (k_.glasses_style != GlassesStyle::kHalfMoon) {
            // A short arc in the upper left of each lens, from 110 to 160 degrees, set 4 inside
            // the rim.
            p_.setPen(Stroke(QColor(255, 255, 255, 200), 2));
            p_.drawArc(a.adjusted(4, 4, -4, -4), 110 * 16, 50 * 16);
            p_.drawArc(b.adjusted(4, 4, -4, -4), 110 * 16, 50 * 16);
        }
    }

    // Hats are placed by fixed coordinates on the skull, which does not move with the turn; only
    // the captain's badge and peak follow the face.
    void Hat() {
        p_.setPen(Outline());
        switch (k_.hat_style) {
            case HatStyle::kNone:
                return;
            case HatStyle::kCaptainCap: {
                // A sailor's peaked cap, its peak toward the way the head turns.
                QLinearGradient g(0, -8, 0, 36);
                g.setColorAt(0, Lit(k_.hat, 112));
                g.setColorAt(1, k_.hat);
                p_.setBrush(g);
                QPainterPath crown;
                crown.moveTo(-kHeadHalf - 2, 36);
                crown.cubicTo(-kHeadHalf - 14, 6, -34, -12, 0, -12);
                crown.cubicTo(34, -12, kHeadHalf + 14, 6, kHeadHalf + 2, 36);
                crown.closeSubpath();
                p_.drawPath(crown);
                p_.setBrush(k_.hatBand);
                p_.drawRoundedRect(QRectF(-kHeadHalf - 2, 22, 2 * kHeadHalf + 4, 15), 4, 4);
                // Badge.
                p_.setBrush(kGold);
                // The badge overlaps the upper edge of the band and moves with the face's centre
                // line.
                p_.drawEllipse(QPointF(cx_ + 2, 18), 8, 7);
                p_.setPen(Stroke(Shade(kGold, 140), 1.4));
                p_.drawLine(QPointF(cx_ - 2, 18), QPointF(cx_ + 6, 18));
                p_.drawLine(QPointF(cx_ + 2, 13), QPointF(cx_ + 2, 23));
                // Peak.
                p_.setPen(Outline());
                p_.setBrush(QColor(30, 30, 36));
                QPainterPath peak;
                peak.moveTo(-30 + cx_, 36);
                // The far end of the peak goes out by another 12 * t_, so it points toward the
                // turn. Drawn last, it covers the lower edge of the band.
                peak.quadTo(cx_ + 6 + 12 * t_, 52, 36 + cx_ + 12 * t_, 36);
                peak.closeSubpath();
                p_.drawPath(peak);
                break;
            }
            case HatStyle::kBeret: {
                p_.setBrush(k_.hat);
                p_.save();
                // The beret is drawn level around its own origin and then moved to the right and
                // tilted by 12 degrees, band and stalk with it.
                p_.translate(14, 2);
                p_.rotate(12);
                p_.drawEllipse(QRectF(-52, -24, 96, 38));
                p_.setBrush(k_.hatBand);
                p_.drawRoundedRect(QRectF(-40, 6, 74, 9), 4, 4);
                p_.setBrush(k_.hat);
                p_.drawRect(QRectF(-3, -31, 6, 8));
                p_.restore();
                break;
            }
            case HatStyle::kStrawHat: {
                QColor straw = k_.hat;
                p_.setBrush(straw);
                // Brim.
                p_.drawEllipse(QRectF(-90, 18, 180, 34));
                // Crown.
                QPainterPath crown;
                crown.moveTo(-44, 36);
                crown.cubicTo(-48, -10, -30, -22, 0, -22);
                crown.cubicTo(30, -22, 48, -10, 44, 36);
                crown.quadTo(0, 44, -44, 36);
                crown.closeSubpath();
                p_.drawPath(crown);
                p_.setBrush(k_.hatBand);
                QPainterPath band;
                band.moveTo(-45, 22);
                band.quadTo(0, 30, 45, 22);
                band.lineTo(45, 34);
                band.quadTo(0, 42, -45, 34);
                band.closeSubpath();
                p_.drawPath(band);
                // Weave.
                p_.setPen(Stroke(Shade(straw, 118), 1.4));
                p_.setBrush(Qt::NoBrush);
                // Nine lines down the crown. Their upper ends drop with the distance from the
                // middle, from y -12 to about -1 at the sides, to follow the round top.
                for (double x = -36; x <= 36; x += 9)
                    p_.drawLine(QPointF(x, -12 + std::abs(x) * 0.3), QPointF(x * 1.05, 20));
                // Four arcs with radii 56, 65, 74 and 83 around y 35, the middle of the brim,
                // flattened to nearly the brim's own shape. Only the front half is drawn.
                for (double r = 56; r <= 84; r += 9)
                    p_.drawArc(QRectF(-r, 35 - r * 0.16, 2 * r, r * 0.32), 180 * 16, 180 * 16);
                // A stalk of wheat in the band.
                p_.setPen(Stroke(QColor(196, 150, 60), 2));
                p_.drawLine(QPointF(30, 30), QPointF(52, -6));
                p_.setBrush(QColor(220, 176, 80));
                p_.setPen(Outline(1.4));
                // Four grains go down the stalk from its tip, at y -6, 0, 6 and 12, each 3.5
                // further left.
                for (int i = 0; i < 4; ++i)
                    p_.drawEllipse(QPointF(48 - i * 3.5 + 3, -2 + i * 6 - 4), 3, 5);
                break;
            }
        }
    }

    // References, not copies: painter, look, state and frame must outlive this object, which holds
    // for DrawFigure(), where it lives for a single statement.
    QPainter& p_;
    const Look& k_;
    const FigureState& s_;
    const FigureFrame& f_;
    double t_ = 0;
    double cx_ = 0;
    double tableY_ = 0;
};

}  // namespace

// The figure is drawn at frame.origin in the painter's current coordinates. Nothing is cleared
// first and nothing is clipped to a frame, so the caller provides the background and the room.
void DrawFigure(QPainter& painter, const Look& look, const FigureState& state,
                const FigureFrame& frame) {
    FigurePainter(painter, look, state, frame).Draw();
}

// In figure units, before the frame's origin and scale are applied. For a turn of 0.55 the box
// goes from x -31.75 to 48.25 and from y 37 to 124.
QRectF PictureFaceBox(double turn) { return PictureFaceBoxAt(15 * turn); }

// Leaves 10 beside and above the skull and ends exactly at the chin: x -62 to 62, y -10 to 124.
// Larger parts, such as the straw hat's brim at 90, reach outside it.
QRectF HeadBox() { return QRectF(-kHeadHalf - 10, -10, 2 * kHeadHalf + 20, kChinY + 10); }

}  // namespace pallow::pupgen
