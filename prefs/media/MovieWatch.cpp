/*
 * Decides from times passed in whether a movie has stalled or run too long.
 */
#include "prefs/media/MovieWatch.h"

#include <algorithm>

namespace pallow {

void MovieWatch::PositionSeen(std::int64_t nowMs, std::int64_t positionMs) {
    // A repeated position is no progress, so the stall time keeps running.
    if (positionMs == lastPositionMs_) return;
    lastPositionMs_ = positionMs;
    lastMoveMs_ = nowMs;
}

std::int64_t MovieWatch::CapMs() const {
    // Length 10000 gives 12000; 59000 gives 61000, cut to 60000.
    const std::int64_t length = durationMs_ > 0 ? durationMs_ + kMovieCapSlackMs : kMovieCapMaxMs;
    return startMs_ + std::min(length, kMovieCapMaxMs);
}

std::optional<MovieEnd> MovieWatch::Check(std::int64_t nowMs) const {
    if (nowMs >= CapMs()) return MovieEnd::TimeCap;
    if (nowMs - lastMoveMs_ >= kMovieStallMs) return MovieEnd::Stalled;
    return std::nullopt;
}

}  // namespace pallow
