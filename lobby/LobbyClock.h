#pragma once
// The lobby clock: whole units of two seconds on the monotonic clock, so ten units stay twenty
// seconds whatever the date and time of day do (a clock of the local time would end waits early at
// every hour and block chat for good when the time is set back). Elapsed time is the difference of
// two readings as unsigned 32-bit numbers. The lobby reads it through the interface so that tests
// drive it by hand.

#include <chrono>
#include <cstdint>

namespace pallow {

constexpr std::chrono::seconds kLobbyClockUnit{2};
// The first reading: far above every wait the lobby measures, so that 0 can stand for "never" and
// a wait counted from 0 is over at once.
constexpr std::uint32_t kLobbyClockStart = 0x10000;

class LobbyClock {
  public:
    virtual ~LobbyClock() = default;
    virtual std::uint32_t Now() const = 0;
};

// Units from `since` to `now`.
constexpr std::uint32_t LobbyClockElapsed(std::uint32_t now, std::uint32_t since) {
    return now - since;
}

// The monotonic clock, counted from its first reading in this process (kLobbyClockStart then).
class MonotonicLobbyClock final : public LobbyClock {
  public:
    std::uint32_t Now() const override;
};

// The program's lobby clock.
const LobbyClock& ProgramLobbyClock();

// A clock that stands still until moved; it starts at kLobbyClockStart.
class FakeLobbyClock final : public LobbyClock {
  public:
    std::uint32_t Now() const override { return now_; }
    void Set(std::uint32_t now) { now_ = now; }
    void Advance(std::uint32_t units) { now_ += units; }

  private:
    std::uint32_t now_ = kLobbyClockStart;
};

}  // namespace pallow
