#pragma once
// When the opening movie's loop ends, besides the movie's own end, an error, a mouse button and
// Esc: a movie whose position has not moved for kMovieStallMs has stalled, and no movie plays
// longer than its length and kMovieCapSlackMs (kMovieCapMaxMs in all, also while its length is
// not known). Times are the caller's milliseconds, so the rules are checked on any clock.

#include <cstdint>
#include <optional>

#include "prefs/media/MediaBackend.h"

namespace pallow {

constexpr std::int64_t kMovieStallMs = 5000;
constexpr std::int64_t kMovieCapSlackMs = 2000;
constexpr std::int64_t kMovieCapMaxMs = 60000;

class MovieWatch {
  public:
    explicit MovieWatch(std::int64_t startMs) : startMs_(startMs), lastMoveMs_(startMs) {}

    void DurationKnown(std::int64_t durationMs) { durationMs_ = durationMs; }
    void PositionSeen(std::int64_t nowMs, std::int64_t positionMs);
    // The latest moment the movie may still play until.
    std::int64_t CapMs() const;
    // Stalled or capped at `nowMs`; none while it may go on.
    std::optional<MovieEnd> Check(std::int64_t nowMs) const;

  private:
    std::int64_t startMs_;
    std::int64_t lastMoveMs_;
    std::int64_t lastPositionMs_ = -1;
    std::int64_t durationMs_ = 0;
};

}  // namespace pallow
