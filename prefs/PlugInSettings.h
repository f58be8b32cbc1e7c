#pragma once
// The plug-in choices the table start-up reads from the registry, with the built-in defaults a
// first start gets, and the "Show custom puppets" preference.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/ResourceIds.h"

namespace pallow {

// Plug-in file names are kept in fields of this many characters, terminator included.
constexpr std::size_t kPlugInFileNameSize = 100;

// Value names of the program key: the puppet files of seats 2, 3 and 4 (index = seat - 2), the
// location file and its chosen view; of the puppet key: the player's own network puppet.
inline constexpr std::array<std::string_view, 3> kSeatPuppetValueNames = {"400", "401", "402"};
inline constexpr std::string_view kLocationFileValueName = "399";
inline constexpr std::string_view kChosenViewValueName = "403";
inline constexpr std::string_view kPersonaPuppetValueName = "20004";
inline constexpr std::string_view kShowCustomPuppetsValueName = "20017";

// The built-in defaults: our own puppets of seats 2, 3 and 4 (index = seat - 2; the seat-4 one
// is also the default network puppet), our own location and its first view.
inline constexpr std::array<std::string_view, 3> kDefaultSeatPuppetFiles = {
    "plaGranny_Mabel.dll", "plaSkipper_Barnaby.dll", "plaJuno_Bell.dll"};
inline constexpr std::string_view kDefaultPersonaPuppetFile = kDefaultSeatPuppetFiles[2];
inline constexpr std::string_view kDefaultLocationFile = "locOak_Parlour.dll";
constexpr std::int32_t kDefaultChosenView = kFirstView;

// "Show custom puppets": other players' own pictures are drawn on their puppets.
extern std::uint8_t gShowCustomPuppets;

// Puts the global above back to its first-start value (tests call this).
void ResetPlugInSettings();

}  // namespace pallow
