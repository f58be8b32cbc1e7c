#pragma once
// Resource ids that more than one layer uses: the program's sound effects, the puppets' phrases,
// the plug-in strings and the views of a location. Ids one unit alone reads stay with that unit.

#include <cstdint>

namespace pallow {

// Effect ids of the program's own WAVE resources; a location may replace any of them.
constexpr std::int16_t kSoundDeal = 9128;
constexpr std::int16_t kSoundCard = 9129;  // a card lands on the table
constexpr std::int16_t kSoundRefusal = 9131;
constexpr std::int16_t kSoundExit = 9133;
constexpr std::int16_t kSoundScoreDown = 9134;
constexpr std::int16_t kSoundScoreUp = 9135;
constexpr std::int16_t kSoundBubble = 9136;
constexpr std::int16_t kSoundPicturePasted = 9140;
constexpr std::int16_t kSoundPictureChanged = 9141;
constexpr std::int16_t kSoundGameWon = 9500;
constexpr std::int16_t kSoundGameLost = 9501;
constexpr std::int16_t kSoundPulse = 9666;

// Phrase ids of the puppets' vocabulary. A phrase's ten variants v = 0..9 are the WAVE
// resources 5000 + id + v and the strings 55000 + id + v of the speaking seat's plug-in.
using PuppetPhrase = std::int16_t;
constexpr PuppetPhrase kPhraseGreeting = -30;
constexpr PuppetPhrase kPhrasePartnerReproach = -20;
constexpr PuppetPhrase kPhrasePartnerPraise = -10;
constexpr PuppetPhrase kPhrasePleased = 0;
constexpr PuppetPhrase kPhraseRegret = 10;
constexpr PuppetPhrase kPhraseAnnoyed = 20;
constexpr PuppetPhrase kPhraseGloat = 30;
constexpr PuppetPhrase kPhraseGameWon = 40;
constexpr PuppetPhrase kPhraseGameLost = 50;
constexpr PuppetPhrase kPhraseExclaim = 60;
constexpr PuppetPhrase kPhraseBidBase = 100;  // + 10 * bid: 120, 130, 140
constexpr PuppetPhrase kPhrasePass = 790;
constexpr PuppetPhrase kPhraseAceOfTrumpPlayed = 1100;
constexpr PuppetPhrase kPhraseLowTrumpTaken = 1110;
constexpr PuppetPhrase kPhraseJackOfTrumpTaken = 1120;
constexpr PuppetPhrase kPhraseSmudgeBid = 1150;
constexpr PuppetPhrase kPhraseTrumpBase =
    1240;                                 // + 10 * suit index: clubs, diamonds, hearts, spades
constexpr PuppetPhrase kPhraseNone = -1;  // a gesture without speech

// Plug-in strings. LoadPlugInString adds kPlugInStringBase to the ids it is given; the others
// here are read as they stand.
constexpr std::uint32_t kPlugInStringBase = 50000;
constexpr std::uint32_t kPlugInShortNameString = 500;    // + kPlugInStringBase
constexpr std::uint32_t kPlugInDisplayNameString = 501;  // + kPlugInStringBase
constexpr std::uint32_t kLocationNameString = 50501;     // a location's display name
constexpr std::uint32_t kPlugInKindStringId = 50510;     // which kind of puppet a plug-in holds
constexpr std::uint32_t kFirstDescriptionString = 30000;

// The views of a location: its bitmaps kFirstView..kLastPossibleView.
constexpr std::int32_t kFirstView = 151;
constexpr std::int32_t kLastPossibleView = 250;

}  // namespace pallow
