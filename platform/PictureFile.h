#pragma once
// Picture files: JPEG (through libjpeg) and Windows BMP files, decoded within size limits into
// 24-bit pictures, and the baseline colour JPEG a picture is sent to other players as.
//
// A decoded picture is a DibImage of 24 bits per pixel: `pixels` only (0x00RRGGBB, rows
// top-down), no palette and no indices. Every JPEG warning (such as a file cut short inside its
// scan data) fails the decode as an error does, so a damaged file is never shown half-grey.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DibImage.h"

namespace pallow {

constexpr std::size_t kPictureFileMaxSize = 16u << 20;  // larger files are refused unread
// Widths and heights above kDibMaxDimension are refused, and so is a picture of more pixels
// than this (whatever its shape).
constexpr std::uint64_t kPictureMaxPixels = std::uint64_t{4096} * 4096;
// A progressive JPEG of more scans than this is refused (each scan costs a pass over the image).
constexpr int kJpegMaxScans = 256;
// The quality the player's picture is encoded at.
constexpr int kPictureJpegQuality = 90;

std::optional<DibImage> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& error);
// The same for a picture that may be at most maxWidth x maxHeight: a larger one is refused by its
// header, before its pixels are decoded.
std::optional<DibImage> DecodeJpegWithin(std::span<const std::uint8_t> bytes, int maxWidth,
                                         int maxHeight, std::string& error);
// A BMP file: BITMAPFILEHEADER ("BM", the pixel offset) and a device-independent bitmap of any
// depth ParseDib reads.
std::optional<DibImage> DecodeBmpFile(std::span<const std::uint8_t> bytes, std::string& error);

enum class PictureFileKind { Jpeg, Bmp, Other };
// By the extension of the file name (its last component): the text from the last "." on, in
// any case: ".jpg" and ".jpeg" are JPEG, ".bmp" BMP.
PictureFileKind PictureFileKindOf(std::string_view fileName);

enum class PictureFileResult {
    Decoded,
    Missing,      // no such file
    NotAPicture,  // neither a JPEG nor a BMP name
    Failed,       // unreadable, too large or not decodable; `error` says why
};
// Reads and decodes the picture file at `path` by its kind.
PictureFileResult ReadPictureFile(const std::string& path, DibImage& picture, std::string& error);

// The baseline colour JPEG of a picture's pixels (any DibImage with pixels) at the quality
// 1..100; nothing, with the reason, when it has no pixels or the encoder fails.
std::optional<std::vector<std::uint8_t>> EncodeJpeg(const DibImage& picture, int quality,
                                                    std::string& error);

}  // namespace pallow
