#pragma once
// The panels' layout rectangles as the program's resource script gives them, so the pictures
// are drawn to the very sizes and button places the program reads.

#include <QRect>
#include <map>
#include <string>

namespace pallow::panelgen {

// Ids of the layout rectangles.
constexpr int kBidPanelRect = 8000;
constexpr int kBidButtonRect = 8000;  // + bid: 8001 pass (button 0), 8002..8005 bids 2..5
constexpr int kTrumpPanelRect = 8100;
constexpr int kContractPanelRect = 8200;
constexpr int kContractNameAnchor = 8201;
constexpr int kContractBidAnchor = 8202;
constexpr int kContractIconCorner = 8203;
constexpr int kScorePanelRect = 8300;

// Suit buttons by suit (0 spades, 1 hearts, 2 clubs, 3 diamonds).
constexpr int kSuitButtonRect[4] = {8101, 8102, 8104, 8103};

class PanelLayout {
  public:
    // Reads every "id, "top,left,bottom,right"" line of the script with an id of 8000..8399.
    // Throws std::runtime_error when the file can't be read.
    static PanelLayout FromResourceScript(const std::string& path);

    // Left, top, right and bottom (exclusive) of an id; throws std::runtime_error when absent.
    QRect Rect(int id) const;
    // The button of a bid (0 pass, 2..5) inside the bid panel.
    QRect BidButton(int bid) const { return Rect(kBidButtonRect + (bid == 0 ? 1 : bid)); }
    QRect SuitButton(int suit) const { return Rect(kSuitButtonRect[suit]); }
    // A panel's size: that of its layout rectangle.
    QSize PanelSize(int id) const;

  private:
    std::map<int, QRect> rects_;
};

}  // namespace pallow::panelgen
