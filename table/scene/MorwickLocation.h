#pragma once
// The hidden form frmMorwickLocation: the overlay panels drawn over the table from the program's
// own bitmaps. The bid panel (buttons pass, 2, 3, 4 and smudge) and the trump chooser (four suit
// buttons) are shown while the local player bids or names trump, with the button under the
// pointer lit; the contract panel (trump icon, high bidder and bid, and during play the points
// taken against the bid) is always drawn; the score panel shows the two teams' or the four
// players' scores. Places come from the layout rectangles 8000..8306 (the location's, else the
// program's); sizes from the bitmaps. Everything is composed into the table's back buffer and
// only the changed rectangle is shown.

#include <array>
#include <cstdint>
#include <string>

#include "engine/EngineForms.h"
#include "table/scene/Location.h"
#include "table/scene/Scene.h"

namespace pallow {

class ResourceModule;

// Bitmap ids of the program's panel pictures.
namespace panel_bitmap {
constexpr int kBidPanel = 8000;
constexpr int kBidPanelLit = 8001;
constexpr int kBidPanelMask = 8002;
constexpr int kTrumpPanel = 8100;
constexpr int kTrumpPanelLit = 8101;
constexpr int kTrumpPanelMask = 8102;
constexpr int kContractPanel = 8200;
constexpr int kContractPanelMask = 8201;
constexpr int kSpadesIcon = 8202;
constexpr int kHeartsIcon = 8203;
constexpr int kDiamondsIcon = 8204;
constexpr int kClubsIcon = 8205;
constexpr int kScorePanel = 8300;
constexpr int kScorePanelMask = 8301;
}  // namespace panel_bitmap

// Layout rectangle ids of the panels.
namespace panel_rect {
constexpr std::int16_t kBidPanel = 8000;       // left and top on the scene
constexpr std::int16_t kPassButton = 8001;     // buttons relative to the bid panel: bid 0
constexpr std::int16_t kTrumpPanel = 8100;     // left and top on the scene
constexpr std::int16_t kContractPanel = 8200;  // left and top on the scene
constexpr std::int16_t kBidderNameAnchor = 8201;
constexpr std::int16_t kBidTextAnchor = 8202;
constexpr std::int16_t kTrumpIconCorner = 8203;
constexpr std::int16_t kScorePanel = 8300;  // left and top on the scene
constexpr std::int16_t kUsEntry = 8301;
constexpr std::int16_t kThemEntry = 8302;
constexpr std::int16_t kSeatEntryBase = 8302;  // + seat 1..4
// Suit buttons by suit (0 spades, 1 hearts, 2 clubs, 3 diamonds), relative to the chooser.
constexpr std::int16_t kSuitButton[4] = {8101, 8102, 8104, 8103};
}  // namespace panel_rect

constexpr int kNoLitBidButton = -1;
constexpr std::uint8_t kNoLitSuitButton = 255;

// The contract panel's and score panel's colours (written as 0x00BBGGRR).
constexpr Rgb kContractInk = ColorFromRef(0x00000000);    // the canvas's own black
constexpr Rgb kBelowBidInk = ColorFromRef(0x000000FF);    // red
constexpr Rgb kBidMadeInk = ColorFromRef(0x00008000);     // green
constexpr Rgb kScoreLabelInk = ColorFromRef(0x0000FFFF);  // yellow
constexpr Rgb kScoreValueInk = ColorFromRef(0x00FFFFFF);  // white

class MorwickLocationForm final : public TfrmMorwickLocation, public PanelLayers {
  public:
    // The panels are drawn on `location`'s scene; the form registers itself as its panel layers.
    // The pictures come from `programModule`, or the program's own resources when null.
    explicit MorwickLocationForm(LocationForm& location,
                                 const ResourceModule* programModule = nullptr);
    ~MorwickLocationForm() override;
    MorwickLocationForm(const MorwickLocationForm&) = delete;
    MorwickLocationForm& operator=(const MorwickLocationForm&) = delete;

    // The puppets drawn over the contract panel and where a hidden panel was.
    void SetPuppetLayers(PuppetLayers* puppets) { puppets_ = puppets; }

    // --- Bitmaps ----------------------------------------------------------------------------

    // Reads the fourteen pictures once until forgotten; throws LocationError when one is missing.
    void LoadPanelBitmaps();
    void ForgetPanelBitmaps() override { PanelBitmapsLoaded = 0; }

    // --- Bid panel --------------------------------------------------------------------------

    bool IsBidPanelShown() override { return BidPanelShown != 0; }
    void ShowBidPanel() override;
    void HideBidPanel() override;
    void DrawBidPanel();
    Rect GetBidPanelRect() override;
    // Bids 0 (pass), 2, 3, 4, 5; any other gives a rectangle no point lies in.
    Rect GetBidButtonRect(int bid) override;
    void HighlightBidButton(int bid) override;
    void UnhighlightBidButton() override;

    // --- Trump chooser ----------------------------------------------------------------------

    bool IsTrumpPanelShown() const { return TrumpPanelShown != 0; }
    void ShowTrumpPanel() override;
    void HideTrumpPanel() override;
    void DrawTrumpPanel();
    Rect GetTrumpPanelRect() override;
    // Suits 0..3; any other gives a rectangle no point lies in.
    Rect GetSuitButtonRect(int suit) override;
    void HighlightSuitButton(int suit);
    void UnhighlightSuitButton();

    // A new hand or match: the panels count as hidden, nothing is drawn.
    void ForgetBidAndTrumpPanels() override;
    void ForgetScorePanel() override { ScorePanelShown = 0; }

    // --- Contract panel ---------------------------------------------------------------------

    // Redraws the contract panel and what lies over it, and shows it.
    void RefreshContractPanel() override;
    void DrawContractPanel() override;
    Rect GetContractPanelRect();
    void SetShowContractPoints(bool show) override { ShowContractPoints = show ? 1 : 0; }

    // --- Score panel ------------------------------------------------------------------------

    // Scores laid out like gScores; kBlankScore leaves an entry empty.
    void UpdateScorePanel(const ScoreArray& scores, bool partners) override;
    void HideScorePanel() override;
    void DrawScorePanel(const ScoreArray& scores, bool partners);
    bool IsScorePanelShown() const { return ScorePanelShown != 0; }
    Rect GetScorePanelRect();

    // --- The table's full redraws -----------------------------------------------------------

    void DrawScorePanelIfShown() override;
    void DrawBidPanelIfShown() override;
    void DrawTrumpPanelIfShown() override;

    // --- State ------------------------------------------------------------------------------

    int LitBidButton = kNoLitBidButton;
    std::uint8_t BidPanelShown = 0;
    std::uint8_t LitSuitButton = kNoLitSuitButton;
    std::uint8_t TrumpPanelShown = 0;
    std::uint8_t ScorePanelShown = 0;
    std::uint8_t ShowContractPoints = 1;
    std::uint8_t PanelBitmapsLoaded = 0;
    // What the score panel showed last, drawn again by the full redraws.
    ScoreArray ScorePanelScores{};
    bool ScorePanelPartners = true;

  private:
    Rect PanelRect(std::int16_t rectId, const Picture24& picture);
    Rect ButtonRect(const Rect& panel, std::int16_t rectId);
    void DrawBidButton(int bid, bool lit);
    void DrawSuitButton(int suit, bool lit);
    void DrawScoreEntry(const Rect& panel, std::int16_t anchorId, const std::string& label,
                        std::int16_t value);
    // Erases r, draws inside it every layer of the table from the bottom up, as the full redraw
    // does, and shows r.
    void RedrawTableInside(const Rect& r);
    const ResourceModule& Module() const;

    LocationForm& location_;
    const ResourceModule* module_;
    PuppetLayers* puppets_ = nullptr;

    Picture24 BidPanel;
    Picture24 BidPanelLit;
    MaskPicture BidPanelMask;
    Picture24 TrumpPanel;
    Picture24 TrumpPanelLit;
    MaskPicture TrumpPanelMask;
    Picture24 ContractPanel;
    MaskPicture ContractPanelMask;
    std::array<Picture24, 4> SuitIcons;  // by suit
    Picture24 ScorePanel;
    MaskPicture ScorePanelMask;
};

}  // namespace pallow
