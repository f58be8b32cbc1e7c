/*
 * Keeps the last ten bubble texts in a fixed array, where Add shifts the entries and Line and
 * Lines read them.
 */
#include "table/puppets/BubbleHistory.h"

#include <cstddef>
#include <utility>

namespace pallow {

void BubbleHistory::Clear() { entries_.fill(std::nullopt); }

void BubbleHistory::Add(const std::string& text) {
    // Runs from the oldest end, so each entry is moved on before it is overwritten.
    for (std::size_t i = entries_.size() - 1; i > 0; --i) entries_[i] = std::move(entries_[i - 1]);
    entries_[0] = text;
}

bool BubbleHistory::Line(int n, std::string& line) const {
    if (n < 1 || n > kBubbleHistorySize) return false;
    const auto& entry = entries_[static_cast<std::size_t>(n - 1)];
    // On false, line keeps its former text.
    if (!entry || entry->empty()) return false;
    line = *entry;
    return true;
}

std::vector<std::string> BubbleHistory::Lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (int n = 1; n <= kBubbleHistorySize; ++n)
        if (Line(n, line)) lines.push_back(line);
    return lines;
}

}  // namespace pallow
