/*
 * Holds the three seats' lists, selections and choices as plain data, in a solo, host or guest
 * form. FormShow fills them from a snapshot of the table, the change handlers edit them, and OK
 * reads the selections into choices_, validates them and applies them. Network events bring a
 * newer snapshot, which rebuilds the lists at once or waits in pending_ while a list is open or OK
 * is checking. controls_, choices_ and previousEntry_ share the seat index 0..2, and most steps
 * expect input_ to be set first.
 */
#include "prefs/dialogs/SeatingModel.h"

#include <algorithm>

#include "common/TextCodec.h"
#include "rules/GameState.h"
#include "table/puppets/PuppetFiles.h"

namespace pallow {

namespace {

constexpr int kSeatCount = 3;

// Dialog seats 0..2 are table seats 2..4, so arrays indexed by Seat need five elements, the number
// Apply copies.
Seat SeatOf(int i) { return static_cast<Seat>(i + 2); }

// Names in the player records are Windows-1252 while the lists hold UTF-8; ComputerInfo converts
// the other way.
std::string ShownName(const NetPlayerInfo& info) {
    return Windows1252ToUtf8(NetPlayerText(info.name));
}

SeatEntry PlainEntry(SeatEntryKind kind, std::string_view text) {
    SeatEntry entry;
    entry.kind = kind;
    entry.text = text;
    return entry;
}

}  // namespace

// Skills 1..4 become items 0..3. An unset 0 shows as item 0, like 1, and anything above 4 as item
// 3.
int SkillIndexOf(std::uint8_t skill) { return skill == 0 ? 0 : std::min<int>(skill, 4) - 1; }

// Not a full inverse of SkillIndexOf: a stored 0 shows as item 0 and comes back as 1.
std::uint8_t SkillOfIndex(int index) {
    return static_cast<std::uint8_t>(std::clamp(index, 0, 3) + 1);
}

// Anything but 1 and 2 shows as the last item, an unset 0 included.
int StyleIndexOf(std::uint8_t style) { return style == 1 ? 0 : style == 2 ? 1 : 2; }

// An index outside 0..2 gives 2, the style of the middle item.
std::uint8_t StyleOfIndex(int index) { return index == 0 ? 1 : index == 2 ? 3 : 2; }

std::string LocationTextOfFile(std::string_view file) {
    // "loc" before and ".dll" after: what remains of a name too short for both is nothing.
    if (file.size() <= 7) return {};
    // For "locBeach.dll", 12 characters, this takes 12 - 7 = 5 from position 3: "Beach". The
    // characters cut off are not compared with "loc" or ".dll".
    return std::string(file.substr(3, file.size() - 7));
}

std::size_t SeatingModel::Checked(int i) { return static_cast<std::size_t>(std::clamp(i, 0, 2)); }

// --- Showing ------------------------------------------------------------------------------------

void SeatingModel::FormShow(const SeatingInput& input) {
    // The snapshot comes first because all the builders below read input_. Dropping pending_ keeps
    // a rebuild left from an earlier showing from replacing this one.
    input_ = input;
    pending_.reset();
    listOpen_ = false;
    held_ = false;
    BuildLocationList();
    switch (input_.form) {
        case SeatingForm::Solo:
            ShowSolo();
            break;
        case SeatingForm::Host:
            ShowHost();
            break;
        case SeatingForm::Guest:
            ShowGuest();
            break;
    }
    for (int i = 0; i < kSeatCount; ++i) {
        SeatControls& seat = controls_[static_cast<std::size_t>(i)];
        // Starting from the shown entry means that choosing the same entry again plays no
        // greeting.
        previousEntry_[static_cast<std::size_t>(i)] = seat.selected;
        const bool enabled = input_.form != SeatingForm::Guest;
        seat.namesEnabled = enabled;
        if (!enabled) seat.skillStyleEnabled = false;
        if (input_.form == SeatingForm::Host) ApplyChoice(i);
    }
}

void SeatingModel::BuildLocationList() {
    // The list is made afresh at every showing, so no entry is ever there twice.
    locations_ = input_.locations;
    // Stays -1 when the table's location is not among those listed; Apply then installs no
    // location.
    locationSelected_ = -1;
    for (int i = 0; i < static_cast<int>(locations_.size()); ++i) {
        if (SameTextIgnoringCase(locations_[static_cast<std::size_t>(i)].file,
                                 input_.locationFile)) {
            locationSelected_ = i;
            break;
        }
    }
}

// -1 is accepted as no selection; any other index outside the list leaves the selection as it was.
void SeatingModel::LocationChange(int index) {
    if (index >= -1 && index < static_cast<int>(locations_.size())) locationSelected_ = index;
}

void SeatingModel::ShowSkillStyle(int i, std::uint8_t skill, std::uint8_t style) {
    SeatControls& seat = controls_[static_cast<std::size_t>(i)];
    seat.lists = SkillStyleLists::Full;
    seat.skillIndex = SkillIndexOf(skill);
    seat.styleIndex = StyleIndexOf(style);
}

// Solo lists hold plug-ins alone, so entry 0 is a real puppet here, whereas in the host's lists it
// means nobody. Code that handles both forms must keep the two meanings apart.
void SeatingModel::ShowSolo() {
    for (int i = 0; i < kSeatCount; ++i) {
        SeatControls& seat = controls_[static_cast<std::size_t>(i)];
        SeatChoice& choice = choices_[static_cast<std::size_t>(i)];
        const SeatOccupant& occupant = input_.seats[static_cast<std::size_t>(i)];
        choice = SeatChoice{};
        seat = SeatControls{};
        for (const InstalledPuppet& puppet : input_.puppets) {
            SeatEntry entry = PlainEntry(SeatEntryKind::PlugIn, puppet.displayName);
            entry.file = puppet.file;
            seat.entries.push_back(std::move(entry));
        }
        // The seat's puppet by its file; by its display name only when no file matches.
        for (int e = 0; e < static_cast<int>(seat.entries.size()) && seat.selected < 0; ++e)
            if (SameTextIgnoringCase(seat.entries[static_cast<std::size_t>(e)].file,
                                     occupant.puppetFile))
                seat.selected = e;
        // Entered only while nothing is selected. An empty name is skipped, since it would match
        // any entry that has an empty text.
        for (int e = 0; e < static_cast<int>(seat.entries.size()) && seat.selected < 0; ++e)
            if (!occupant.puppetName.empty() &&
                SameTextIgnoringCase(seat.entries[static_cast<std::size_t>(e)].text,
                                     occupant.puppetName))
                seat.selected = e;
        const Seat s = SeatOf(i);
        // Without a target both values are 0, which shows the first skill and the last style.
        ShowSkillStyle(i, target_.skills ? target_.skills[s] : 0,
                       target_.styles ? target_.styles[s] : 0);
    }
}

// The pointer leads into input_.humans and is good only until input_ is replaced, so ReadChoices
// copies the record at once.
const NetPlayerInfo* SeatingModel::HumanById(std::int32_t id) const {
    for (const NetPlayerInfo& human : input_.humans)
        if (human.id == id) return &human;
    return nullptr;
}

// Lays out nobody, a separator, the humans, a second separator if there are humans, then the
// plug-ins. It also starts the seat's choice afresh from the snapshot, but leaves the selection to
// the caller.
void SeatingModel::BuildHostList(int i) {
    SeatControls& seat = controls_[static_cast<std::size_t>(i)];
    SeatChoice& choice = choices_[static_cast<std::size_t>(i)];
    const SeatOccupant& occupant = input_.seats[static_cast<std::size_t>(i)];
    seat.entries.clear();
    seat.entries.push_back(PlainEntry(SeatEntryKind::None, kNoPlayerEntry));
    seat.entries.push_back(PlainEntry(SeatEntryKind::Separator, kSeparatorEntry));
    for (const NetPlayerInfo& human : input_.humans) {
        SeatEntry entry = PlainEntry(SeatEntryKind::Human, ShownName(human));
        entry.playerId = human.id;
        seat.entries.push_back(std::move(entry));
    }
    if (!input_.humans.empty())
        seat.entries.push_back(PlainEntry(SeatEntryKind::Separator, kSeparatorEntry));
    for (const InstalledPuppet& puppet : input_.puppets) {
        SeatEntry entry = PlainEntry(SeatEntryKind::PlugIn, puppet.displayName);
        entry.file = puppet.file;
        seat.entries.push_back(std::move(entry));
    }
    // With two humans they are entries 2 and 3, the separator is 4 and the first plug-in is 3 + 2
    // = 5; with none it is 2. One value serves all seats because their lists are built alike.
    firstComputerEntry_ = input_.humans.empty() ? 2 : 3 + static_cast<int>(input_.humans.size());

    choice = SeatChoice{};
    choice.kind = occupant.kind;
    choice.oldInfo = occupant.info;
    choice.tableIndex = static_cast<std::int16_t>(occupant.tableIndex);
    switch (occupant.kind) {
        case kSeatNobody:
            choice.initialEntry = 0;
            break;
        case kSeatComputer:
            choice.puppetFile = occupant.puppetFile;
            // Starting at the plug-ins passes over entries that carry no file. If the puppet is
            // not installed here, initialEntry keeps its default.
            for (int e = firstComputerEntry_; e < static_cast<int>(seat.entries.size()); ++e)
                if (SameTextIgnoringCase(seat.entries[static_cast<std::size_t>(e)].file,
                                         occupant.puppetFile)) {
                    choice.initialEntry = static_cast<std::int16_t>(e);
                    break;
                }
            break;
        case kSeatHuman:
            choice.puppetFile = occupant.puppetFile;
            // Matched by id and not by name, so two players with the same name stay apart.
            for (int e = 2; e < firstComputerEntry_; ++e)
                if (seat.entries[static_cast<std::size_t>(e)].kind == SeatEntryKind::Human &&
                    seat.entries[static_cast<std::size_t>(e)].playerId == occupant.info.id) {
                    choice.initialEntry = static_cast<std::int16_t>(e);
                    break;
                }
            break;
    }
}

void SeatingModel::ShowHost() {
    for (int i = 0; i < kSeatCount; ++i) {
        const Seat s = SeatOf(i);
        const SeatOccupant& occupant = input_.seats[static_cast<std::size_t>(i)];
        // A computer seated here shows its own skill and style, so OK without a change is no
        // change; any other seat offers the stored ones.
        const bool computer = occupant.kind == kSeatComputer;
        // The kept skill and style must be set before ApplyChoice, which shows them when the
        // seat's entry is a plug-in.
        keptSkill_[static_cast<std::size_t>(i)] = computer         ? occupant.info.skill
                                                  : target_.skills ? target_.skills[s]
                                                                   : 0;
        keptStyle_[static_cast<std::size_t>(i)] = computer         ? occupant.info.style
                                                  : target_.styles ? target_.styles[s]
                                                                   : 0;
        controls_[static_cast<std::size_t>(i)] = SeatControls{};
        BuildHostList(i);
        controls_[static_cast<std::size_t>(i)].selected =
            choices_[static_cast<std::size_t>(i)].initialEntry;
        previousEntry_[static_cast<std::size_t>(i)] =
            controls_[static_cast<std::size_t>(i)].selected;
        ApplyChoice(i);
    }
}

// Each list gets a single entry, the seat's occupant, so selection 0 is always valid. Rebuild
// calls this again for a newer table, hence the full reset of controls and choice.
void SeatingModel::ShowGuest() {
    for (int i = 0; i < kSeatCount; ++i) {
        SeatControls& seat = controls_[static_cast<std::size_t>(i)];
        SeatChoice& choice = choices_[static_cast<std::size_t>(i)];
        const SeatOccupant& occupant = input_.seats[static_cast<std::size_t>(i)];
        seat = SeatControls{};
        choice = SeatChoice{};
        choice.kind = occupant.kind;
        choice.oldInfo = occupant.info;
        choice.tableIndex = static_cast<std::int16_t>(occupant.tableIndex);
        SeatEntry entry = PlainEntry(SeatEntryKind::Occupant, kNoPlayerEntry);
        if (occupant.kind != kSeatNobody) {
            choice.puppetFile = occupant.puppetFile;
            entry.text = ShownName(occupant.info);
            entry.playerId = occupant.info.id;
        }
        seat.entries.push_back(std::move(entry));
        seat.selected = 0;
        if (occupant.kind == kSeatComputer)
            ShowSkillStyle(i, occupant.info.skill, occupant.info.style);
        else
            seat.lists = SkillStyleLists::Human;
        // Shown again for every list the host sends: never changeable.
        seat.namesEnabled = false;
        seat.skillStyleEnabled = false;
    }
}

// Brings the seat's puppet file, skill and style lists into line with the selected entry of a
// host's list. Call it after every change of selection; repeating it with the same selection
// changes nothing.
void SeatingModel::ApplyChoice(int i) {
    SeatControls& seat = controls_[static_cast<std::size_t>(i)];
    SeatChoice& choice = choices_[static_cast<std::size_t>(i)];
    const int count = static_cast<int>(seat.entries.size());
    // A separator cannot be chosen: clicking one selects entry 0, nobody.
    if (seat.selected >= 0 && seat.selected < count &&
        seat.entries[static_cast<std::size_t>(seat.selected)].kind == SeatEntryKind::Separator)
        seat.selected = 0;
    // An empty seat shows fixed, disabled values. The kept skill and style are not touched, so
    // choosing a plug-in later brings them back.
    if (seat.selected <= 0 || seat.selected >= count) {
        choice.puppetFile.clear();
        seat.lists = SkillStyleLists::Full;
        seat.skillIndex = 3;  // "Expert"
        seat.styleIndex = 1;  // "Average"
        seat.skillStyleEnabled = false;
        return;
    }
    const SeatEntry& entry = seat.entries[static_cast<std::size_t>(seat.selected)];
    if (entry.kind == SeatEntryKind::Human) {
        choice.puppetFile.clear();
        // humanPuppetFiles runs parallel to humans but may be shorter, hence the second bound; a
        // player without an entry there leaves the file empty.
        for (std::size_t h = 0; h < input_.humans.size(); ++h)
            if (input_.humans[h].id == entry.playerId && h < input_.humanPuppetFiles.size())
                choice.puppetFile = input_.humanPuppetFiles[h];
        seat.lists = SkillStyleLists::Human;
        seat.skillStyleEnabled = false;
        return;
    }
    choice.puppetFile = entry.file;
    // Taken from the kept values because the controls may still show the fixed ones of an empty
    // seat.
    ShowSkillStyle(i, keptSkill_[static_cast<std::size_t>(i)],
                   keptStyle_[static_cast<std::size_t>(i)]);
    seat.skillStyleEnabled = true;
}

// In solo play a list without a valid selection falls back to its first puppet. The other forms
// use the file in the choice, which is empty for an empty seat.
std::string SeatingModel::ThumbnailFile(int i) const {
    const SeatControls& seat = controls_[Checked(i)];
    if (input_.form != SeatingForm::Solo) return choices_[Checked(i)].puppetFile;
    if (seat.entries.empty()) return {};
    const int entry = seat.selected >= 0 && seat.selected < static_cast<int>(seat.entries.size())
                          ? seat.selected
                          : 0;
    return seat.entries[static_cast<std::size_t>(entry)].file;
}

// --- Handlers ------------------------------------------------------------------------------------

void SeatingModel::NameChange(int i, int entry, PuppetGreetings& greetings) {
    SeatControls& seat = controls_[Checked(i)];
    // A guest's lists are disabled, so beyond this point the form is host or solo. An entry of -1
    // passes as no selection.
    if (!seat.namesEnabled || entry < -1 || entry >= static_cast<int>(seat.entries.size())) return;
    seat.selected = entry;
    int& previous = previousEntry_[Checked(i)];
    if (input_.form == SeatingForm::Host) {
        // Comes before the comparison because it may move the selection. With nobody chosen, a
        // click on the separator at 1 returns to 0, which equals the previous entry, so nothing is
        // played.
        ApplyChoice(i);
        if (seat.selected != previous && !choices_[Checked(i)].puppetFile.empty())
            greetings.PlayGreeting(choices_[Checked(i)].puppetFile);
    } else if (seat.selected != previous) {
        const std::string file = ThumbnailFile(i);
        if (!file.empty()) greetings.PlayGreeting(file);
    }
    // Updated last, since the greeting depends on the old value; it takes the corrected selection,
    // not the entry clicked.
    previous = seat.selected;
}

void SeatingModel::SkillChange(int i, int index) {
    SeatControls& seat = controls_[Checked(i)];
    if (!seat.skillStyleEnabled || seat.lists != SkillStyleLists::Full) return;
    seat.skillIndex = std::clamp(index, 0, 3);
    // Remembered apart from the control, so the host's setting survives a change to nobody or a
    // human and back. Solo play needs no such copy: Apply reads the control itself.
    if (input_.form == SeatingForm::Host) keptSkill_[Checked(i)] = SkillOfIndex(seat.skillIndex);
}

void SeatingModel::StyleChange(int i, int index) {
    SeatControls& seat = controls_[Checked(i)];
    if (!seat.skillStyleEnabled || seat.lists != SkillStyleLists::Full) return;
    // Item 2, for example, is kept as style 3 in the host's form.
    seat.styleIndex = std::clamp(index, 0, 2);
    if (input_.form == SeatingForm::Host) keptStyle_[Checked(i)] = StyleOfIndex(seat.styleIndex);
}

NetPlayerInfo SeatingModel::ComputerInfo(int i, const SeatEntry& entry,
                                         const SeatingPorts& ports) const {
    const SeatControls& seat = controls_[Checked(i)];
    // What this dialog does not set is as a fresh computer row has it.
    NetPlayerInfo info;
    // Gives the three seats the distinct ids -2, -3 and -4, even when the same plug-in sits in
    // more than one.
    info.id = -static_cast<std::int32_t>(SeatOf(i));
    // The record's texts are Windows-1252, the reverse of what ShownName does. The file name below
    // is copied as it stands.
    CopyNetPlayerText(Utf8ToWindows1252(entry.text), info.name);
    // The ports are optional: without them the short name is empty and the gender is the default.
    const std::string shortName = ports.puppetShortName ? ports.puppetShortName(entry.file) : "";
    CopyNetPlayerText(Utf8ToWindows1252(shortName), info.initials);
    info.gender = ports.puppetGender ? ports.puppetGender(entry.file) : kDefaultNetPlayerGender;
    CopyNetPlayerText(entry.file, info.puppet);
    info.skill = SkillOfIndex(seat.skillIndex);
    info.style = StyleOfIndex(seat.styleIndex);
    info.rating = 0;
    info.ready = 1;
    return info;
}

// Fills the new half of each choice from the selections and leaves the old half, kind and oldInfo,
// as the table had it. SeatingChanged, Validate and CommitHostSeating work on the difference
// between the two.
void SeatingModel::ReadChoices(const SeatingPorts& ports) {
    for (int i = 0; i < kSeatCount; ++i) {
        const SeatControls& seat = controls_[static_cast<std::size_t>(i)];
        SeatChoice& choice = choices_[static_cast<std::size_t>(i)];
        choice.chosenEntry = static_cast<std::int16_t>(seat.selected);
        // Cleared each time, because an earlier OK that was refused may have left a removal
        // marked.
        choice.remove = 0;
        const int count = static_cast<int>(seat.entries.size());
        const SeatEntry* entry = seat.selected > 0 && seat.selected < count
                                     ? &seat.entries[static_cast<std::size_t>(seat.selected)]
                                     : nullptr;
        if (entry == nullptr || entry->kind == SeatEntryKind::None ||
            entry->kind == SeatEntryKind::Separator) {
            choice.newKind = kSeatNobody;
            choice.newInfo = NetPlayerInfo{};
        } else if (entry->kind == SeatEntryKind::Human) {
            choice.newKind = kSeatHuman;
            // Null when the id is no longer among the humans; the seat then gets an empty record.
            const NetPlayerInfo* human = HumanById(entry->playerId);
            choice.newInfo = human != nullptr ? *human : NetPlayerInfo{};
            // Cleared even for a player who keeps the seat. SeatingChanged does not look at ready,
            // so this alone counts as no change.
            choice.newInfo.ready = 0;
        } else {
            choice.newKind = kSeatComputer;
            choice.newInfo = ComputerInfo(i, *entry, ports);
        }
    }
}

// Meaningful only after ReadChoices. A human is compared by id, a computer by puppet file, skill
// and style; turning a computer's skill from 4 to 3 is therefore a change, a different display
// name is not.
bool SeatingModel::SeatingChanged() const {
    for (const SeatChoice& choice : choices_) {
        if (choice.newKind != choice.kind) return true;
        if (choice.kind == kSeatHuman && choice.newInfo.id != choice.oldInfo.id) return true;
        if (choice.kind == kSeatComputer &&
            (!SameTextIgnoringCase(NetPlayerText(choice.newInfo.puppet),
                                   NetPlayerText(choice.oldInfo.puppet)) ||
             choice.newInfo.skill != choice.oldInfo.skill ||
             choice.newInfo.style != choice.oldInfo.style))
            return true;
    }
    return false;
}

// The plain refusals come first and the questions after, so the user is not asked about a seating
// that cannot be accepted. False at any point means nothing has been applied.
bool SeatingModel::Validate(DialogMessages& messages) {
    // Checks the pairs 0-1, 0-2 and 1-2, for humans only: the same plug-in may take several seats.
    for (int a = 0; a < kSeatCount; ++a)
        for (int b = a + 1; b < kSeatCount; ++b) {
            const SeatChoice& first = choices_[static_cast<std::size_t>(a)];
            const SeatChoice& second = choices_[static_cast<std::size_t>(b)];
            if (first.newKind == kSeatHuman && second.newKind == kSeatHuman &&
                first.newInfo.id == second.newInfo.id) {
                messages.Inform(std::string(kSamePlayerTwiceText));
                return false;
            }
        }
    // Occupied seats must come first. Human, nobody, nobody passes, as do three empty seats;
    // nobody, human, nobody does not. CommitHostSeating numbers the occupied seats without gaps,
    // so a hole would be lost in the player table.
    for (int i = 0; i + 1 < kSeatCount; ++i) {
        if (choices_[static_cast<std::size_t>(i)].newKind != kSeatNobody) continue;
        for (int later = i + 1; later < kSeatCount; ++later)
            if (choices_[static_cast<std::size_t>(later)].newKind != kSeatNobody) {
                messages.Inform(std::string(kEmptyPositionsText));
                return false;
            }
    }
    // A restart is only worth a question when there is something to restart for.
    if (gGamePhase != kPhaseNetPreGame && SeatingChanged() &&
        !messages.Confirm(std::string(kGameInProgressText)))
        return false;
    // Looks for seated humans who are chosen for no seat. Searching all seats by id keeps a player
    // who merely moved from being taken as leaving. Each one missing needs its own consent.
    for (SeatChoice& shown : choices_) {
        if (shown.kind != kSeatHuman) continue;
        const bool chosen = std::any_of(choices_.begin(), choices_.end(), [&](const SeatChoice& c) {
            return c.newKind == kSeatHuman && c.newInfo.id == shown.oldInfo.id;
        });
        if (chosen) continue;
        if (!messages.Confirm(ShownName(shown.oldInfo) + std::string(kNotAssignedText)))
            return false;
        shown.remove = 1;
    }
    return true;
}

// Checks a host's choices; the other forms have no seating to validate and pass at once.
bool SeatingModel::CheckChoices(const SeatingPorts& ports, DialogMessages& messages) {
    if (input_.form != SeatingForm::Host) return true;
    // Network events can arrive while a question is on the screen. Without the hold, a rebuild
    // would replace input_ and choices_ while Validate is going through them.
    HoldRebuilds(true);
    ReadChoices(ports);
    const bool valid = Validate(messages);
    // Must be read before the hold is lifted, because lifting it can run the waiting rebuild and
    // empty pending_.
    const bool tableChanged = pending_.has_value();
    HoldRebuilds(false);
    // Choices made against a table that has since changed are refused even if valid; the dialog
    // stays open for another look.
    return valid && !tableChanged;
}

// True tells the caller that the choices were applied; after false the model can still be edited
// and OK tried again.
bool SeatingModel::OkButtonClick(const SeatingPorts& ports, DialogMessages& messages) {
    if (!CheckChoices(ports, messages)) return false;
    Apply(ports);
    return true;
}

// Expects CheckChoices to have succeeded, since the host's branch uses the choices read there.
// Each port is optional and skipped when unset.
void SeatingModel::Apply(const SeatingPorts& ports) {
    if (ports.beginUpdate) ports.beginUpdate();
    // The location is applied in all three forms, independent of any seating change.
    if (locationSelected_ >= 0 && locationSelected_ < static_cast<int>(locations_.size()) &&
        ports.installLocation)
        ports.installLocation(locations_[static_cast<std::size_t>(locationSelected_)].file);
    // An unchanged seating is not committed, so the player table stays as it is and no
    // configuration is broadcast.
    if (input_.form == SeatingForm::Host && SeatingChanged()) CommitHostSeating(ports);
    if (input_.form == SeatingForm::Solo) {
        for (int i = 0; i < kSeatCount; ++i) {
            const SeatControls& seat = controls_[static_cast<std::size_t>(i)];
            const Seat s = SeatOf(i);
            // Entry 0 counts here, being a real puppet in solo play. Without a selection the seat
            // keeps its puppet, though its skill and style are still stored.
            if (seat.selected >= 0 && seat.selected < static_cast<int>(seat.entries.size()) &&
                ports.setSeatPuppet)
                ports.setSeatPuppet(s, seat.entries[static_cast<std::size_t>(seat.selected)].file);
            if (target_.skills != nullptr) target_.skills[s] = SkillOfIndex(seat.skillIndex);
            if (target_.styles != nullptr) target_.styles[s] = StyleOfIndex(seat.styleIndex);
        }
    }
    if (ports.endUpdate) ports.endUpdate();
    // When the target is a separate array, all five elements go to the global one. The second test
    // avoids copying an array onto itself.
    if (target_.skills != nullptr && target_.skills != gSkills)
        std::copy(target_.skills, target_.skills + 5, gSkills);
    if (target_.styles != nullptr && target_.styles != gStyles)
        std::copy(target_.styles, target_.styles + 5, gStyles);
    if (ports.updateMainMenu) ports.updateMainMenu();
}

// Removes the players marked by Validate, rewrites the table from the new choices and announces
// the result.
void SeatingModel::CommitHostSeating(const SeatingPorts& ports) {
    int humans = 0;
    int computers = 0;
    // Both counts describe the seating before the change: humans who were seated and stay, and
    // computers that were seated, whatever is chosen for those seats now.
    for (const SeatChoice& choice : choices_) {
        if (choice.kind == kSeatHuman && choice.remove == 0) ++humans;
        if (choice.kind == kSeatComputer) ++computers;
    }
    for (const SeatChoice& choice : choices_)
        if (choice.remove != 0 && ports.removePlayer) ports.removePlayer(choice.oldInfo.id);
    // The local player (the host) stays in row 0; the occupied seats follow in order.
    int row = 1;
    for (int i = 0; i < kSeatCount; ++i) {
        const SeatChoice& choice = choices_[static_cast<std::size_t>(i)];
        if (choice.newKind == kSeatNobody) continue;
        // With a human, a computer and nobody chosen, rows 1 and 2 are written and row ends at 3,
        // which is the player count including the host.
        SetNetPlayerInfo(row++, choice.newInfo);
        if (choice.newKind == kSeatComputer) {
            // Stored in the target as well, so that Apply's later copy carries these values to
            // gSkills and gStyles.
            const Seat s = SeatOf(i);
            if (target_.skills != nullptr) target_.skills[s] = choice.newInfo.skill;
            if (target_.styles != nullptr) target_.styles[s] = choice.newInfo.style;
        }
    }
    gNetPlayerCount = static_cast<std::int16_t>(row);
    if (ports.broadcastPlayerConfiguration) ports.broadcastPlayerConfiguration(humans, computers);
}

// --- Network events ------------------------------------------------------------------------------

void SeatingModel::SetListOpen(bool open) {
    listOpen_ = open;
    // Closing the list runs a rebuild that waited for it; on opening, the call returns without
    // doing anything.
    RunPendingRebuild();
}

void SeatingModel::HoldRebuilds(bool hold) {
    held_ = hold;
    RunPendingRebuild();
}

void SeatingModel::RunPendingRebuild() {
    // Both reasons to wait must be gone: closing a list during OK's check does not yet let the
    // rebuild through.
    if (listOpen_ || held_ || !pending_) return;
    // The request is taken out and the slot emptied before rebuilding, so the same request cannot
    // run twice.
    PendingRebuild request = std::move(*pending_);
    pending_.reset();
    Rebuild(std::move(request));
}

// At most one request waits. If a player joined at table index 2 and an information change
// follows, the waiting request has the newer table and still the index 2.
void SeatingModel::RequestRebuild(const SeatingInput& input, std::optional<int> joinedIndex) {
    PendingRebuild request{input, joinedIndex};
    if (listOpen_ || held_) {
        // A newer table replaces the one waiting; a newcomer still waiting stays chosen.
        if (pending_ && !request.joinedIndex) request.joinedIndex = pending_->joinedIndex;
        pending_ = std::move(request);
        return;
    }
    Rebuild(std::move(request));
}

void SeatingModel::Rebuild(PendingRebuild request) {
    // A snapshot of another form does not fit the controls shown and is dropped.
    if (request.input.form != input_.form) return;
    if (input_.form == SeatingForm::Guest) {
        input_ = std::move(request.input);
        ShowGuest();
        return;
    }
    if (input_.form != SeatingForm::Host) return;
    // What each seat had chosen: a human by id, a plug-in by file.
    struct Kept {
        SeatEntryKind kind = SeatEntryKind::None;
        std::int32_t playerId = 0;
        std::string file;
    };
    // Saved before input_ is replaced, because entry numbers shift with the humans: when a third
    // one joins, the first plug-in moves from 5 to 6.
    std::array<Kept, 3> kept;
    for (int i = 0; i < kSeatCount; ++i) {
        const SeatControls& seat = controls_[static_cast<std::size_t>(i)];
        // A seat set to nobody keeps the default kind None, which matches no entry below and so
        // stays at 0.
        if (seat.selected <= 0 || seat.selected >= static_cast<int>(seat.entries.size())) continue;
        const SeatEntry& entry = seat.entries[static_cast<std::size_t>(seat.selected)];
        kept[static_cast<std::size_t>(i)] = {entry.kind, entry.playerId, entry.file};
    }
    input_ = std::move(request.input);
    for (int i = 0; i < kSeatCount; ++i) {
        // Also renews the old half of the choice, so later comparisons are with the new table. The
        // kept skill and style are left alone, and the host's edits to them survive.
        BuildHostList(i);
        SeatControls& seat = controls_[static_cast<std::size_t>(i)];
        const Kept& was = kept[static_cast<std::size_t>(i)];
        // Holds when the earlier choice is gone, for instance a human who left: the seat then
        // shows nobody.
        seat.selected = 0;
        for (int e = 0; e < static_cast<int>(seat.entries.size()); ++e) {
            const SeatEntry& entry = seat.entries[static_cast<std::size_t>(e)];
            if ((was.kind == SeatEntryKind::Human && entry.kind == SeatEntryKind::Human &&
                 entry.playerId == was.playerId) ||
                (was.kind == SeatEntryKind::PlugIn && entry.kind == SeatEntryKind::PlugIn &&
                 SameTextIgnoringCase(entry.file, was.file))) {
                seat.selected = e;
                break;
            }
        }
    }
    if (request.joinedIndex) {
        // The newcomer takes the seat it sits in.
        for (int i = 0; i < kSeatCount; ++i) {
            // Overrides what the host had chosen for that seat; the other seats keep their
            // selections. If no human sits at the given table index any more, nothing is changed
            // here.
            const SeatOccupant& occupant = input_.seats[static_cast<std::size_t>(i)];
            if (occupant.kind != kSeatHuman || occupant.tableIndex != *request.joinedIndex)
                continue;
            SeatControls& seat = controls_[static_cast<std::size_t>(i)];
            for (int e = 0; e < static_cast<int>(seat.entries.size()); ++e)
                if (seat.entries[static_cast<std::size_t>(e)].kind == SeatEntryKind::Human &&
                    seat.entries[static_cast<std::size_t>(e)].playerId == occupant.info.id)
                    seat.selected = e;
        }
    }
    // Runs once the selections are final. Setting previousEntry_ afterwards means a rebuild plays
    // no greeting and the next change is compared with what is now shown.
    for (int i = 0; i < kSeatCount; ++i) {
        ApplyChoice(i);
        previousEntry_[static_cast<std::size_t>(i)] =
            controls_[static_cast<std::size_t>(i)].selected;
    }
}

void SeatingModel::NetPlayerJoined(const SeatingInput& input, int tableIndex) {
    if (input_.form == SeatingForm::Host) RequestRebuild(input, tableIndex);
}

void SeatingModel::NetPlayerInfoChanged(const SeatingInput& input) {
    if (input_.form == SeatingForm::Host) RequestRebuild(input, std::nullopt);
}

// Both network forms react to a departure; in solo play the event is ignored.
void SeatingModel::NetPlayerLeft(const SeatingInput& input) {
    if (input_.form != SeatingForm::Solo) RequestRebuild(input, std::nullopt);
}

// Only a guest's view follows this event; a host's lists are rebuilt by the three events above.
void SeatingModel::NetSeatingChanged(const SeatingInput& input) {
    if (input_.form == SeatingForm::Guest) RequestRebuild(input, std::nullopt);
}

}  // namespace pallow
