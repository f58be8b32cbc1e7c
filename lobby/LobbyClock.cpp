#include "lobby/LobbyClock.h"

namespace pallow {

namespace {

std::chrono::steady_clock::time_point Origin() {
    static const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    return origin;
}

}  // namespace

std::uint32_t MonotonicLobbyClock::Now() const {
    const auto elapsed = std::chrono::steady_clock::now() - Origin();
    const auto units = std::chrono::duration_cast<std::chrono::seconds>(elapsed) / kLobbyClockUnit;
    return kLobbyClockStart + static_cast<std::uint32_t>(units);
}

const LobbyClock& ProgramLobbyClock() {
    static const MonotonicLobbyClock clock;
    return clock;
}

}  // namespace pallow
