#pragma once
// The program's version: string 52000 of its own resources holds four hexadecimal numbers,
// "major,minor,third,build" ("0x01,0x00,0x80,0x00"), packed into one number and shown as text.

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/StringSource.h"

namespace pallow {

constexpr std::uint32_t kVersionStringId = 52000;

// Major in bits 0..7, minor in 8..15, the third number in 16..23, build in 24..31 (the low byte
// of each number). 0 unless the text is exactly four hexadecimal numbers (each with an optional
// "0x", at most 32 bits, blanks allowed around it) separated by commas.
std::uint32_t ParseVersionNumber(std::string_view text);

// The packed version of the string table's version string; 0 when it is missing or malformed.
std::uint32_t GetVersionNumber(const StringSource& strings);
// The same from the program's own resources.
std::uint32_t GetVersionNumber();

// "major.minor", or "major.minorcbuild" when a build number is set ("1.0", "2.1c7"); the third
// number is never shown.
std::string FormatVersionText(std::uint32_t version);
std::string GetVersionText(const StringSource& strings);
std::string GetVersionText();

}  // namespace pallow
