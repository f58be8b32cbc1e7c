/*
 * Shows a frameless about window whose picture and version text are loaded anew at each showing.
 * Left clicks on either label lead to Image1Click, which shows a joke line or closes the window.
 * It decides from globals that outlive the window, so closing and reopening continues the count
 * until ResetAboutImageClicks is called.
 */
#include "prefs/media/AboutImage.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "common/ResourceIds.h"
#include "resources/ProgramResources.h"
#include "table/scene/SoundEffects.h"
#include "table/windows/ProgramFonts.h"

namespace pallow {

std::int32_t ClickCount = 0;
std::time_t FirstClickTime = 0;
std::uint8_t FirstClickTimeSet = 0;
TfrmAboutImage* frmAboutImage = nullptr;

void ResetAboutImageClicks() {
    ClickCount = 0;
    FirstClickTime = 0;
    FirstClickTimeSet = 0;
}

namespace {

// One pixel larger each way than the picture, which leaves a strip uncovered at the right and
// bottom edges.
constexpr int kWindowWidth = 621;
constexpr int kWindowHeight = 421;
constexpr int kPictureWidth = 620;
constexpr int kPictureHeight = 420;
// The version line sits in the picture's dark band at its foot.
constexpr int kVersionTop = 367;
constexpr int kVersionHeight = 16;

// A label that reports a press of the left button.
class ClickLabel final : public QLabel {
  public:
    ClickLabel(std::function<void()> click, QWidget* parent)
        : QLabel(parent), click_(std::move(click)) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
        // Accepting the press keeps it from travelling on to the parent dialog.
        event->accept();
        click_();
    }

  private:
    std::function<void()> click_;
};

// A bitmap that cannot be loaded gives a null image; the label is then blank but keeps its size
// and still takes clicks.
QImage AboutPicture() {
    const auto dib = ProgramResources().LoadBitmap(kAboutPictureBitmap);
    if (!dib) return {};
    QImage image(dib->width, dib->height, QImage::Format_RGB32);
    for (int y = 0; y < dib->height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Pixels are stored row by row: at width 620, x 5 in row 2 is element 1245. Format_RGB32
        // expects the top byte to be 0xFF.
        for (int x = 0; x < dib->width; ++x)
            line[x] = 0xFF000000u | dib->pixels[static_cast<std::size_t>(y) * dib->width + x];
    }
    return image;
}

}  // namespace

TfrmAboutImage::TfrmAboutImage(std::function<std::string()> versionText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      versionText_(std::move(versionText)),
      now_([] { return std::time(nullptr); }) {
    setObjectName("frmAboutImage");
    setFixedSize(kWindowWidth, kWindowHeight);
    // Needs the fixed size set above, since rect() supplies the half size. On a 1920 by 1080
    // screen at the origin, (959, 539) less (310, 210) puts the corner at (649, 329).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Image1 = new ClickLabel([this] { Image1Click(); }, this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    // Created after Image1 and so stacked above it; in the other order the picture would cover the
    // text.
    Version = new ClickLabel([this] { VersionClick(); }, this);
    Version->setObjectName("Version");
    Version->setGeometry(0, kVersionTop, kPictureWidth, kVersionHeight);
    Version->setAlignment(Qt::AlignCenter);
    Version->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(ProgramFontFamily(ProgramFont::kSansBold));
    font.setPixelSize(12);
    Version->setFont(font);
    Version->setStyleSheet("color: rgb(255, 236, 190); background: transparent;");
}

TfrmAboutImage::~TfrmAboutImage() {
    // Another instance may own the global, so it is cleared only if it points here.
    if (frmAboutImage == this) frmAboutImage = nullptr;
}

void TfrmAboutImage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Also puts the version back over a joke line left from an earlier showing.
void TfrmAboutImage::FormShow() {
    Image1->setPixmap(QPixmap::fromImage(AboutPicture()));
    const std::string version = versionText_ ? versionText_() : std::string();
    Version->setText(QString::fromStdString("Version " + version));
}

void TfrmAboutImage::Image1Click() {
    // The time is taken once and every later click tests that same time: a first click at 10:10
    // keeps the joke going at 10:12, while one at 14:05 makes each click close the window.
    if (FirstClickTimeSet == 0) {
        FirstClickTime = now_();
        FirstClickTimeSet = 1;
    }
    std::tm local{};
    localtime_r(&FirstClickTime, &local);
    // The count check comes first and keeps the index within 0 to 7, so the ninth click falls
    // through to accept(). Hours run from 0 to 23, so 22:22 matches.
    if (ClickCount < kAboutClickLines && local.tm_hour == local.tm_min) {
        Version->setText(kAboutClickText[static_cast<std::size_t>(ClickCount)]);
        PlaySoundEffect(kSoundBubble);
        ++ClickCount;
        return;
    }
    accept();
}

}  // namespace pallow
