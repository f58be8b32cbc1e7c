#pragma once
// The pictures of the opening movie: the hidden picture's navy-and-gold title card coming to
// life over a deep navy backdrop. It rises out of the dark and settles (while the chime
// strikes), a gleam of light runs across it, gold glints twinkle at its corners in turn, and a
// warm halo and the maker's name come up beneath it for the last second.

#include <QImage>

#include "tools/panelgen/PanelArt.h"

namespace pallow::moviegen {

constexpr int kIntroWidth = 640;
constexpr int kIntroHeight = 480;
constexpr int kIntroFramesPerSecond = 15;
constexpr int kIntroFrameCount = 75;  // five seconds
// When the card has settled, and the chime strikes.
constexpr double kIntroCardSettles = 1.6;

class IntroFrames {
  public:
    explicit IntroFrames(const panelgen::PanelFonts& fonts);
    // Frame k (0 .. kIntroFrameCount - 1), opaque RGB32 of the movie's size.
    QImage Frame(int k) const;

  private:
    QImage backdrop_;
    QImage card_;  // the title card, drawn large, with its coverage
    panelgen::PanelFonts fonts_;
};

}  // namespace pallow::moviegen
