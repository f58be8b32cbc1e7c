/*
 * Answers the engine's calls for a table that is not drawn: commands return without effect and
 * queries return constants. The constants are chosen so that nothing appears to be in progress,
 * which lets steps that wait for a form go on at once. No call is remembered, so a query gives the
 * same answer before and after the command that would normally change it.
 */
#include "engine/NullForms.h"

namespace pallow {

// False reports the click as unused, so it stays available to the caller's other input handling.
bool NullGameHelpers::HandleClick(const TableInput&) { return false; }
// This and IsBusy below have to agree: finished and not busy, even directly after one of the Start
// calls, because those start nothing that could run.
bool NullGameHelpers::IsFinished() { return true; }
bool NullGameHelpers::IsBusy() { return false; }
void NullGameHelpers::StopSequence() {}
void NullGameHelpers::StartDealReveal(const Hand&, bool) {}
void NullGameHelpers::StartScoreChange(const ScoreArray&, const ScoreArray&) {}
void NullGameHelpers::StartSpeech(Seat, std::int16_t, std::uint8_t) {}
void NullGameHelpers::StartGestureSpeech(Seat, std::int16_t, std::uint8_t) {}
void NullGameHelpers::StartGameOver(bool, Seat) {}
void NullGameHelpers::ShowStatus(const std::string&) {}
void NullGameHelpers::PlaySoundEffect(std::int16_t) {}
void NullGameHelpers::PlayMainChannelSound(std::int16_t) {}
void NullGameHelpers::ShowPreviousTrick(const Trick&) {}
void NullGameHelpers::RestoreSeatPuppets(bool) {}

void NullLocation::ShowStatusText(const std::string&) {}
void NullLocation::EraseStatusText() {}
void NullLocation::ForgetStatusText() {}
void NullLocation::PlayLocationSound(int) {}
void NullLocation::ShowAmbientFrame(int) {}
Rect NullLocation::GetAmbientRect() { return {}; }
// The slot is not checked, so a number outside the hand gets the same empty rectangle as a real
// one.
Rect NullLocation::GetOwnCardRect(int) { return {}; }
void NullLocation::ShowOwnCard(Card, int) {}
void NullLocation::RemoveOwnCard(int) {}
void NullLocation::SetOwnCardsShown(bool) {}
void NullLocation::HighlightOwnCard(int) {}
void NullLocation::UnhighlightOwnCard(int) {}
void NullLocation::ShowTrickCard(Seat, Card) {}
void NullLocation::ClearTrickSlots() {}
void NullLocation::ShowTrickPiles() {}
void NullLocation::EraseTrickPiles() {}
void NullLocation::ComposeTable() {}

// Stays false even after ShowBidPanel, so code that shows the panel whenever it is missing will
// ask for it again on its next pass.
bool NullMorwickLocation::IsBidPanelShown() { return false; }
void NullMorwickLocation::ShowBidPanel() {}
void NullMorwickLocation::HideBidPanel() {}
Rect NullMorwickLocation::GetBidPanelRect() { return {}; }
Rect NullMorwickLocation::GetBidButtonRect(int) { return {}; }
void NullMorwickLocation::HighlightBidButton(int) {}
void NullMorwickLocation::UnhighlightBidButton() {}
void NullMorwickLocation::ShowTrumpPanel() {}
void NullMorwickLocation::HideTrumpPanel() {}
Rect NullMorwickLocation::GetTrumpPanelRect() { return {}; }
Rect NullMorwickLocation::GetSuitButtonRect(int) { return {}; }
void NullMorwickLocation::ForgetBidAndTrumpPanels() {}
void NullMorwickLocation::ForgetScorePanel() {}
void NullMorwickLocation::RefreshContractPanel() {}
void NullMorwickLocation::SetShowContractPoints(bool) {}
void NullMorwickLocation::UpdateScorePanel(const ScoreArray&, bool) {}
void NullMorwickLocation::HideScorePanel() {}

std::string NullPlayers::SeatName(Seat, int) { return {}; }
// An expression given to SetExpression is dropped; the seat reads as having none afterwards.
std::uint8_t NullPlayers::ExpressionOf(Seat) { return kExpressionNone; }
void NullPlayers::SetExpression(Seat, std::uint8_t) {}
void NullPlayers::ScheduleBlink(Seat) {}
void NullPlayers::ReactToCard(Seat, const Trick&) {}
void NullPlayers::ReactToTrick(Seat) {}

void NullStatistics::RefreshScorePad() {}
void NullStatistics::SetPlayerScore(Seat, std::int16_t) {}
void NullStatistics::SetTeamScore(int, std::int16_t) {}
void NullStatistics::SetGamePoints(Seat, std::int16_t) {}
void NullStatistics::SetHighBidder(Seat) {}
void NullStatistics::SetHighBid(BidValue) {}
void NullStatistics::SetPointsOfBidder(int, int) {}
void NullStatistics::SetHighPoint(int, bool) {}
void NullStatistics::SetLowPoint(int, bool) {}
void NullStatistics::SetJackPoint(int, bool) {}
void NullStatistics::SetGamePoint(int, bool) {}
void NullStatistics::SetSmudgePoint(int, bool) {}
void NullStatistics::SetShowPointsTaken(bool) {}
bool NullStatistics::GetShowPointsTaken() { return true; }
void NullStatistics::SetShowGamePointsTaken(bool) {}
void NullStatistics::AddTeamScoreLine(std::int16_t, std::int16_t) {}
void NullStatistics::AddPlayerScoreLine(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void NullStatistics::AddHandSeparator() {}
void NullStatistics::AddGameSeparator() {}
void NullStatistics::AddModeChangeSeparator() {}
void NullStatistics::ClearHistory() {}
// Stays true however many lines and separators were added, so a caller that branches on it takes
// the path for an unused pad.
bool NullStatistics::IsHistoryEmpty() { return true; }

// Returns at once and drops the text, so an unattended run does not stop to wait for someone to
// close a box.
void NullMessageBoxes::ShowMessage(const std::string&) {}

}  // namespace pallow
