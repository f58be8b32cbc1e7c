#pragma once
// The files of the player's last five pictures and the one in use, as the preferences keep them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pallow {

constexpr std::size_t kPictureSlotCount = 5;
// Bytes of one slot's file name.
constexpr std::size_t kPictureSlotFileMax = 1023;

// The picture file of each slot, newest first; empty for an empty slot or a pasted picture.
extern std::array<std::string, kPictureSlotCount> gPictureSlotFiles;
// The slot that holds the picture in use, 0..4, or -1 when none.
extern std::int16_t gSelectedPictureSlot;

// Puts the globals above back to their start values (tests call this).
void ResetPictureSlotFiles();

}  // namespace pallow
