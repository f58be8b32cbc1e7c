/*
 * Handles here keep a store pointer and a folded path rather than a pointer to a node, and look
 * the node up from the root when they are used. Reads share one lookup, and writes pass through
 * one check before they touch the tree, so a refused write leaves it as it was. Changes stay in
 * memory until the store's Save formats the whole tree and replaces the file. Loading and saving
 * share a flag that guards a damaged file which could not be moved aside.
 */
#include "platform/Registry.h"

#include <iostream>

#include "platform/CacheFolder.h"
#include "platform/RegistryFile.h"
#include "platform/SafeFile.h"

namespace pallow {

namespace {

// Gives the root for an empty path and null as soon as one name is missing.
const RegistryNode* Walk(const RegistryNode& root, const std::vector<std::string>& foldedPath) {
    const RegistryNode* node = &root;
    for (const std::string& name : foldedPath) {
        node = node->FindChild(name);
        if (node == nullptr) return nullptr;
    }
    return node;
}

}  // namespace

// ---- RegistryKey ----

RegistryNode* RegistryKey::Node() const {
    if (store_ == nullptr) return nullptr;
    // The cast only takes off the const that Walk adds: root_ points to a non-const node, and
    // Write and DeleteValue need to change what they find.
    return const_cast<RegistryNode*>(Walk(*store_->root_, path_));
}

// Starts from the handle's own path unless a leading backslash resets it to the root. `spelling`
// receives only the names found in `path`, unfolded, so that OpenKey can create keys as the caller
// wrote them.
std::optional<std::vector<std::string>> RegistryKey::Resolve(
    std::string_view path, std::vector<std::string>* spelling) const {
    std::vector<std::string> folded;
    if (path.starts_with('\\')) {
        path.remove_prefix(1);
    } else {
        folded = path_;
    }
    // Only one trailing backslash goes: "A\" names A, while "A\\" leaves "A\" here and is refused
    // below for its empty last name.
    if (path.ends_with('\\')) path.remove_suffix(1);
    while (!path.empty()) {
        const std::size_t end = path.find('\\');
        const std::string_view name = path.substr(0, end);
        if (!IsValidRegistryKeyName(name)) return std::nullopt;
        folded.push_back(FoldRegistryName(name));
        if (spelling != nullptr) spelling->emplace_back(name);
        // The handle's own names count too, so the limit holds for the depth from the root. The
        // file parser applies the same limit, and a deeper key could not be loaded again.
        if (folded.size() > kMaxRegistryKeyDepth) return std::nullopt;
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
        if (path.empty()) return std::nullopt;  // an empty key name before the end
    }
    return folded;
}

bool RegistryKey::IsOpen() const { return Node() != nullptr; }

// Walks the nodes because path_ holds folded names, not the spelling to show. If a key on the way
// is gone, the result ends at its last existing ancestor.
std::string RegistryKey::Path() const {
    std::string path;
    const RegistryNode* node = store_ == nullptr ? nullptr : store_->root_.get();
    for (const std::string& name : path_) {
        if (node == nullptr) break;
        node = node->FindChild(name);
        if (node == nullptr) break;
        if (!path.empty()) path += '\\';
        path += node->Name();
    }
    return path;
}

std::optional<RegistryKey> RegistryKey::OpenKey(std::string_view path, bool canCreate) const {
    if (store_ == nullptr) return std::nullopt;
    const bool fromRoot = path.starts_with('\\');
    std::vector<std::string> spelling;
    // The whole path is checked before the first key is created, so a malformed path adds nothing
    // to the tree.
    auto folded = Resolve(path, &spelling);
    if (!folded) return std::nullopt;
    // Walk to the starting key, then down the new names, creating them when allowed.
    RegistryNode* node = fromRoot ? store_->root_.get() : Node();
    // A relative path from a deleted key fails even when canCreate is set; a path from the root
    // can bring that key back.
    if (node == nullptr) return std::nullopt;
    // Goes by the unfolded names, so a new key takes the caller's spelling while an existing one
    // keeps its own.
    for (const std::string& name : spelling) {
        RegistryNode* child = node->FindChild(name);
        if (child == nullptr) {
            if (!canCreate) return std::nullopt;
            child = &node->FindOrAddChild(name);
        }
        node = child;
    }
    return RegistryKey(store_, std::move(*folded));
}

bool RegistryKey::KeyExists(std::string_view path) const {
    if (store_ == nullptr) return false;
    const auto folded = Resolve(path, nullptr);
    // An empty path resolves to the handle's own path, so it asks whether that key still exists.
    return folded && Walk(*store_->root_, *folded) != nullptr;
}

bool RegistryKey::DeleteKey(std::string_view path) {
    if (store_ == nullptr) return false;
    auto folded = Resolve(path, nullptr);
    // An empty folded path is the root, which has no parent to be deleted from. An empty `path` on
    // any other handle deletes the handle's own key.
    if (!folded || folded->empty()) return false;
    const std::string name = std::move(folded->back());
    folded->pop_back();
    RegistryNode* parent = const_cast<RegistryNode*>(Walk(*store_->root_, *folded));
    return parent != nullptr && parent->DeleteChild(name);
}

// The names are copies, so a caller may delete subkeys while looping over them.
std::vector<std::string> RegistryKey::GetKeyNames() const {
    std::vector<std::string> names;
    if (const RegistryNode* node = Node()) {
        for (const auto& child : node->Children()) names.push_back(child->Name());
    }
    return names;
}

// Null stands both for a missing key and for a missing value, which is why the reads need no check
// of their own for a deleted key.
const RegistryValue* RegistryKey::Find(std::string_view name) const {
    const RegistryNode* node = Node();
    return node == nullptr ? nullptr : node->FindValue(name);
}

bool RegistryKey::ValueExists(std::string_view name) const { return Find(name) != nullptr; }

std::optional<RegistryDataType> RegistryKey::GetDataType(std::string_view name) const {
    const RegistryValue* value = Find(name);
    if (value == nullptr) return std::nullopt;
    return value->Type();
}

std::vector<std::string> RegistryKey::GetValueNames() const {
    std::vector<std::string> names;
    if (const RegistryNode* node = Node()) {
        for (const RegistryValue& value : node->Values()) names.push_back(value.name);
    }
    return names;
}

bool RegistryKey::DeleteValue(std::string_view name) {
    RegistryNode* node = Node();
    return node != nullptr && node->DeleteValue(name);
}

std::int32_t RegistryKey::ReadInteger(std::string_view name, std::int32_t defaultValue) const {
    const RegistryValue* value = Find(name);
    const auto* number = value == nullptr ? nullptr : std::get_if<std::uint32_t>(&value->data);
    // Integers are stored unsigned, so 0xffffffff reads back as -1.
    return number == nullptr ? defaultValue : static_cast<std::int32_t>(*number);
}

// Only the integer type counts: a text "1" gives the default, and the integer 2 gives true.
bool RegistryKey::ReadBool(std::string_view name, bool defaultValue) const {
    const RegistryValue* value = Find(name);
    const auto* number = value == nullptr ? nullptr : std::get_if<std::uint32_t>(&value->data);
    return number == nullptr ? defaultValue : *number != 0;
}

std::string RegistryKey::ReadString(std::string_view name, std::string_view defaultValue) const {
    const RegistryValue* value = Find(name);
    const auto* text = value == nullptr ? nullptr : std::get_if<std::string>(&value->data);
    return text == nullptr ? std::string(defaultValue) : *text;
}

std::vector<std::uint8_t> RegistryKey::ReadBinary(
    std::string_view name, std::span<const std::uint8_t> defaultValue) const {
    const RegistryValue* value = Find(name);
    const auto* bytes =
        value == nullptr ? nullptr : std::get_if<std::vector<std::uint8_t>>(&value->data);
    if (bytes == nullptr) return {defaultValue.begin(), defaultValue.end()};
    return *bytes;
}

bool RegistryKey::Write(std::string_view name, RegistryData data) {
    RegistryNode* node = Node();
    // All checks come before SetValue, so a failed write leaves an earlier value untouched.
    if (node == nullptr || !IsValidRegistryValueName(name) || !IsValidRegistryData(data)) {
        return false;
    }
    node->SetValue(name, std::move(data));
    return true;
}

bool RegistryKey::WriteInteger(std::string_view name, std::int32_t value) {
    return Write(name, static_cast<std::uint32_t>(value));
}

bool RegistryKey::WriteBool(std::string_view name, bool value) {
    return Write(name, static_cast<std::uint32_t>(value ? 1 : 0));
}

bool RegistryKey::WriteString(std::string_view name, std::string_view value) {
    return Write(name, std::string(value));
}

bool RegistryKey::WriteBinary(std::string_view name, std::span<const std::uint8_t> value) {
    return Write(name, std::vector<std::uint8_t>(value.begin(), value.end()));
}

// ---- RegistryStore ----

RegistryStore::RegistryStore() : root_(std::make_unique<RegistryNode>()) {}

RegistryStore::RegistryStore(std::string filePath)
    : filePath_(std::move(filePath)), root_(std::make_unique<RegistryNode>()) {
    if (filePath_.empty()) {
        loadMessage_ =
            "No home folder is known, so the preferences start from their defaults and will "
            "not be kept.";
        std::cerr << loadMessage_ << '\n';
        return;
    }
    std::string contents;
    std::string why;
    // `why` carries the reason to the message below, whether the read or the parser fails.
    switch (ReadFileBounded(filePath_, kMaxRegistryFileSize, contents, why)) {
        case ReadFileResult::Missing:
            // A missing file is normal, as on a first run, and leaves no message.
            return;
        case ReadFileResult::Read:
            if (auto tree = ParseRegistryFile(contents, why)) {
                // The empty root is replaced only once the whole file has parsed, so a damaged
                // file never leaves half of its keys in the store.
                root_ = std::move(tree);
                return;
            }
            break;
        case ReadFileResult::TooLarge:
        case ReadFileResult::Failed:
            break;
    }
    loadMessage_ = "The preferences file " + filePath_ + " could not be used (" + why +
                   "), so the preferences start from their defaults. ";
    std::string asideError;
    const std::string aside = KeepFileAside(filePath_, asideError);
    if (!aside.empty()) {
        loadMessage_ += "The old file was kept as " + aside + ".";
    } else {
        // Save looks at this flag and must get the file out of the way before it may write.
        damagedFileInPlace_ = true;
        loadMessage_ += "The old file could not be kept aside (" + asideError +
                        ") and will not be overwritten.";
    }
    std::cerr << loadMessage_ << '\n';
}

bool RegistryStore::Save() {
    // Cleared first, so that the message is empty after a successful save.
    saveMessage_.clear();
    std::string why;
    if (filePath_.empty()) {
        why = "the store has no file";
    } else if (damagedFileInPlace_) {
        std::string asideError;
        // Only ENOENT proves that the file is gone. After another error, such as a folder that
        // cannot be searched, the file may still be there, and the attempt to move it follows.
        if (::access(filePath_.c_str(), F_OK) != 0 && errno == ENOENT) {
            damagedFileInPlace_ = false;  // someone else moved it
        } else if (!KeepFileAside(filePath_, asideError).empty()) {
            damagedFileInPlace_ = false;
        } else {
            why = "the damaged file could not be kept aside (" + asideError + ")";
        }
    }
    // An empty `why` means nothing has ruled out writing so far.
    if (why.empty()) {
        const std::string text = FormatRegistryFile(*root_);
        if (text.size() > kMaxRegistryFileSize) {
            // It could not be read back.
            why = "the preferences would take more than " + std::to_string(kMaxRegistryFileSize) +
                  " bytes";
        } else if (WriteFileAtomically(filePath_, text, why)) {
            return true;
        }
    }
    saveMessage_ = "The preferences could not be saved to " +
                   (filePath_.empty() ? std::string("a file") : filePath_) + ": " + why + ".";
    std::cerr << saveMessage_ << '\n';
    return false;
}

std::optional<RegistryKey> RegistryStore::OpenKey(std::string_view path, bool canCreate) {
    return Root().OpenKey(path, canCreate);
}

bool RegistryStore::KeyExists(std::string_view path) { return Root().KeyExists(path); }

bool RegistryStore::DeleteKey(std::string_view path) { return Root().DeleteKey(path); }

// An empty result leads the store's constructor to its branch without a file, where Save fails
// too.
std::string UserRegistryFilePath() {
    const std::string folder = UserConfigFolderPath();
    return folder.empty() ? std::string() : folder + "/registry";
}

RegistryStore& CurrentUserRegistry() {
    // Built on the first call, which is when the file is read. Handles point to this store, so it
    // has to outlive them.
    static RegistryStore store(UserRegistryFilePath());
    return store;
}

}  // namespace pallow
