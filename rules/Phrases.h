#pragma once
// Phrase lists of the program's string table and string lookups in plug-in modules.
//
// A phrase list is one string-table entry of tokens "number^text" separated by "~", for example
// "1^two~2^three~3^four~4^smudge". Longer lists go on in the next ids: tokens 1..20 stand in
// entry id, 21..40 in id + 1, 41..60 in id + 2, 61..79 in id + 3 and 80..100 in id + 4.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/ResourceIds.h"
#include "rules/StringSource.h"

namespace pallow {

// The buffer a phrase-list entry is loaded into.
inline constexpr std::size_t kPhraseEntryBufferSize = 9999;
// The text a phrase caller keeps, unless it gives its own bound.
inline constexpr std::size_t kPhraseLength = 255;

// Plug-in strings: id + kPlugInStringBase of the module, into a 255-character buffer.
inline constexpr std::size_t kPlugInStringBufferSize = 255;

// The kinds of puppet the plug-in string kPlugInKindStringId names.
inline constexpr int kPlugInKindFemale = 1;
inline constexpr int kPlugInKindMale = 2;
inline constexpr int kPlugInKindOther = 3;
inline constexpr int kPlugInKindPrivate = 4;

// The entry of the list at `id` that holds token n.
std::uint32_t PhraseEntryId(std::uint32_t id, int n);

// Copies the text of token n of the phrase list at `id` of ProgramStrings() into `destination`,
// cut to `maxLength` bytes (never inside a UTF-8 character). A missing entry empties the
// destination; a list without token n leaves it as it was. A token without a caret never matches.
void LoadPhrase(std::string& destination, std::uint32_t id, int n,
                std::size_t maxLength = kPhraseLength);

// The string id + 50000 of a plug-in module (at most 254 bytes), or the empty string when the
// module is null or has none; returns its length.
int LoadPlugInString(const StringSource* module, std::uint32_t id, std::string& destination);

// The kind named by the module's string `resourceId`, whatever its case: "female", "male" or
// "private"; any other text or a missing string is kPlugInKindOther.
int PlugInStringKind(const StringSource* module, std::uint32_t resourceId);

}  // namespace pallow
