#pragma once
// The resources of a Windows PE image (a resource-only plug-in library, or the program's own
// resource image): bitmaps, string tables and other resources by numeric id. The file is read as
// data only; nothing in it is loaded or run. Every header, table, offset and size is checked
// against the bytes when the module is opened, so a damaged file is refused with a reason and a
// look-up never reads outside the data.
//
// A file is mapped read-only rather than read: opening it touches only its headers and resource
// tree, and a resource's bytes are read from the file when it is asked for, so listing the names
// of many plug-ins, or the one sound a table plays, costs what it uses. (A file cut short by
// someone else while it is mapped would fault; plug-ins are replaced by new files, never
// rewritten in place.)

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DibImage.h"
#include "rules/StringSource.h"

namespace pallow {

constexpr std::uintmax_t kResourceFileMaxSize = 64u << 20;  // larger plug-in files are refused

class ResourceModule : public StringSource {
  public:
    ~ResourceModule() override;
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // Each returns null with `error` set when the bytes are not a well-formed PE image.
    static std::unique_ptr<ResourceModule> OpenFile(const std::filesystem::path& path,
                                                    std::string& error);
    static std::unique_ptr<ResourceModule> FromMemory(std::vector<std::uint8_t> bytes,
                                                      std::string& error);
    static std::unique_ptr<ResourceModule> FromMemory(std::span<const std::uint8_t> bytes,
                                                      std::string& error);  // copies the bytes
    // Bytes that outlive the module (the program's own image, built into it) are read where
    // they lie.
    static std::unique_ptr<ResourceModule> FromStaticMemory(std::span<const std::uint8_t> bytes,
                                                            std::string& error);

    // The BITMAP resource `id`, decoded; nothing (with the reason in `error`) when it is missing
    // or can't be decoded.
    std::optional<DibImage> LoadBitmap(std::uint32_t id, std::string* error = nullptr) const;
    // The same bitmap checked but not decoded: its rows read straight from the module's bytes
    // (valid while the module lives) into a picture of another form.
    std::optional<DibLayout> LoadBitmapLayout(std::uint32_t id, std::string* error = nullptr) const;

    // The string `id` of the string table as UTF-8, cut like the platform's loader cuts it into
    // a buffer of `bufferSize` characters: at most bufferSize - 1 UTF-16 units are kept (a
    // surrogate pair is never split), and the text ends at an embedded NUL. A missing or empty
    // string is nothing.
    std::optional<std::string> LoadString(std::uint32_t id, std::size_t bufferSize) const override;

    // The bytes of resource `id` of a named type (such as "WAVE"; compared without regard to
    // case) or of a numeric type, in the first language the file lists. They stay valid while
    // the module lives; the file is asked for all of them at once.
    std::optional<std::span<const std::uint8_t>> LoadRawResource(std::string_view typeName,
                                                                 std::uint32_t id) const;
    std::optional<std::span<const std::uint8_t>> LoadRawResource(std::uint32_t typeId,
                                                                 std::uint32_t id) const;
    // The memory holding these bytes of the module (a resource read and copied) is given back;
    // the bytes stay readable (a later look-up reads them from the file again).
    void ReleasePages(std::span<const std::uint8_t> bytes) const;
    // Whether resource `id` of a numeric type is there, without reading its bytes.
    bool HasResource(std::uint32_t typeId, std::uint32_t id) const;

    bool IsPe32Plus() const { return pe32Plus_; }

  private:
    struct Section {
        std::uint32_t virtualAddress;
        std::uint32_t size;  // the part backed by bytes of the file
        std::uint32_t fileOffset;
    };
    // A directory entry is looked up by a name when `byName` is set, else by `id`.
    struct EntryKey {
        std::string_view name;
        std::uint32_t id = 0;
        bool byName = false;
    };

    explicit ResourceModule(std::vector<std::uint8_t> bytes)
        : owned_(std::move(bytes)), bytes_(owned_) {}
    ResourceModule(const void* mapping, std::size_t size)
        : mapping_(mapping), bytes_(static_cast<const std::uint8_t*>(mapping), size) {}
    explicit ResourceModule(std::span<const std::uint8_t> lasting) : bytes_(lasting) {}
    bool ParseHeaders(std::string& error);
    // Reads these bytes of the mapping in one go (the mapping reads pages singly).
    void Prefetch(std::span<const std::uint8_t> bytes) const;
    struct TreeCheck;
    bool CheckDirectory(std::uint32_t offset, int level, TreeCheck& check,
                        std::string& error) const;
    std::optional<std::span<const std::uint8_t>> MapRva(std::uint32_t rva,
                                                        std::uint32_t size) const;
    bool NameEquals(std::uint32_t nameOffset, std::string_view name) const;
    std::optional<std::uint32_t> FindEntry(std::uint32_t directory, const EntryKey& key) const;
    std::optional<std::span<const std::uint8_t>> Find(const EntryKey& type, std::uint32_t id) const;

    std::vector<std::uint8_t> owned_;  // the bytes of a module made from memory
    const void* mapping_ = nullptr;    // or the mapped file
    std::span<const std::uint8_t> bytes_;
    std::vector<Section> sections_;
    std::span<const std::uint8_t> resources_;  // from the resource directory to its section's end
    bool pe32Plus_ = false;
};

}  // namespace pallow
