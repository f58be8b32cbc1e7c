#pragma once
// The last texts a seat's speech bubble showed, newest first, for the player-information bubble.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pallow {

constexpr int kBubbleHistorySize = 10;

class BubbleHistory {
  public:
    void Clear();
    // The text becomes entry 1; the oldest entry drops out.
    void Add(const std::string& text);
    // Entry n (1 = newest); false outside 1..10 or for an empty entry.
    bool Line(int n, std::string& line) const;
    // The entries, newest first, the empty ones left out.
    std::vector<std::string> Lines() const;

  private:
    std::array<std::optional<std::string>, kBubbleHistorySize> entries_;
};

}  // namespace pallow
