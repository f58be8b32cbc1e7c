#pragma once
// What the network game asks of the lobby client. The lobby client implements it; until it
// exists the program runs with NullLobby: no lobby to sign on to, and games are hosted and joined
// directly (TfrmNetCommon::HostDirect, JoinDirect).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameResultReport.h"
#include "platform/NetSprocket.h"

namespace pallow {

// The kinds of the lobby's hand-over callback.
constexpr int kLobbyCallbackIdle = 1;
constexpr int kLobbyCallbackHosted = 2;
constexpr int kLobbyCallbackJoined = 3;
constexpr int kLobbyCallbackShowTable = 4;
constexpr int kLobbyCallbackHideLobby = 5;

// Kinds of a seat in the hosted-game record.
constexpr int kLobbySeatHuman = 0;
constexpr int kLobbySeatComputer = 2;

using LobbyGameCallback = std::function<void(NSpGameReference game, int kind)>;

class LobbyPort {
  public:
    virtual ~LobbyPort() = default;

    // False when there is no lobby client.
    virtual bool InitLobbyClient(std::string_view product, NSpGameID gameCode,
                                 std::uint32_t version, int maxPlayers,
                                 LobbyGameCallback callback) = 0;
    virtual void CloseLobby() = 0;
    virtual void LobbyIdle() = 0;
    virtual void SetLobbySoundsOn(bool on) = 0;

    virtual bool IsOnline() = 0;
    virtual bool IsLobbyWindowVisible() = 0;
    virtual void ShowLobbyWindow() = 0;
    virtual void HideLobbyWindow() = 0;
    // Signs on through the sign-on dialog, placed beside the main window the first time; false
    // when there is no lobby to sign on to.
    virtual bool SignOn(const std::string& name, const std::string& password,
                        bool allowGameWindow) = 0;
    virtual std::string GetUserName() = 0;
    virtual std::string GetPassword() = 0;
    virtual void SignOff() = 0;

    // A game that came through the lobby ends through it (which disposes of it).
    virtual void EndLobbyGame(NSpGameReference game) = 0;
    virtual void DisableGameLaunch() = 0;
    virtual void EnableGameLaunch() = 0;
    // The hosted-game record.
    virtual void SetGameJoinable(bool joinable) = 0;
    virtual void AddSeatPlayer(int kind) = 0;
    virtual void RemoveSeatPlayer(int kind) = 0;
    virtual void SendTableStartReportMessage(const GameResultReport& report) = 0;
    // The result of the hosted game, with the partnership flag as its one extra byte.
    virtual void SendTableResultReportMessage(const GameResultReport& report,
                                              std::uint8_t partners) = 0;
};

// No lobby: never online, nothing to sign on to; a lobby game (which cannot arise) would still be
// disposed of when it ends.
class NullLobby final : public LobbyPort {
  public:
    bool InitLobbyClient(std::string_view, NSpGameID, std::uint32_t, int,
                         LobbyGameCallback) override {
        return false;
    }
    void CloseLobby() override {}
    void LobbyIdle() override {}
    void SetLobbySoundsOn(bool) override {}
    bool IsOnline() override { return false; }
    bool IsLobbyWindowVisible() override { return false; }
    void ShowLobbyWindow() override {}
    void HideLobbyWindow() override {}
    bool SignOn(const std::string&, const std::string&, bool) override { return false; }
    std::string GetUserName() override { return {}; }
    std::string GetPassword() override { return {}; }
    void SignOff() override {}
    void EndLobbyGame(NSpGameReference game) override;
    void DisableGameLaunch() override {}
    void EnableGameLaunch() override {}
    void SetGameJoinable(bool) override {}
    void AddSeatPlayer(int) override {}
    void RemoveSeatPlayer(int) override {}
    void SendTableStartReportMessage(const GameResultReport&) override {}
    void SendTableResultReportMessage(const GameResultReport&, std::uint8_t) override {}
};

}  // namespace pallow
