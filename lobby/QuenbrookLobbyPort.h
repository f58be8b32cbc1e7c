#pragma once
// The lobby client as the network game sees it: the network game's LobbyPort calls, carried out
// by TfrmQuenbrook.

#include "lobby/Quenbrook.h"
#include "net/game/LobbyPort.h"

namespace pallow {

// A four-character game code as NetSprocket numbers it ('MORW' is 0x4D4F5257) and as the lobby
// carries it (its characters in order).
ApplicationCode ApplicationCodeOf(NSpGameID gameCode);
// A version as a 32-bit number, major revision in the high byte (0: none given).
std::optional<NumVersion> NumVersionOf(std::uint32_t version);

class QuenbrookLobbyPort final : public LobbyPort {
  public:
    explicit QuenbrookLobbyPort(TfrmQuenbrook& client) : client_(client) {}

    bool InitLobbyClient(std::string_view product, NSpGameID gameCode, std::uint32_t version,
                         int maxPlayers, LobbyGameCallback callback) override;
    void CloseLobby() override { client_.CloseLobby(); }
    void LobbyIdle() override { client_.LobbyIdle(); }
    void SetLobbySoundsOn(bool on) override;

    bool IsOnline() override { return client_.IsOnline(); }
    bool IsLobbyWindowVisible() override { return client_.ui.IsLobbyWindowVisible(); }
    void ShowLobbyWindow() override { client_.ShowLobbyWindow(); }
    void HideLobbyWindow() override { client_.HideLobbyWindow(); }
    bool SignOn(const std::string& name, const std::string& password,
                bool allowGameWindow) override {
        return client_.SignOn(name, password, true, allowGameWindow);
    }
    std::string GetUserName() override;
    std::string GetPassword() override;
    void SignOff() override { client_.SignOff(); }

    void EndLobbyGame(NSpGameReference game) override { client_.EndLobbyGame(game); }
    void DisableGameLaunch() override { client_.DisableGameLaunch(); }
    void EnableGameLaunch() override { client_.EnableGameLaunch(); }
    void SetGameJoinable(bool joinable) override { client_.SetGameJoinable(joinable); }
    void AddSeatPlayer(int kind) override { client_.AddSeatPlayer(kind); }
    void RemoveSeatPlayer(int kind) override { client_.RemoveSeatPlayer(kind); }
    void SendTableStartReportMessage(const GameResultReport& report) override {
        client_.SendTableStartReportMessage(report);
    }
    void SendTableResultReportMessage(const GameResultReport& report,
                                      std::uint8_t partners) override {
        client_.SendTableResultReportMessage(report, std::span<const std::uint8_t>(&partners, 1));
    }

  private:
    TfrmQuenbrook& client_;
};

}  // namespace pallow
