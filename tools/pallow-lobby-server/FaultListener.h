#pragma once
// The transport faults the lobby server can play instead of being a server: a listener that
// accepts connections and never says a word (blackhole), one that closes each connection as it
// comes (close-on-accept), and one that answers with bytes that are no TLS at all (garbage).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace pallow::lobbyserver {

enum class FaultMode : std::uint8_t { None, Blackhole, CloseOnAccept, Garbage };

class FaultListener {
  public:
    ~FaultListener();
    // Listens on the address (empty: every IPv4 address) and port (0: any free one); false with
    // the reason in error.
    bool Listen(const std::string& address, std::uint16_t port, std::string& error);
    std::uint16_t Port() const { return port_; }
    // Accepts and plays the fault until `running` turns false; `accepted` hears of each
    // connection.
    void Run(FaultMode mode, const std::atomic<bool>& running,
             const std::function<void(const std::string& peer)>& accepted);

  private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace pallow::lobbyserver
