#pragma once
// A scripted machine of its own NetSprocket instance in the test process: it hosts or joins, sends
// whatever bytes it is told to and waits for what it is sent. It keeps no game globals.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/NetSprocket.h"

namespace pallow::netgame {

class RawPeer {
  public:
    RawPeer();
    ~RawPeer();

    // Hosts a game for four on any free port (joins approved by the password); its port.
    std::uint16_t Host(const std::string& name, const std::string& password = {});
    // Joins and waits for the host's answer; true when approved.
    bool Join(std::uint16_t port, const std::string& name, const std::string& password = {},
              std::span<const std::uint8_t> customData = {});
    NSpPlayerID MyId() { return sprocket_.NSpPlayer_GetMyID(game_); }
    // Sends a message as it stands (its header names the recipient); NetSprocket's result.
    OSStatus Send(std::span<const std::uint8_t> message);
    // The next message whose code and check pass, skipping others; null at the limit.
    NSpMessagePtr WaitFor(
        std::int32_t code,
        const std::function<bool(const NSpMessage&)>& check =
            [](const NSpMessage&) { return true; },
        std::chrono::milliseconds limit = std::chrono::seconds(20));
    void Leave();
    NetSprocket& Sprocket() { return sprocket_; }
    NSpGameReference Game() { return game_; }

  private:
    NetSprocket sprocket_;
    NSpGameReference game_ = nullptr;
};

}  // namespace pallow::netgame
