#include "rules/TickClock.h"

#include <optional>

namespace pallow {

namespace {

// The fake clock's reading while it is in use.
std::optional<std::uint64_t>& FakeNow() {
    static std::optional<std::uint64_t> now;
    return now;
}

}  // namespace

std::uint64_t TicksFromDuration(std::chrono::nanoseconds elapsed) {
    if (elapsed.count() <= 0) return 0;
    constexpr std::uint64_t kNanosPerSecond = 1'000'000'000;
    const auto nanos = static_cast<std::uint64_t>(elapsed.count());
    // Whole seconds and the rest apart, so that nothing is multiplied past 64 bits.
    return nanos / kNanosPerSecond * kTicksPerSecond +
           nanos % kNanosPerSecond * kTicksPerSecond / kNanosPerSecond;
}

std::uint64_t TickCount() {
    if (const auto& fake = FakeNow()) return *fake;
    return TicksFromDuration(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()));
}

std::uint64_t TickCount2() { return TickCount(); }

void SetFakeTickClock(std::uint64_t now) { FakeNow() = now; }

void AdvanceFakeTickClock(std::uint64_t ticks) {
    if (!FakeNow()) SetFakeTickClock(TickCount());
    *FakeNow() += ticks;
}

void ResetTickSource() { FakeNow().reset(); }

}  // namespace pallow
