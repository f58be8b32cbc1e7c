#pragma once
// The few offsets and sizes of the Windows PE image and DIB layouts that the resource reader
// needs. All fields are little-endian; offsets are from the start of their structure.

#include <cstddef>
#include <cstdint>

namespace pallow::pe {

// DOS header.
constexpr std::uint16_t kDosSignature = 0x5A4D;  // "MZ"
constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kDosNewHeaderOffset = 0x3C;  // e_lfanew: file offset of the PE signature

// PE signature, then the COFF file header.
constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::size_t kPeSignatureSize = 4;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kCoffSectionCount = 2;
constexpr std::size_t kCoffOptionalHeaderSize = 16;

// Optional header (PE32 and PE32+ differ in where the data directories start).
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kPe32RvaCountOffset = 92;
constexpr std::size_t kPe32PlusRvaCountOffset = 108;
constexpr std::size_t kDataDirectoryCountSize = 4;  // the count the data directories follow
constexpr std::size_t kDataDirectorySize = 8;       // RVA, size
constexpr std::uint32_t kResourceDataDirectory = 2;

// Section table entries.
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSectionNameSize = 8;  // at the start, NUL-padded
constexpr std::size_t kSectionVirtualSize = 8;
constexpr std::size_t kSectionVirtualAddress = 12;
constexpr std::size_t kSectionRawSize = 16;
constexpr std::size_t kSectionRawPointer = 20;
constexpr std::uint16_t kMaxSections = 96;  // the Windows loader's own limit

// Resource directory tree: type, name and language levels, then a data entry.
constexpr std::size_t kResourceDirectorySize = 16;
constexpr std::size_t kResourceNamedCount = 12;
constexpr std::size_t kResourceIdCount = 14;
constexpr std::size_t kResourceEntrySize = 8;  // name or id, offset of subdirectory or data
constexpr std::size_t kResourceEntryTarget = 4;
constexpr std::uint32_t kResourceHighBit = 0x80000000u;  // name is a string / offset is a directory
constexpr std::size_t kResourceDataEntrySize = 16;       // data RVA, size, code page, reserved
constexpr std::size_t kResourceDataCodePage = 8;
// Names and strings are counted in UTF-16 units.
constexpr std::size_t kResourceUnitSize = 2;
constexpr int kResourceLevels = 3;

// Standard resource types.
constexpr std::uint32_t kResourceTypeBitmap = 2;
constexpr std::uint32_t kResourceTypeString = 6;
constexpr std::uint32_t kStringsPerBlock = 16;

// A BMP file: this header, then the device-independent bitmap.
constexpr std::size_t kBitmapFileHeaderSize = 14;
constexpr std::size_t kBitmapFilePixelOffset = 10;

// Device-independent bitmap (the BITMAP resource is one without the file header).
constexpr std::size_t kBitmapInfoHeaderSize = 40;
constexpr std::size_t kBitmapWidth = 4;
constexpr std::size_t kBitmapHeight = 8;
constexpr std::size_t kBitmapBitCount = 14;
constexpr std::size_t kBitmapCompression = 16;
constexpr std::size_t kBitmapColoursUsed = 32;
constexpr std::size_t kBitmapMasks = 40;  // red, green, blue masks in V4/V5 headers
constexpr std::size_t kBitmapMasksSize = 12;
constexpr std::size_t kBitmapColourSize = 4;  // blue, green, red, reserved
constexpr std::uint32_t kBitmapRgb = 0;
constexpr std::uint32_t kBitmapRle8 = 1;
constexpr std::uint32_t kBitmapRle4 = 2;
constexpr std::uint32_t kBitmapBitfields = 3;
constexpr std::uint32_t kBitmapJpeg = 4;
constexpr std::uint32_t kBitmapPng = 5;

}  // namespace pallow::pe
