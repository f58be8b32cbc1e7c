#pragma once
// The tree of keys and typed values kept by the registry store, with the naming rules and bounds
// that both the store and its file keep, so that whatever the store accepts can be saved and read
// back.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pallow {

inline constexpr std::size_t kMaxRegistryKeyNameLength = 255;      // bytes of one key name
inline constexpr std::size_t kMaxRegistryKeyDepth = 512;           // keys from the root down
inline constexpr std::size_t kMaxRegistryValueNameLength = 16383;  // bytes of one value name
inline constexpr std::size_t kMaxRegistryTextSize = 65536;         // bytes of one text value
inline constexpr std::size_t kMaxRegistryBinarySize = 65536;       // bytes of one binary value

// The order of the alternatives of RegistryData.
enum class RegistryDataType { Integer, Text, Binary };

// A 32-bit integer (stored unsigned, as the platform's DWORD), a text, or bytes.
using RegistryData = std::variant<std::uint32_t, std::string, std::vector<std::uint8_t>>;

struct RegistryValue {
    std::string name;
    RegistryData data;

    RegistryDataType Type() const { return static_cast<RegistryDataType>(data.index()); }
    bool operator==(const RegistryValue&) const = default;
};

// Names compare case-insensitively like the platform's; only ASCII letters are folded.
std::string FoldRegistryName(std::string_view name);

// A key name: 1..255 bytes of UTF-8 with no backslash and no control character.
bool IsValidRegistryKeyName(std::string_view name);
// A value name: up to 16383 bytes without a zero byte (empty is the key's unnamed value).
bool IsValidRegistryValueName(std::string_view name);
// Text without a zero byte and within its bound, or binary data within its bound.
bool IsValidRegistryData(const RegistryData& data);

// One key: its name as first written, its values in the order they were first written, and its
// subkeys in the order they were created.
class RegistryNode {
  public:
    explicit RegistryNode(std::string name = {}) : name_(std::move(name)) {}
    RegistryNode(const RegistryNode&) = delete;
    RegistryNode& operator=(const RegistryNode&) = delete;

    const std::string& Name() const { return name_; }

    const std::vector<RegistryValue>& Values() const { return values_; }
    const RegistryValue* FindValue(std::string_view name) const;
    // Replaces the data of an existing value in its place (type and all), or appends a new one.
    // The caller checks the name and the data.
    void SetValue(std::string_view name, RegistryData data);
    bool DeleteValue(std::string_view name);

    const std::vector<std::unique_ptr<RegistryNode>>& Children() const { return children_; }
    RegistryNode* FindChild(std::string_view name) const;
    // The existing subkey of that name, or a new one with this spelling.
    RegistryNode& FindOrAddChild(std::string_view name);
    bool DeleteChild(std::string_view name);

    // Same names (exact spelling), values and subkeys, in the same order.
    friend bool operator==(const RegistryNode& a, const RegistryNode& b);

  private:
    std::string name_;
    std::vector<RegistryValue> values_;
    std::unordered_map<std::string, std::size_t> valueIndex_;  // folded name -> index in values_
    std::vector<std::unique_ptr<RegistryNode>> children_;
    std::unordered_map<std::string, std::size_t> childIndex_;  // folded name -> index in children_
};

}  // namespace pallow
