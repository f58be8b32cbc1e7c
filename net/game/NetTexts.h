/*
 * Holds the fixed sentences and button captions of a network game as compile-time string views,
 * defined inline so that every source file including them shares one definition. Each text is
 * either complete as it stands or has a single placeholder to be filled before it is shown: %#s
 * for a player's name, plain %s in the direct-entry group. Many are variants of one event that
 * differ in the ending, which asks for a click or says what the table waits for. Nothing here
 * picks the variant; the calling code does, by constant.
 */
#pragma once
// The texts of the network game. "%#s" stands for a player's name (see NameText).

#include <string>
#include <string_view>

#include "common/MessageFormat.h"

namespace pallow {

namespace net_texts {

// Join requests.
inline constexpr std::string_view kJoinAttempt = "*** %#s just attempted to join the game. ***";
// This reason and the two after it have no placeholder, so they need no formatting step.
inline constexpr std::string_view kGameInProgress = "Game in Progress";
inline constexpr std::string_view kGameIsFull = "Game is Full";
inline constexpr std::string_view kInvalidPassword = "Invalid Password";

// The persona question before the first network game.
inline constexpr std::string_view kPersonaQuestion =
    "Before playing a network game of Zorrin's Pallow, would you like to customize your Network "
    "Persona?\nYour Network Persona determines how you appear to other network players.";
// kPersonaQuestion quotes neither of its two captions, so they can be reworded without touching
// the question.
inline constexpr std::string_view kCustomize = "Customize";
inline constexpr std::string_view kNope = "Nope!";

inline constexpr std::string_view kConfigurationChanged =
    "Player configuration changed. Click anywhere when ready.";

// Restart and the end of a game.
inline constexpr std::string_view kRestarted =
    "%#s has restarted the game. Click anywhere when ready.";
inline constexpr std::string_view kHostTerminated =
    "The game has been unexpectedly terminated. Are you still online?";
inline constexpr std::string_view kHostDisappeared = "The host has disappeared. This game is over.";
// Speaks to the removed player; the kRemoved texts with %#s speak of that player by name.
inline constexpr std::string_view kRemovedYou = "The host has removed you from the game.";

// Rules from the host.
inline constexpr std::string_view kRulesChanged =
    "The rules have been changed.  Would you like to see the new rules?";
inline constexpr std::string_view kSeeRules =
    "Would you like to see the rules for this game? (click Don't Ask to prevent this message in "
    "the future)";
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";
// kSeeRules quotes this caption word for word: change both together, or the question names a
// button that is not there.
inline constexpr std::string_view kDontAsk = "Don't Ask";

// Players joining.
inline constexpr std::string_view kJoinedClick =
    "%#s has joined the game. Click anywhere when ready.";
inline constexpr std::string_view kJoinedWaitJoin =
    "%#s has joined the game. Waiting for other players to join.";
inline constexpr std::string_view kJoinedWaitReady =
    "%#s has joined the game. Waiting for other players to be ready.";
// Says the same as kJoinedWaitJoin in shorter words, but is a constant of its own: rewording one
// leaves the other as it was.
inline constexpr std::string_view kJoinedWaitOthers =
    "%#s has joined the game. Waiting for others to join.";
// Repeats kWaitJoin and kClickWhenReady, joined by a space; a rewording of either has to be
// repeated here.
inline constexpr std::string_view kHostWaiting =
    "Waiting for other players to join. Click anywhere when ready.";
inline constexpr std::string_view kClickWhenReady = "Click anywhere when ready.";
inline constexpr std::string_view kWaitOthersClick =
    "Waiting for others to join. Click anywhere when ready.";

// Players leaving and being removed.
inline constexpr std::string_view kLeftClick = "%#s has left the game. Click anywhere when ready.";
inline constexpr std::string_view kLeftWaitJoin =
    "%#s has left the game. Waiting for other players to join.";
// The name falls inside the sentence, so it must be substituted and cannot simply be put in front:
// for Ann it reads "The game is over because Ann has left."
inline constexpr std::string_view kLeftGameOver =
    "The game is over because %#s has left. Click anywhere when ready.";
inline constexpr std::string_view kRemovedClick =
    "%#s has been removed from the game. Click anywhere when ready.";
inline constexpr std::string_view kRemovedWaitJoin =
    "%#s has been removed from the game. Waiting for other players to join.";
inline constexpr std::string_view kRemovedWaitReady =
    "%#s has been removed from the game. Waiting for other players to be ready.";
// Ends with "Click when ready.", without "anywhere", so a search for kClickWhenReady's wording
// misses it.
inline constexpr std::string_view kRemovedStartOver =
    "%#s has been removed from the game. The game will start over. Click when ready.";

// The host's seating changes.
inline constexpr std::string_view kSeatingChanged = "%#s changed the player configuartion.";
// Announces a restart, which kSeatingClick does not; swapping the two would tell players the wrong
// outcome.
inline constexpr std::string_view kSeatingRestart =
    "%#s changed the player configuration, the game will restart. Click anywhere when ready.";
inline constexpr std::string_view kSeatingClick =
    "%#s changed the player configuration. Click anywhere when ready.";

// Readiness.
inline constexpr std::string_view kDealingYourBid = "Dealing cards, your bid.";
// Names the first bidder, while kDealingYourBid addresses the player directly and takes no name.
inline constexpr std::string_view kDealingBidsFirst = "Dealing cards, %#s bids first.";
inline constexpr std::string_view kWaitJoin = "Waiting for other players to join.";
inline constexpr std::string_view kWaitReady = "Waiting for other players to be ready.";
inline constexpr std::string_view kReadyClick = "%#s is ready. Click anywhere when ready.";
inline constexpr std::string_view kReadyWaitJoin =
    "%#s is ready. Waiting for other players to join.";
inline constexpr std::string_view kReadyWaitReady =
    "%#s is ready. Waiting for other players to be ready.";

// The direct entry (ours: the lobby's sign-on stands in for it in the original).
inline constexpr std::string_view kHostFailed = "The game could not be hosted on port %s.";
// Plain %s as in kHostFailed, because what fills it is not a player's name.
inline constexpr std::string_view kJoinFailed = "Could not connect to %s.";
inline constexpr std::string_view kJoinLost =
    "The connection to the host was lost before it let you join.";
// Stands for silence from the host, where kJoinLost stands for a broken connection.
inline constexpr std::string_view kJoinNoAnswer = "The host did not answer the request to join.";
inline constexpr std::string_view kJoining = "Asking the host to join the game...";

}  // namespace net_texts
}  // namespace pallow
