#pragma once
// The last few values made for their keys, newest first: text the table draws again and again
// is shaped and rendered once, not on every redraw.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace pallow {

template <typename Key, typename Value, std::size_t Capacity>
class RecentCache {
  public:
    // The value kept for the key, else make() made now and kept (the oldest goes when full).
    template <typename Make>
    const Value& Get(const Key& key, Make make) {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const auto& entry) { return entry.first == key; });
        if (found != entries_.end()) {
            std::rotate(entries_.begin(), found, found + 1);
        } else {
            if (entries_.size() == Capacity) entries_.pop_back();
            entries_.insert(entries_.begin(), {key, make()});
        }
        return entries_.front().second;
    }

  private:
    std::vector<std::pair<Key, Value>> entries_;
};

}  // namespace pallow
