/*
 * Keeps each key's values and subkeys in vectors, in the order they were added, with a hash map
 * from folded name to vector position beside each vector. Look-ups fold the name and go through
 * the map; additions and deletions must change vector and map together, or later look-ups reach
 * the wrong entry. The validity checks stand apart: the setters do not call them.
 */
#include "platform/RegistryTree.h"

#include "common/TextCodec.h"

namespace pallow {

namespace {

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Drops an entry from a vector indexed by folded name and renumbers the entries after it.
template <typename T>
void EraseIndexed(std::vector<T>& items, std::unordered_map<std::string, std::size_t>& index,
                  std::unordered_map<std::string, std::size_t>::iterator found) {
    // Read before the erase, which invalidates `found`.
    const std::size_t at = found->second;
    index.erase(found);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    // Deleting position 1 of four turns positions 2 and 3 into 1 and 2. This visits the whole map,
    // so a deletion takes time linear in the number of entries.
    for (auto& [name, position] : index) {
        if (position > at) --position;
    }
}

}  // namespace

// Bytes of 0x80 and above stay as they are, so UTF-8 sequences survive and accented letters still
// differ by case.
std::string FoldRegistryName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool IsValidRegistryKeyName(std::string_view name) {
    if (name.empty() || name.size() > kMaxRegistryKeyNameLength) return false;
    for (std::size_t pos = 0; pos < name.size();) {
        const auto c = static_cast<unsigned char>(name[pos]);
        if (c == '\\' || IsControlByte(c)) return false;
        const std::size_t length = Utf8SequenceLength(name, pos);
        if (length == 0) return false;
        // C1 controls (U+0080..U+009F) are kept out of headers too.
        if (length == 2 && c == 0xc2 && static_cast<unsigned char>(name[pos + 1]) < 0xa0) {
            return false;
        }
        pos += length;
    }
    return true;
}

// UTF-8 is not required here, unlike for key names: value names are written quoted and can be
// escaped, key names are not.
bool IsValidRegistryValueName(std::string_view name) {
    return name.size() <= kMaxRegistryValueNameLength && name.find('\0') == std::string_view::npos;
}

bool IsValidRegistryData(const RegistryData& data) {
    if (const auto* text = std::get_if<std::string>(&data)) {
        return text->size() <= kMaxRegistryTextSize && text->find('\0') == std::string::npos;
    }
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&data)) {
        return bytes->size() <= kMaxRegistryBinarySize;
    }
    return true;
}

// The pointer leads into values_, so adding or deleting a value may invalidate it.
const RegistryValue* RegistryNode::FindValue(std::string_view name) const {
    const auto found = valueIndex_.find(FoldRegistryName(name));
    return found == valueIndex_.end() ? nullptr : &values_[found->second];
}

void RegistryNode::SetValue(std::string_view name, RegistryData data) {
    // values_.size() is the position a new value will get; if the name exists, `found` keeps its
    // old position. Setting "PATH" after "Path" leaves one value, still spelled "Path", with the
    // new data.
    auto [found, added] = valueIndex_.try_emplace(FoldRegistryName(name), values_.size());
    if (added) {
        values_.push_back(RegistryValue{std::string(name), std::move(data)});
    } else {
        values_[found->second].data = std::move(data);
    }
}

bool RegistryNode::DeleteValue(std::string_view name) {
    const auto found = valueIndex_.find(FoldRegistryName(name));
    if (found == valueIndex_.end()) return false;
    EraseIndexed(values_, valueIndex_, found);
    return true;
}

RegistryNode* RegistryNode::FindChild(std::string_view name) const {
    const auto found = childIndex_.find(FoldRegistryName(name));
    return found == childIndex_.end() ? nullptr : children_[found->second].get();
}

// The reference survives later additions, which move the unique_ptrs but not the nodes.
RegistryNode& RegistryNode::FindOrAddChild(std::string_view name) {
    auto [found, added] = childIndex_.try_emplace(FoldRegistryName(name), children_.size());
    if (added) children_.push_back(std::make_unique<RegistryNode>(std::string(name)));
    return *children_[found->second];
}

// Destroys the whole subtree, so pointers to any key in it dangle afterwards.
bool RegistryNode::DeleteChild(std::string_view name) {
    const auto found = childIndex_.find(FoldRegistryName(name));
    if (found == childIndex_.end()) return false;
    EraseIndexed(children_, childIndex_, found);
    return true;
}

// The maps are left out because they follow from names and order. Equal subkey counts are
// established first, which keeps the indexing of `b` in range.
bool operator==(const RegistryNode& a, const RegistryNode& b) {
    if (a.name_ != b.name_ || a.values_ != b.values_ || a.children_.size() != b.children_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.children_.size(); ++i) {
        if (!(*a.children_[i] == *b.children_[i])) return false;
    }
    return true;
}

}  // namespace pallow
