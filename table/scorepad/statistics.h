#pragma once
// The score pad window frmStatistics: a small tool window, caption "Score Pad", beside the table.
// The hand engine and the network handlers store values into it through TfrmStatistics and ask
// it to refresh; every text and colour comes from ScorePadModel. Names are shown as plain text.
//
// Besides the kept data it reads only the game phase, the game mode and the partnership rule,
// and the seats' names from frmPlayers (the display name in a network game, the short name in a
// solo game; empty while frmPlayers is unset).

#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "engine/EngineForms.h"
#include "table/scorepad/ScorePadModel.h"

class QLabel;
class QListWidget;

namespace pallow {

class ScorePadWindow : public QWidget, public TfrmStatistics {
  public:
    // The client area: fixed width, height between the two limits (a 185-wide window of 333 to
    // 500 with its frame and small caption).
    static constexpr int kClientWidth = 177;
    static constexpr int kMinClientHeight = 309;
    static constexpr int kMaxClientHeight = 476;

    // Created hidden and centred on the screen; the preferences show and place it.
    explicit ScorePadWindow(QWidget* parent = nullptr);
    ~ScorePadWindow() override;

    void RefreshScorePad() override;
    void SetPlayerScore(Seat seat, std::int16_t score) override;
    void SetTeamScore(int team, std::int16_t score) override;
    void SetGamePoints(Seat seat, std::int16_t points) override;
    void SetHighBidder(Seat seat) override;
    void SetHighBid(BidValue bid) override;
    void SetPointsOfBidder(int points, int finalPoints) override;
    void SetHighPoint(int holder, bool flag) override;
    void SetLowPoint(int holder, bool flag) override;
    void SetJackPoint(int holder, bool flag) override;
    void SetGamePoint(int holder, bool flag) override;
    void SetSmudgePoint(int holder, bool flag) override;
    void SetShowPointsTaken(bool show) override;
    void SetShowGamePointsTaken(bool show) override;
    bool GetShowPointsTaken() override { return model_.GetShowPointsTaken(); }
    void ResetHandData() { model_.ResetHandData(); }

    void AddHistoryLine(std::string_view text);
    void AddTeamScoreLine(std::int16_t us, std::int16_t them) override;
    void AddPlayerScoreLine(std::int16_t seat1, std::int16_t seat2, std::int16_t seat3,
                            std::int16_t seat4) override;
    void AddHandSeparator() override;
    void AddGameSeparator() override;
    void AddModeChangeSeparator() override;
    void ClearHistory() override;
    bool IsHistoryEmpty() override { return model_.IsHistoryEmpty(); }

    const ScorePadModel& Model() const { return model_; }
    // A label by its component name ("Score1", "SandbagsUs", ...), or null.
    QLabel* Label(const std::string& name) const;
    QListWidget* History() const { return history_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The list follows the model: `removed` oldest lines go, the model's new lines are appended.
    void SyncHistory(std::size_t removed);

    ScorePadModel model_;
    std::map<std::string, QLabel*> labels_;
    QListWidget* history_ = nullptr;
};

}  // namespace pallow
