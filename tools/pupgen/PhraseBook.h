#pragma once
// The phrases a puppet says: every phrase id the table asks for, with its ten variants, read
// from the puppet's Phrases.txt. Variant v of phrase p is the voice clip 5000 + p + v and the
// string 55000 + p + v of the plug-in.

#include <array>
#include <map>
#include <string>

namespace pallow::pupgen {

constexpr int kVariants = 10;
constexpr std::size_t kMaxPhraseLength = 64;  // fits a speech bubble in two or three lines

struct PhraseId {
    int id;
    const char* meaning;
};

// Every phrase id the program says, in the order of the file.
const std::array<PhraseId, 22>& KnownPhrases();

using PhraseBook = std::map<int, std::array<std::string, kVariants>>;

// The file holds a header line "[id]" (optionally followed by words) before each phrase's ten
// lines of text; blank lines and lines starting with "#" are skipped. Throws std::runtime_error
// naming the file and line on an unknown or repeated id, a phrase without exactly ten variants,
// a missing phrase, or a text that is empty, too long or holds characters the resource script
// or the voice can't take.
PhraseBook ReadPhraseBook(const std::string& path);

inline int VoiceClipId(int phrase, int variant) { return 5000 + phrase + variant; }
inline int PhraseStringId(int phrase, int variant) { return 55000 + phrase + variant; }

}  // namespace pallow::pupgen
