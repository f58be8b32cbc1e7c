#pragma once
// Where the rules layer gets the strings it needs (phrase lists, plug-in strings) without knowing
// about resource files: the program's resource module implements this.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pallow {

class StringSource {
  public:
    virtual ~StringSource() = default;
    // The string resource `id` as UTF-8, or nothing when there is none. Like the platform's string
    // loader, a buffer of `bufferSize` characters keeps at most bufferSize - 1 of them.
    virtual std::optional<std::string> LoadString(std::uint32_t id,
                                                  std::size_t bufferSize) const = 0;
};

// The program's own string table (set at start-up; tests set their own).
void SetProgramStrings(const StringSource* strings);
const StringSource* ProgramStrings();

}  // namespace pallow
