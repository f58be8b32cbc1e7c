#pragma once
// The tick clock that paces animation and play: 1/60 s since an arbitrary start, from the
// monotonic clock. The count is 64 bits wide so that it never wraps; a 32-bit millisecond
// product would overflow after about 19.9 hours of uptime and stall every wait measured in ticks.

#include <chrono>
#include <cstdint>

namespace pallow {

inline constexpr std::uint64_t kTicksPerSecond = 60;

std::uint64_t TickCount();
// The same clock; the puppet animation reads it under this name.
std::uint64_t TickCount2();

// Ticks in a span of the monotonic clock, exact for any span (no intermediate overflow).
std::uint64_t TicksFromDuration(std::chrono::nanoseconds elapsed);

// A fake clock for tests and headless runs: it stands still at `now` until advanced.
void SetFakeTickClock(std::uint64_t now);
// Moves the fake clock on; installs it first, at the current reading, when it is not in use, so
// the count never goes back.
void AdvanceFakeTickClock(std::uint64_t ticks);
// Back to the monotonic clock.
void ResetTickSource();

}  // namespace pallow
