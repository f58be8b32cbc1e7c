/*
 * Shows the score pad as a tool window built from one table of label places, with a history list
 * below. Setters pass values on to the model and leave the labels as they are; RefreshScorePad
 * then reads the rules, the game phase and the seat names, lets the model compute its view and
 * copies that onto the labels. History calls need no refresh, since each one changes the model and
 * brings the list into step at once through SyncHistory. The labels and the list are children of
 * the window, so Qt deletes them with it.
 */
#include "table/scorepad/statistics.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>

#include "rules/GameState.h"
#include "rules/Rules.h"
#include "table/windows/ProgramFonts.h"

namespace pallow {

namespace {

constexpr int kLabelHeight = 16;
constexpr int kHistoryTop = 232;
constexpr int kHistoryWidth = 176;
// Chosen so that the list is 74 pixels high at the minimum window height. The gap below it stays
// constant, so every extra pixel of window height goes to the list.
constexpr int kHistoryBottomGap = ScorePadWindow::kMinClientHeight - kHistoryTop - 74;
constexpr int kHistoryItemHeight = 14;
constexpr int kTextPixels = 11;
constexpr int kHistoryPixels = 10;  // 25 characters beside the scroll bar

// Where a label stands. A name label is right-aligned so that its text ends at `right`; any
// other label starts at `left`.
struct LabelPlace {
    // Serves as the object name and as the key in labels_, so it must be unique: with two rows of
    // one name, the first label would never be refreshed.
    const char* name;
    // Ties the row to the view field that RefreshScorePad copies; a new field in ScorePadView does
    // not appear in the window without a row here.
    PadLabel ScorePadView::*member;  // null for a heading
    int left;
    int right;
    int top;
    std::string_view heading;
};

constexpr int kLeftNames = 0;    // left edge of the first column's name labels
constexpr int kRightNames = 86;  // ... and of the second column's
// Values of the first column may run under the second column's names, whose text stands at
// their right; a name of five wide letters still fits.
constexpr int kLeftValuesEnd = 104;
constexpr int kRightValuesEnd = ScorePadWindow::kClientWidth;

// right < 0: a label starting at left and running to the column's end.
constexpr std::array<LabelPlace, 34> kPlaces = {{
    {"Label1", nullptr, 7, -1, 0, kPadHeadingScore},
    {"Score1", &ScorePadView::Score1, kLeftNames, 48, 20, {}},
    {"ScoreUs", &ScorePadView::ScoreUs, 52, -1, 20, {}},
    {"Score2", &ScorePadView::Score2, kRightNames, 133, 20, {}},
    {"ScoreThem", &ScorePadView::ScoreThem, 136, -1, 20, {}},
    {"Score3", &ScorePadView::Score3, kLeftNames, 48, 40, {}},
    {"ScoreSeat3", &ScorePadView::ScoreSeat3, 52, -1, 40, {}},
    {"Score4", &ScorePadView::Score4, kRightNames, 133, 40, {}},
    {"ScoreSeat4", &ScorePadView::ScoreSeat4, 136, -1, 40, {}},
    {"SandBags", nullptr, 7, -1, 58, kPadHeadingBid},
    {"SandUs", &ScorePadView::SandUs, kLeftNames, 48, 77, {}},
    {"SandbagsUs", &ScorePadView::SandbagsUs, 52, -1, 77, {}},
    {"Label5", nullptr, 7, -1, 97, kPadHeadingPoints},
    {"THigh", &ScorePadView::THigh, kLeftNames, 48, 116, {}},
    {"High", &ScorePadView::High, 52, -1, 117, {}},
    {"TLow", &ScorePadView::TLow, kRightNames, 133, 117, {}},
    {"Low", &ScorePadView::Low, 136, -1, 117, {}},
    {"TJack", &ScorePadView::TJack, kLeftNames, 48, 136, {}},
    {"Jack", &ScorePadView::Jack, 52, -1, 136, {}},
    {"TGame", &ScorePadView::TGame, kRightNames, 133, 136, {}},
    {"Game", &ScorePadView::Game, 136, -1, 136, {}},
    {"Label4", nullptr, 7, -1, 155, kPadHeadingTricks},
    {"You", &ScorePadView::You, kLeftNames, 48, 175, {}},
    {"TrickYou", &ScorePadView::TrickYou, 52, -1, 175, {}},
    {"Velsa", &ScorePadView::Velsa, kLeftNames, 48, 195, {}},
    {"TrickVelsa", &ScorePadView::TrickVelsa, 52, -1, 195, {}},
    {"TUs", &ScorePadView::TUs, kLeftNames, 48, 214, {}},
    {"TrickTeamUs", &ScorePadView::TrickTeamUs, 52, -1, 214, {}},
    {"Obrik", &ScorePadView::Obrik, kRightNames, 133, 175, {}},
    {"TrickObrik", &ScorePadView::TrickObrik, 135, -1, 175, {}},
    {"Dranko", &ScorePadView::Dranko, kRightNames, 133, 195, {}},
    {"TrickDranko", &ScorePadView::TrickDranko, 135, -1, 195, {}},
    {"TThem", &ScorePadView::TThem, kRightNames, 133, 214, {}},
    {"TrickTeamThem", &ScorePadView::TrickTeamThem, 135, -1, 214, {}},
}};

// The length is passed explicitly because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(PadColour colour) {
    return QColor(PadRed(colour), PadGreen(colour), PadBlue(colour));
}

// The program's own fonts, so the pad looks the same everywhere.
struct PadFonts {
    QFont text;
    QFont heading;
    QFont history;
};

QString FamilyOr(ProgramFont font, const QString& fallback) {
    const QString family = ProgramFontFamily(font);
    return family.isEmpty() ? fallback : family;
}

// Built on the first call and then shared. QFont needs the application object, so these fonts must
// not become globals that are constructed before main.
const PadFonts& Fonts() {
    static const PadFonts fonts = [] {
        PadFonts f;
        const QString sans = FamilyOr(ProgramFont::kSans, QStringLiteral("DejaVu Sans"));
        ProgramFontFamily(ProgramFont::kSansBold);  // the headings' bold face
        const QString mono = FamilyOr(ProgramFont::kSansMono, QStringLiteral("DejaVu Sans Mono"));
        f.text = QFont(sans);
        f.text.setPixelSize(kTextPixels);
        // Copied after the size is set, so that headings keep the family and size of the normal
        // text.
        f.heading = f.text;
        f.heading.setBold(true);
        f.heading.setUnderline(true);
        f.history = QFont(mono);
        f.history.setPixelSize(kHistoryPixels);
        // If the family is missing, the hint steers Qt to a fixed-width font; the score columns
        // are padded with blanks and would not line up otherwise.
        f.history.setStyleHint(QFont::TypeWriter);
        return f;
    }();
    return fonts;
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    // Disabled labels keep the style's grey.
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    // Without this the colour would show only while the pad is the active window, and it would be
    // lost as soon as another window takes the focus.
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    label->setPalette(palette);
}

// History rows of a fixed height.
class HistoryItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the width the base class measures and replaces just the height, so rows are equally
    // high whatever the font's own line spacing.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kHistoryItemHeight);
        return size;
    }
};

}  // namespace

// The order matters: the size is set before the list takes its height from it, and all labels must
// be in labels_ before the closing RefreshScorePad looks them up.
ScorePadWindow::ScorePadWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Score Pad"));
    setObjectName(QStringLiteral("frmStatistics"));
    const PadFonts& fonts = Fonts();
    setFont(fonts.text);
    // With the width fixed, the label positions never need recomputing; only the list follows a
    // change of height.
    setFixedWidth(kClientWidth);
    setMinimumHeight(kMinClientHeight);
    setMaximumHeight(kMaxClientHeight);
    resize(kClientWidth, kMinClientHeight);

    for (const LabelPlace& place : kPlaces) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(place.name));
        label->setTextFormat(Qt::PlainText);  // names come from other players
        label->setWordWrap(false);
        // Headings get their text and colour once, here; RefreshScorePad skips rows without a
        // member.
        if (place.member == nullptr) {
            label->setFont(fonts.heading);
            label->setText(FromUtf8(place.heading));
            SetTextColour(label, ToQColor(kPadBlue));
            label->setGeometry(place.left, place.top, kClientWidth - place.left, kLabelHeight);
        } else if (place.right >= 0) {
            // Right alignment keeps the end of the name next to its value however long the name
            // is. Score2, from 86 to 133, gets a width of 47.
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            label->setGeometry(place.left, place.top, place.right - place.left, kLabelHeight);
        } else {
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // The left edge tells the column: a value at 52 ends at 104 and is 52 wide, while one
            // at 136 runs to the window's right edge.
            const int end = place.left < kLeftValuesEnd ? kLeftValuesEnd : kRightValuesEnd;
            label->setGeometry(place.left, place.top, end - place.left, kLabelHeight);
        }
        labels_[place.name] = label;
    }

    history_ = new QListWidget(this);
    history_->setObjectName(QStringLiteral("ListBox1"));
    history_->setFont(fonts.history);
    history_->setItemDelegate(new HistoryItemDelegate(history_));
    // Lets Qt measure one row and reuse the result, which holds because the delegate gives all
    // rows the same height.
    history_->setUniformItemSizes(true);
    history_->setTextElideMode(Qt::ElideNone);
    history_->setWordWrap(false);
    history_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    history_->setSelectionMode(QAbstractItemView::SingleSelection);
    history_->setGeometry(0, kHistoryTop, kHistoryWidth,
                          height() - kHistoryTop - kHistoryBottomGap);

    // Without a primary screen the window keeps its default position. Otherwise it is centred in
    // the area left free by taskbars and the like.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    RefreshScorePad();
}

// Clears the global pointer only if it refers to this window, so destroying another pad does not
// detach the current one.
ScorePadWindow::~ScorePadWindow() {
    if (frmStatistics == this) frmStatistics = nullptr;
}

// Returns null for an unknown name, so callers must check the result.
QLabel* ScorePadWindow::Label(const std::string& name) const {
    const auto found = labels_.find(name);
    return found == labels_.end() ? nullptr : found->second;
}

void ScorePadWindow::RefreshScorePad() {
    // Without the players form the names stay empty and the name labels show just " :". Element 0
    // is never filled because seats count from 1.
    std::array<std::string, 5> names;
    if (frmPlayers != nullptr) {
        // The model cuts either form of the name to five characters, so a full name cannot overrun
        // its label.
        const int mode = gGameMode == kNetworkMode ? kSeatNameFull : kSeatNameShort;
        for (Seat seat = 1; seat <= 4; ++seat) names[seat] = frmPlayers->SeatName(seat, mode);
    }
    const ScorePadView& view = model_.Refresh(gRules.partners != 0, gGamePhase, names);
    for (const LabelPlace& place : kPlaces) {
        if (place.member == nullptr) continue;
        const PadLabel& shown = view.*place.member;
        // at() throws for a missing key, but every row of this table got its label in the
        // constructor.
        QLabel* label = labels_.at(place.name);
        const QString text = FromUtf8(shown.text);
        // Unchanged text is left alone, which spares the label needless updates on frequent
        // refreshes.
        if (label->text() != text) label->setText(text);
        SetTextColour(label, ToQColor(shown.colour));
        // A disabled label is drawn in the style's grey whatever colour was just set, because
        // SetTextColour leaves the disabled palette group alone.
        label->setEnabled(shown.enabled);
        // While the window itself is hidden, this just records the choice, which takes effect when
        // the window is shown.
        label->setHidden(!shown.visible);
    }
}

// Like the setters below, this changes nothing on screen; the caller stores all values of an
// update and then calls RefreshScorePad once.
void ScorePadWindow::SetPlayerScore(Seat seat, std::int16_t score) {
    model_.SetPlayerScore(seat, score);
}
void ScorePadWindow::SetTeamScore(int team, std::int16_t score) {
    model_.SetTeamScore(team, score);
}
void ScorePadWindow::SetGamePoints(Seat seat, std::int16_t points) {
    model_.SetGamePoints(seat, points);
}
void ScorePadWindow::SetHighBidder(Seat seat) { model_.SetHighBidder(seat); }
void ScorePadWindow::SetHighBid(BidValue bid) { model_.SetHighBid(bid); }
void ScorePadWindow::SetPointsOfBidder(int points, int finalPoints) {
    model_.SetPointsOfBidder(points, finalPoints);
}
void ScorePadWindow::SetHighPoint(int holder, bool flag) { model_.SetHighPoint(holder, flag); }
void ScorePadWindow::SetLowPoint(int holder, bool flag) { model_.SetLowPoint(holder, flag); }
void ScorePadWindow::SetJackPoint(int holder, bool flag) { model_.SetJackPoint(holder, flag); }
void ScorePadWindow::SetGamePoint(int holder, bool flag) { model_.SetGamePoint(holder, flag); }
void ScorePadWindow::SetSmudgePoint(int holder, bool flag) { model_.SetSmudgePoint(holder, flag); }
void ScorePadWindow::SetShowPointsTaken(bool show) { model_.SetShowPointsTaken(show); }
void ScorePadWindow::SetShowGamePointsTaken(bool show) { model_.SetShowGamePointsTaken(show); }

// The model is changed first, and its count of removed lines tells SyncHistory how many rows to
// drop from the top.
void ScorePadWindow::AddHistoryLine(std::string_view text) {
    SyncHistory(model_.AddHistoryLine(text));
}
void ScorePadWindow::AddTeamScoreLine(std::int16_t us, std::int16_t them) {
    SyncHistory(model_.AddTeamScoreLine(us, them));
}
void ScorePadWindow::AddPlayerScoreLine(std::int16_t seat1, std::int16_t seat2, std::int16_t seat3,
                                        std::int16_t seat4) {
    SyncHistory(model_.AddPlayerScoreLine(seat1, seat2, seat3, seat4));
}
void ScorePadWindow::AddHandSeparator() { SyncHistory(model_.AddHandSeparator()); }
// Adds two lines in the model, which one sync then appends together.
void ScorePadWindow::AddGameSeparator() { SyncHistory(model_.AddGameSeparator()); }
void ScorePadWindow::AddModeChangeSeparator() { SyncHistory(model_.AddModeChangeSeparator()); }

// Both sides must be emptied together: SyncHistory compares row counts, so rows left in the list
// would keep new lines from being shown.
void ScorePadWindow::ClearHistory() {
    model_.ClearHistory();
    history_->clear();
}

// Brings the list into step without rebuilding it. It relies on the rows matching the model's
// lines before the change. With 1001 rows and 20 removed, 981 remain; the model then holds 982
// lines, so just the line at index 981 is added.
void ScorePadWindow::SyncHistory(std::size_t removed) {
    // takeItem hands the item over to the caller, hence the delete. The index stays 0 because the
    // remaining rows move up after each removal.
    for (std::size_t i = 0; i < removed && history_->count() > 0; ++i) delete history_->takeItem(0);
    const auto& lines = model_.History();
    for (auto i = static_cast<std::size_t>(history_->count()); i < lines.size(); ++i)
        history_->addItem(FromUtf8(lines[i]));
    // Keeps the newest line in view, even if the user had scrolled up.
    history_->scrollToBottom();
}

// Stretches the list with the window and keeps its top and width. A window 100 pixels above the
// minimum height gives a list of 174 pixels; the lower bound of 0 rules out a negative height.
void ScorePadWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    history_->setGeometry(0, kHistoryTop, kHistoryWidth,
                          std::max(0, height() - kHistoryTop - kHistoryBottomGap));
}

}  // namespace pallow
