#pragma once
// The about window frmAboutImage: the program's picture (bitmap 500) and its version. A click
// on the picture or the version closes it, but for a joke: when the first click of the run came
// at a time whose hour equals its minute (10:10), the first eight clicks each show the next line
// of a complaint, with a pop, before clicks close it again.

#include <QDialog>
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

class QLabel;

namespace pallow {

constexpr std::uint32_t kAboutPictureBitmap = 500;
constexpr int kAboutClickLines = 8;
inline constexpr std::array<const char*, kAboutClickLines> kAboutClickText = {
    "Ow! Why'd you poke me like that?",
    "Hey, cut it out!",
    "You know, this is really uncalled for.",
    "What did I ever do to you to deserve this abuse?",
    "Ok, ok, I did cheat at that game last week.",
    "I swear I won't do it again!",
    "I'm gonna tell mom on you!",
    "Medic!"};

// The joke's state lasts the whole run, whatever the window's showings.
extern std::int32_t ClickCount;
extern std::time_t FirstClickTime;
extern std::uint8_t FirstClickTimeSet;
void ResetAboutImageClicks();

class TfrmAboutImage : public QDialog {
  public:
    // The version text comes from the program ("1.0").
    explicit TfrmAboutImage(std::function<std::string()> versionText, QWidget* parent = nullptr);
    ~TfrmAboutImage() override;

    void FormShow();
    void Image1Click();
    void VersionClick() { Image1Click(); }
    // The clock of the first click (tests set one).
    void SetClock(std::function<std::time_t()> now) { now_ = std::move(now); }

    QLabel& Image1Label() { return *Image1; }
    QLabel& VersionLabel() { return *Version; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::function<std::string()> versionText_;
    std::function<std::time_t()> now_;
    QLabel* Image1 = nullptr;
    QLabel* Version = nullptr;
};

extern TfrmAboutImage* frmAboutImage;

}  // namespace pallow
