#pragma once
// The location's resource script as data: its string table (names, captions, description and
// the layout rectangles) read back by the generator, and the generated part written out.

#include <map>
#include <optional>
#include <string>

namespace pallow::locgen {

// A layout rectangle; right and bottom exclusive. Offsets use only left and top.
struct LocRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

bool Intersects(const LocRect& a, const LocRect& b);
bool Contains(const LocRect& outer, const LocRect& inner);

// "top,left,bottom,right" as the program reads it: four decimal fields, each with optional
// leading blanks and a sign; anything else gives nothing.
std::optional<LocRect> ParseLocationRect(const std::string& text);
std::string FormatLocationRect(const LocRect& r);

// The entries of every STRINGTABLE block of a resource script. Throws std::runtime_error on a
// syntax error or an id given twice.
std::map<int, std::string> ReadStringTable(const std::string& path);

// The text of a script file, as read.
std::string ReadScriptText(const std::string& path);

// One STRINGTABLE block as script text; the header comment goes first.
std::string StringTableText(const std::map<int, std::string>& entries, const std::string& comment);

}  // namespace pallow::locgen
