#pragma once
// The current user's registry: keys by backslash path, typed values (32-bit integer, text,
// binary), names compared case-insensitively and kept in the spelling first written. The whole
// tree lives in memory; it is read from its file when the store is opened and written back, in
// one atomic replacement, by an explicit Save. Main thread only.
//
//   RegistryStore& registry = CurrentUserRegistry();
//   if (auto key = registry.OpenKey("Software\\Quenbrook\\Pallow\\1.0", false)) {
//       gameTo = key->ReadInteger("102", 11);
//   }
//   ...
//   registry.OpenKey("Software\\Quenbrook\\Pallow\\1.0", true)->WriteInteger("102", gameTo);
//   registry.Save();

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegistryTree.h"

namespace pallow {

class RegistryStore;

// A handle to one key of a store, held by the key's path. It stays usable as long as the store
// lives; once its key is deleted, reads give their defaults and writes fail (until something
// creates a key of that path again).
//
// Paths are backslash-separated key names; a path given to a key is relative to it, or to the
// root when it starts with a backslash, as on the platform. One trailing backslash is allowed;
// an empty path names the key itself.
class RegistryKey {
  public:
    RegistryKey() = default;  // names no key: every operation fails

    // The key exists in its store.
    bool IsOpen() const;
    // The full path in the spelling first written; empty for the root.
    std::string Path() const;

    std::optional<RegistryKey> OpenKey(std::string_view path, bool canCreate) const;
    bool KeyExists(std::string_view path) const;
    // Deletes the key with all its subkeys and values. The root cannot be deleted.
    bool DeleteKey(std::string_view path);
    // The subkeys' names in the order they were created.
    std::vector<std::string> GetKeyNames() const;

    bool ValueExists(std::string_view name) const;
    std::optional<RegistryDataType> GetDataType(std::string_view name) const;
    // The values' names in the order they were first written (a rewrite keeps the place).
    std::vector<std::string> GetValueNames() const;
    bool DeleteValue(std::string_view name);

    // Each read gives `defaultValue` when the value is missing or holds another type.
    std::int32_t ReadInteger(std::string_view name, std::int32_t defaultValue) const;
    // An integer value, non-zero being true.
    bool ReadBool(std::string_view name, bool defaultValue) const;
    std::string ReadString(std::string_view name, std::string_view defaultValue) const;
    std::vector<std::uint8_t> ReadBinary(std::string_view name,
                                         std::span<const std::uint8_t> defaultValue = {}) const;

    // Each write creates the value or replaces it in its place, whatever type it held. A write
    // fails, changing nothing, when the key no longer exists, the name is longer than 16383
    // bytes or holds a zero byte, a text holds a zero byte or is longer than 65536 bytes, or
    // binary data is longer than 65536 bytes.
    bool WriteInteger(std::string_view name, std::int32_t value);
    bool WriteBool(std::string_view name, bool value);  // as the integer 0 or 1
    bool WriteString(std::string_view name, std::string_view value);
    bool WriteBinary(std::string_view name, std::span<const std::uint8_t> value);

  private:
    friend class RegistryStore;
    RegistryKey(RegistryStore* store, std::vector<std::string> foldedPath)
        : store_(store), path_(std::move(foldedPath)) {}

    RegistryNode* Node() const;
    const RegistryValue* Find(std::string_view name) const;
    bool Write(std::string_view name, RegistryData data);
    // The folded path that `path` names from this key, or nothing when it is malformed.
    std::optional<std::vector<std::string>> Resolve(std::string_view path,
                                                    std::vector<std::string>* spelling) const;

    RegistryStore* store_ = nullptr;
    std::vector<std::string> path_;  // folded key names from the root
};

// Owns one whole tree of keys and the file it is kept in.
class RegistryStore {
  public:
    // A store kept only in memory; Save fails.
    RegistryStore();
    // Opens the store kept at `filePath` and reads the file now. A missing file gives an empty
    // store. An unreadable or damaged file gives an empty store as well, is renamed aside (see
    // KeepFileAside) and leaves a LoadMessage, which is also printed to standard error.
    explicit RegistryStore(std::string filePath);
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::string& FilePath() const { return filePath_; }
    // Why the file's contents were not used; empty after a good read or a missing file.
    const std::string& LoadMessage() const { return loadMessage_; }

    // Writes the whole tree to the file as one atomic replacement (mode 0600, the folder created
    // 0700 when missing). On failure the old file stays whole and SaveMessage says why (it is
    // also printed to standard error).
    bool Save();
    const std::string& SaveMessage() const { return saveMessage_; }

    RegistryKey Root() { return RegistryKey(this, {}); }
    // Paths from the root, as RegistryKey's.
    std::optional<RegistryKey> OpenKey(std::string_view path, bool canCreate);
    bool KeyExists(std::string_view path);
    bool DeleteKey(std::string_view path);

    const RegistryNode& Tree() const { return *root_; }

  private:
    friend class RegistryKey;

    std::string filePath_;
    std::unique_ptr<RegistryNode> root_;
    std::string loadMessage_;
    std::string saveMessage_;
    // A damaged file that could not be renamed aside: Save tries again before replacing it.
    bool damagedFileInPlace_ = false;
};

// "$XDG_CONFIG_HOME/zorrins-pallow/registry", with "$HOME/.config" standing in for an unset or
// relative XDG_CONFIG_HOME (and the password database's home folder for an unset HOME); empty
// when no home folder is known.
std::string UserRegistryFilePath();

// The current user's store, opened at UserRegistryFilePath() on first use. Every part of the
// program goes through this one store, so that no part's Save drops another part's changes.
RegistryStore& CurrentUserRegistry();

}  // namespace pallow
