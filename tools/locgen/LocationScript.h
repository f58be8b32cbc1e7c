#pragma once
// The location's resource script as data: its string table (names, captions, description and
// the layout rectangles) read back by the generator, and the generated part written out.

#include <map>
#include <string>

// Layout rectangles ("top,left,bottom,right") are read and written with the program's own
// functions; offsets use only left and top.
#include "common/LocationRect.h"

namespace pallow::locgen {

// The entries of every STRINGTABLE block of a resource script. Throws std::runtime_error on a
// syntax error or an id given twice.
std::map<int, std::string> ReadStringTable(const std::string& path);

// The text of a script file, as read.
std::string ReadScriptText(const std::string& path);

// One STRINGTABLE block as script text; the header comment goes first.
std::string StringTableText(const std::map<int, std::string>& entries, const std::string& comment);

}  // namespace pallow::locgen
