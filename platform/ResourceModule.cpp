/*
 * Reads bitmaps, strings and raw resources out of a PE image, held as a mapped file or as bytes in
 * memory. The factory functions build a module and run ParseHeaders, which records the sections
 * and checks the whole resource tree before a module is handed out. Later look-ups go through
 * Find, which descends from type to id to the first language and turns the address found there
 * into a span of the image's bytes. Those spans point into the module's bytes, so they must not be
 * used after the module is gone.
 */
#include "platform/ResourceModule.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "common/ByteReader.h"
#include "common/TextCodec.h"
#include "platform/PeFormat.h"

namespace pallow {

namespace {

// Takes a wide argument so that a UTF-16 unit and a byte can both be passed; callers keep units
// below 0x80, as the result is a single char.
char AsciiUpper(std::uint32_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Makes a section name fit for an error message. A name that fills its field has no terminating
// zero, so the end of the span also ends the loop, and unprintable bytes become '?'.
std::string SectionName(std::span<const std::uint8_t> name) {
    std::string text;
    for (std::uint8_t c : name) {
        if (c == 0) break;
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return text;
}

}  // namespace

std::unique_ptr<ResourceModule> ResourceModule::OpenFile(const std::filesystem::path& path,
                                                         std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot read the file: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    std::unique_ptr<ResourceModule> module;
    // Directories, pipes and devices are refused because the size and the mapping below make sense
    // for a regular file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read the file: it is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > kResourceFileMaxSize) {
        error = "the file is too large for a resource library";
    } else if (info.st_size == 0) {
        // mmap refuses a length of zero, so an empty file becomes an empty byte vector, and
        // ParseHeaders then reports the missing MZ signature.
        module.reset(new ResourceModule(std::vector<std::uint8_t>{}));
    } else {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping == MAP_FAILED) {
            error = std::string("cannot read the file: ") + std::strerror(errno);
        } else {
            // Only the pages a look-up touches are read, not the file around them.
            ::madvise(mapping, size, MADV_RANDOM);
            // From here the module owns the mapping, which stays valid after the descriptor is
            // closed. If ParseHeaders fails, the destructor unmaps it.
            module.reset(new ResourceModule(mapping, size));
        }
    }
    ::close(fd);
    if (module && !module->ParseHeaders(error)) return nullptr;
    return module;
}

// mapping_ is null for a module built from memory, which has nothing to unmap. For a mapped one,
// bytes_ must still have the length that was mapped.
ResourceModule::~ResourceModule() {
    if (mapping_ != nullptr) ::munmap(const_cast<void*>(mapping_), bytes_.size());
}

void ResourceModule::Prefetch(std::span<const std::uint8_t> bytes) const {
    if (mapping_ == nullptr || bytes.empty()) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // madvise wants a page-aligned start, so it is rounded down: with 4096-byte pages, 0x12345
    // becomes 0x12000. The end may stay unaligned, as the kernel rounds the length up to whole
    // pages.
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data()) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    // Read and mapped in one go: page by page, a bitmap of a megabyte would take hundreds of
    // faults. Kernels before 5.14 only read ahead.
    if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_READ) != 0)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_WILLNEED);
}

// Copies the bytes into a vector first, so the caller's buffer need not outlive the call.
std::unique_ptr<ResourceModule> ResourceModule::FromMemory(std::span<const std::uint8_t> bytes,
                                                           std::string& error) {
    return FromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
}

std::unique_ptr<ResourceModule> ResourceModule::FromStaticMemory(
    std::span<const std::uint8_t> bytes, std::string& error) {
    // Built straight from the caller's span, where FromMemory first makes a vector of its own.
    std::unique_ptr<ResourceModule> module(new ResourceModule(bytes));
    if (!module->ParseHeaders(error)) return nullptr;
    return module;
}

std::unique_ptr<ResourceModule> ResourceModule::FromMemory(std::vector<std::uint8_t> bytes,
                                                           std::string& error) {
    std::unique_ptr<ResourceModule> module(new ResourceModule(std::move(bytes)));
    if (!module->ParseHeaders(error)) return nullptr;
    return module;
}

// What the walk of the tree has seen: the level of each directory, and how many more entries it
// may read. A well-formed tree gives each entry its own eight bytes, so it never runs out.
struct ResourceModule::TreeCheck {
    // Keyed by the directory's offset in resources_; the root is entered at level 0 before the
    // walk starts.
    std::map<std::uint32_t, int> levelOf;
    // One budget for the whole tree, not one per directory, so overlapping directories cannot
    // multiply the work.
    std::uint64_t entryBudget = 0;
};

// Walks the headers down to the resource directory, then checks the whole resource tree.
bool ResourceModule::ParseHeaders(std::string& error) {
    ByteReader cursor(bytes_);
    // The size is tested first, so the signature and the header offset below are read from bytes
    // that exist.
    if (bytes_.size() < pe::kDosHeaderSize || cursor.U16LE() != pe::kDosSignature) {
        error = "not a PE file: no MZ signature";
        return false;
    }
    cursor.Seek(pe::kDosNewHeaderOffset);
    const std::uint64_t peOffset = cursor.U32LE();
    cursor.Seek(peOffset);
    // The offset comes from the file and can be any 32-bit number. This one test covers the
    // signature and the whole COFF header, so the reads up to optionalSize need no test of their
    // own.
    if (!cursor.Fits(pe::kPeSignatureSize + pe::kCoffHeaderSize)) {
        error = "not a PE file: the PE header offset lies outside the file";
        return false;
    }
    if (cursor.U32LE() != pe::kPeSignature) {
        error = "not a PE file: no PE signature";
        return false;
    }
    const std::uint64_t coff = cursor.offset();
    cursor.Seek(coff + pe::kCoffSectionCount);
    const std::uint16_t sectionCount = cursor.U16LE();
    cursor.Seek(coff + pe::kCoffOptionalHeaderSize);
    const std::uint16_t optionalSize = cursor.U16LE();
    const std::uint64_t optional = coff + pe::kCoffHeaderSize;

    // The optional header: only its magic and the resource entry of its data directories.
    cursor.Seek(optional);
    // The magic takes two bytes, so a shorter optional header cannot even tell which format it
    // has.
    if (optionalSize < 2 || !cursor.Fits(optionalSize)) {
        error = "the optional header runs past the end of the file";
        return false;
    }
    const std::uint16_t magic = cursor.U16LE();
    if (magic != pe::kMagicPe32 && magic != pe::kMagicPe32Plus) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%X", magic);
        error = std::string("unknown optional header magic ") + hex;
        return false;
    }
    // The two formats have fields of different widths before the directory count, so the count
    // lies at a different offset in each.
    pe32Plus_ = magic == pe::kMagicPe32Plus;
    const std::uint64_t rvaCountOffset =
        pe32Plus_ ? pe::kPe32PlusRvaCountOffset : pe::kPe32RvaCountOffset;
    if (optionalSize < rvaCountOffset + pe::kDataDirectoryCountSize) {
        error = "the optional header is too short for its data directories";
        return false;
    }
    cursor.Seek(optional + rvaCountOffset);
    const std::uint64_t directoryCount = cursor.U32LE();
    // The sum is made in 64 bits, so a huge count from the file cannot wrap around and pass the
    // test.
    if (rvaCountOffset + pe::kDataDirectoryCountSize + directoryCount * pe::kDataDirectorySize >
        optionalSize) {
        error = "the data directories run past the optional header";
        return false;
    }
    std::uint32_t resourceRva = 0, resourceSize = 0;
    // An image may list fewer directories than would reach the resource entry. resourceRva then
    // stays 0 and the module counts as one without resources.
    if (directoryCount > pe::kResourceDataDirectory) {
        cursor.Seek(optional + rvaCountOffset + pe::kDataDirectoryCountSize +
                    pe::kResourceDataDirectory * pe::kDataDirectorySize);
        resourceRva = cursor.U32LE();
        resourceSize = cursor.U32LE();
    }

    // The section table, and every section's bytes inside the file.
    if (sectionCount > pe::kMaxSections) {
        error = "too many sections (" + std::to_string(sectionCount) + ")";
        return false;
    }
    cursor.Seek(optional + optionalSize);
    if (!cursor.Fits(std::uint64_t{sectionCount} * pe::kSectionHeaderSize)) {
        error = "the section table runs past the end of the file";
        return false;
    }
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        // Takes one header and moves the cursor to the next, while `field` reads inside this
        // header. The four fields lie next to each other, so the reads must keep this order.
        const std::span<const std::uint8_t> header = cursor.Bytes(pe::kSectionHeaderSize);
        ByteReader field(header, pe::kSectionVirtualSize);
        const std::uint32_t virtualSize = field.U32LE();
        const std::uint32_t virtualAddress = field.U32LE();
        const std::uint32_t rawSize = field.U32LE();
        const std::uint32_t rawPointer = field.U32LE();
        // A section without raw data, such as one for zeroed memory, has no bytes in the file, so
        // its pointer is not checked.
        if (rawSize != 0 && std::uint64_t{rawPointer} + rawSize > bytes_.size()) {
            error = "section " + SectionName(header.first(pe::kSectionNameSize)) +
                    " lies outside the file";
            return false;
        }
        // Only the part of a section that the file holds can be read.
        std::uint32_t backed = rawSize;
        // The smaller of the two sizes counts, and a virtual size of 0 means the raw size is used.
        // Raw 0x600 with virtual 0x5A4 gives 0x5A4; raw 0x600 with virtual 0x2000 gives 0x600.
        if (virtualSize != 0 && virtualSize < backed) backed = virtualSize;
        if (std::uint64_t{virtualAddress} + backed > 0xFFFFFFFFu) {
            error = "section " + SectionName(header.first(pe::kSectionNameSize)) +
                    " ends past the address space";
            return false;
        }
        sections_.push_back({virtualAddress, backed, rawPointer});
    }

    if (resourceRva == 0) return true;  // an image without resources: every look-up finds nothing
    // The resource tree may reach to the end of the section that holds its root.
    for (const Section& s : sections_) {
        // The comparison comes before the subtraction because the numbers are unsigned. With a
        // section at 0x5000 of size 0x2000 and file offset 0x1400, a root at 0x5100 gives start
        // 0x100, and resources_ covers 0x1F00 bytes from file offset 0x1500.
        if (resourceRva >= s.virtualAddress && resourceRva - s.virtualAddress < s.size) {
            const std::uint32_t start = resourceRva - s.virtualAddress;
            resources_ =
                std::span<const std::uint8_t>(bytes_).subspan(s.fileOffset + start, s.size - start);
            break;
        }
    }
    // Empty here means that no section holds the root. The declared size is checked but does not
    // shorten the span.
    if (resources_.empty() || resourceSize > resources_.size()) {
        error = "resource directory outside the file";
        resources_ = {};
        return false;
    }
    TreeCheck check;
    // With the root known as level 0, an entry that points back to offset 0 is found at the wrong
    // level and refused as a loop.
    check.levelOf[0] = 0;
    // A section part of 4096 bytes with eight-byte entries allows 512 entries in the whole tree.
    check.entryBudget = resources_.size() / pe::kResourceEntrySize;
    if (!CheckDirectory(0, 0, check, error)) {
        resources_ = {};
        return false;
    }
    return true;
}

// Checks one directory and, through recursion, what lies below it. Offsets in the tree count from
// the start of resources_, while the address in a data entry is an image address and goes through
// MapRva.
bool ResourceModule::CheckDirectory(std::uint32_t offset, int level, TreeCheck& check,
                                    std::string& error) const {
    ByteReader cursor(resources_, offset);
    if (!cursor.Fits(pe::kResourceDirectorySize)) {
        error = "a resource directory lies outside the resource section";
        return false;
    }
    cursor.Skip(pe::kResourceNamedCount);
    // The two counts may be read in either order, since their sum is the same.
    const std::uint64_t count = std::uint64_t{cursor.U16LE()} + cursor.U16LE();
    if (!cursor.Fits(count * pe::kResourceEntrySize)) {
        error = "the entries of a resource directory run past the end of the resource section";
        return false;
    }
    if (count > check.entryBudget) {
        error = "the resource directory holds more entries than its section has room for";
        return false;
    }
    // Taken off before the recursion, so the directories below draw on what is left.
    check.entryBudget -= count;

    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t name = cursor.U32LE();
        const std::uint32_t target = cursor.U32LE();
        // With the high bit set the rest is the offset of a counted string, which must lie inside
        // the section; otherwise the number is a plain id and needs no check.
        if (name & pe::kResourceHighBit) {
            ByteReader text(resources_, name & ~pe::kResourceHighBit);
            text.Skip(std::uint64_t{text.U16LE()} * pe::kResourceUnitSize);
            if (!text.ok()) {
                error = "a resource name lies outside the resource section";
                return false;
            }
        }
        const bool isDirectory = (target & pe::kResourceHighBit) != 0;
        const std::uint32_t targetOffset = target & ~pe::kResourceHighBit;
        if (level + 1 < pe::kResourceLevels) {
            if (!isDirectory) {
                error = "a resource type or name entry points to data instead of a directory";
                return false;
            }
            // A directory may be shared by several entries of the same level and is then walked
            // once. Seen again at another level it is refused, and since the level grows with each
            // call, the recursion stops at kResourceLevels.
            const auto [seen, added] = check.levelOf.try_emplace(targetOffset, level + 1);
            if (seen->second != level + 1) {
                error = "the resource directory loops back on itself";
                return false;
            }
            if (added && !CheckDirectory(targetOffset, level + 1, check, error)) return false;
            continue;
        }
        if (isDirectory) {
            error = "a resource language entry points to a directory instead of data";
            return false;
        }
        ByteReader data(resources_, targetOffset);
        const std::uint32_t rva = data.U32LE();
        const std::uint32_t size = data.U32LE();
        // Address and size have been read by now, so what must still fit is the rest of the entry,
        // from the code page on.
        if (!data.Fits(pe::kResourceDataEntrySize - pe::kResourceDataCodePage)) {
            error = "a resource data entry lies outside the resource section";
            return false;
        }
        // Only whether the data can be mapped matters here; the span itself is made again at
        // look-up.
        if (!MapRva(rva, size)) {
            error = "the data of a resource lies outside the file";
            return false;
        }
    }
    return true;
}

std::optional<std::span<const std::uint8_t>> ResourceModule::MapRva(std::uint32_t rva,
                                                                    std::uint32_t size) const {
    // Goes on to the next section when the range does not fit, and compares by subtraction so that
    // no sum can overflow. In a section at 0x5000 of size 0x200, address 0x51F0 with size 0x10
    // just fits; size 0x11 does not.
    for (const Section& s : sections_) {
        if (rva < s.virtualAddress) continue;
        const std::uint64_t start = rva - s.virtualAddress;
        if (start <= s.size && size <= s.size - start)
            return std::span<const std::uint8_t>(bytes_).subspan(s.fileOffset + start, size);
    }
    return std::nullopt;
}

// Resource names are counted UTF-16 strings; like the platform, compare ASCII letters without
// regard to case.
bool ResourceModule::NameEquals(std::uint32_t nameOffset, std::string_view name) const {
    ByteReader text(resources_, nameOffset);
    const std::uint16_t length = text.U16LE();
    // Compares a count of UTF-16 units with a count of bytes, which agree for ASCII names. Others
    // do not match anyway, since a unit of 0x80 or more is refused below.
    if (!text.Fits(std::uint64_t{length} * pe::kResourceUnitSize) || length != name.size())
        return false;
    for (char c : name) {
        const std::uint16_t unit = text.U16LE();
        if (unit >= 0x80 || AsciiUpper(unit) != AsciiUpper(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The target offset of the entry of `directory` that matches `key`.
std::optional<std::uint32_t> ResourceModule::FindEntry(std::uint32_t directory,
                                                       const EntryKey& key) const {
    // Scans the entries in order and takes the first match, so it does not depend on the entries
    // being sorted.
    ByteReader cursor(resources_, directory);
    cursor.Skip(pe::kResourceNamedCount);
    const std::uint32_t count = std::uint32_t{cursor.U16LE()} + cursor.U16LE();
    for (std::uint32_t i = 0; i < count && cursor.ok(); ++i) {
        const std::uint32_t name = cursor.U32LE();
        const std::uint32_t target = cursor.U32LE();
        if (!cursor.ok()) break;
        const bool named = (name & pe::kResourceHighBit) != 0;
        // Named and numbered entries are kept apart, so a string's offset is not mistaken for an
        // id.
        if (named != key.byName) continue;
        if (named ? NameEquals(name & ~pe::kResourceHighBit, key.name) : name == key.id)
            return target & ~pe::kResourceHighBit;
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> ResourceModule::Find(const EntryKey& type,
                                                                  std::uint32_t id) const {
    // Covers images without resources, where there is no root directory to read.
    if (resources_.empty()) return std::nullopt;
    const auto names = FindEntry(0, type);
    if (!names) return std::nullopt;
    const auto languages = FindEntry(*names, EntryKey{.name = {}, .id = id});
    if (!languages) return std::nullopt;
    // The first language listed.
    ByteReader cursor(resources_, *languages);
    cursor.Skip(pe::kResourceNamedCount);
    const std::uint32_t count = std::uint32_t{cursor.U16LE()} + cursor.U16LE();
    // The cursor stands at the first entry, so this skips its language id and leaves its target to
    // be read.
    cursor.Skip(pe::kResourceEntryTarget);
    const std::uint32_t dataEntry = cursor.U32LE();
    // In an empty directory the four bytes just read belong to something else, so the count
    // decides. The target needs no masking, as CheckDirectory refused a directory at this level.
    if (count == 0 || !cursor.ok()) return std::nullopt;
    ByteReader data(resources_, dataEntry);
    const std::uint32_t rva = data.U32LE();
    const std::uint32_t size = data.U32LE();
    if (!data.ok()) return std::nullopt;
    return MapRva(rva, size);
}

// Looks the type up by name, without regard to ASCII case, and loads the pages of the data at
// once, since the caller is about to read all of it.
std::optional<std::span<const std::uint8_t>> ResourceModule::LoadRawResource(
    std::string_view typeName, std::uint32_t id) const {
    const auto bytes = Find(EntryKey{.name = typeName, .id = 0, .byName = true}, id);
    if (bytes) Prefetch(*bytes);
    return bytes;
}

// The same for a numbered type; an empty name with byName left unset makes FindEntry compare ids.
std::optional<std::span<const std::uint8_t>> ResourceModule::LoadRawResource(
    std::uint32_t typeId, std::uint32_t id) const {
    const auto bytes = Find(EntryKey{.name = {}, .id = typeId}, id);
    if (bytes) Prefetch(*bytes);
    return bytes;
}

// Lets the kernel drop pages of a mapped file. The bytes stay readable: the next access fetches
// them from the file again.
void ResourceModule::ReleasePages(std::span<const std::uint8_t> bytes) const {
    if (mapping_ == nullptr || bytes.empty()) return;
    // Only the pages wholly inside: the neighbours may hold bytes still in use.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down: with 4096-byte pages, 0x12345 to 0x15010 releases
    // 0x13000 to 0x15000. A range within a single page leaves nothing to release.
    const auto start = (reinterpret_cast<std::uintptr_t>(bytes.data()) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size()) & ~(page - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

// Asks Find directly, so that a mere test does not pull the data into memory.
bool ResourceModule::HasResource(std::uint32_t typeId, std::uint32_t id) const {
    return Find(EntryKey{.name = {}, .id = typeId}, id).has_value();
}

namespace {

// A bitmap resource read by `read`, with the reason of a failure in `error`.
template <typename Read>
auto ReadBitmap(const std::optional<std::span<const std::uint8_t>>& dib, std::uint32_t id,
                std::string* error, Read read) -> decltype(read(*dib, *error)) {
    // `error` may be null, so `read` gets this local string instead. The dereferences in the
    // return type are never evaluated, and on success `error` is left untouched.
    std::string reason;
    if (!dib) {
        reason = "no bitmap " + std::to_string(id);
    } else if (auto image = read(*dib, reason)) {
        return image;
    } else {
        reason = "bitmap " + std::to_string(id) + ": " + reason;
    }
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

// Differs from LoadBitmapLayout just in the reader passed on: ParseDib here, ReadDibLayout there,
// over the same bytes and with the same error texts.
std::optional<DibImage> ResourceModule::LoadBitmap(std::uint32_t id, std::string* error) const {
    return ReadBitmap(LoadRawResource(pe::kResourceTypeBitmap, id), id, error, ParseDib);
}

std::optional<DibLayout> ResourceModule::LoadBitmapLayout(std::uint32_t id,
                                                          std::string* error) const {
    return ReadBitmap(LoadRawResource(pe::kResourceTypeBitmap, id), id, error, ReadDibLayout);
}

// bufferSize counts UTF-16 units and includes the terminating NUL, so a buffer below 2 has no room
// for text.
std::optional<std::string> ResourceModule::LoadString(std::uint32_t id,
                                                      std::size_t bufferSize) const {
    // Strings live in blocks of sixteen: block id / 16 + 1, entry id % 16, each entry a count
    // of UTF-16 units followed by the units.
    if (id > 0xFFFF || bufferSize < 2) return std::nullopt;
    // A block is a few hundred bytes: read where it lies, page by page.
    const auto block =
        Find(EntryKey{.name = {}, .id = pe::kResourceTypeString}, id / pe::kStringsPerBlock + 1);
    if (!block) return std::nullopt;
    ByteReader cursor(*block);
    // Strings have no index, so those before the wanted one are skipped by their counts. Id 102
    // lies in block 102 / 16 + 1 = 7 as entry 6, so six strings are skipped.
    for (std::uint32_t i = 0; i < id % pe::kStringsPerBlock; ++i)
        cursor.Skip(std::uint64_t{cursor.U16LE()} * pe::kResourceUnitSize);
    const std::uint16_t length = cursor.U16LE();
    if (!cursor.Fits(std::uint64_t{length} * pe::kResourceUnitSize)) return std::nullopt;

    // One unit is kept back for the NUL: a buffer of 10 keeps at most 9 units.
    const std::size_t keep = std::min<std::size_t>(length, bufferSize - 1);
    std::u16string units;
    units.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i) {
        const std::uint16_t unit = cursor.U16LE();
        // Stopping here leaves fewer units than `keep`, so the surrogate test below is passed
        // over.
        if (unit == 0) break;  // the caller's text ends at a NUL
        units.push_back(unit);
    }
    // A cut must not leave half a surrogate pair behind.
    if (units.size() == keep && keep < length && IsHighSurrogate(units.back()) &&
        IsLowSurrogate(cursor.U16LE()))
        units.pop_back();
    // An empty entry, or one that starts with a NUL, counts as no string at all, like an id that
    // is absent from its block.
    if (units.empty()) return std::nullopt;
    return Utf16ToUtf8(units);
}

}  // namespace pallow
