#pragma once
// The services that link the program to its surroundings: leaving for one of the maker's other
// card programs, opening help topics in our own help window, opening web pages, the size of a
// picture, and putting installed puppets back in the seats at a new solo game.
//
// Other programs are started by absolute path from the program folder with their arguments as
// they are, never through a shell and never from a command line built of text. Web pages are
// only http, https or mailto addresses.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ShellFolders.h"
#include "table/scene/Scene.h"

namespace pallow {

class TfrmPlugIns;

// Set when the program closes to start another program; the shut-down then skips its closing
// sound.
extern std::uint8_t gLeavingForProgram;

inline constexpr std::string_view kMakerWebAddress = "https://www.quenbrook.example";
// The Help menu's pages: the publisher's online support and home page.
inline constexpr std::string_view kSupportWebAddress = "https://www.quenbrook.example/support";
inline constexpr std::string_view kPublisherWebAddress = "https://www.quenbrook.example/games";

// The entries of Quit and Switch To: the maker's card programs, the fourth this program.
struct SiblingProgram {
    std::string_view caption;
    std::string_view file;  // a bare file name in the program folder
};
inline constexpr std::array<SiblingProgram, 4> kSiblingPrograms{{
    {"Zorrin's Cribbage", "zorrins-cribbage"},
    {"Zorrin's Euchre", "zorrins-euchre"},
    {"Zorrin's Hearts", "zorrins-hearts"},
    {"Zorrin's Pallow", "pallow"},
}};

// What leaving for another program asks of the main window.
class ProgramSwitchHost {
  public:
    virtual ~ProgramSwitchHost() = default;
    virtual void SavePreferences() = 0;
    // Closes the main window; its shut-down runs and the program ends.
    virtual void CloseMainWindow() = 0;
};

// "We're sorry, but we could not find the <file> application. ..." with the maker's address.
std::string MissingProgramText(std::string_view file);

// The executable regular file of that bare name in the program folder; empty when the name is
// not a plain file name ("/", "..", ...) or no such file is there.
std::filesystem::path FindSiblingProgram(const std::filesystem::path& programFolder,
                                         std::string_view file);

// Entry k (1..4) of Quit and Switch To; false for any other k.
bool LaunchProgram(int k, ProgramSwitchHost& host,
                   const std::filesystem::path& programFolder = ProgramFolderPath());

// When the program is there: sets gLeavingForProgram, saves the preferences, starts the program
// (in the program folder, with the arguments exactly as given) and closes the main window; true.
// When it is missing or can't be started: the error box, gLeavingForProgram stays clear, and
// this program goes on; false.
bool LaunchProgramFile(std::string_view file, ProgramSwitchHost& host,
                       const std::filesystem::path& programFolder = ProgramFolderPath(),
                       const std::vector<std::string>& arguments = {});

// Opens an http, https or mailto address in the user's programs; false (nothing opened) for any
// other address.
bool IsWebAddress(std::string_view address);
bool OpenWebPage(std::string_view address);

// --- Help topics ---------------------------------------------------------------------------------

inline constexpr std::string_view kHelpStartPage = "index.htm";

// The page of a help topic inside the help folder: "pgs/credits.htm" (1), "pgs/rules.htm" (2),
// "pgs/strategy.htm" (3), "pgs/interface.htm" (4), "pgs/rules_dialog.htm" (5),
// "pgs/opponents.htm" (6), "pgs/preferences.htm" (7), "pgs/server.htm" (8), "pgs/puppet.htm" (9);
// the start page for 0 and any other value.
std::string_view HelpTopicPage(int topic);

// "We're sorry, but the help page <page> could not be found. ..." with the maker's address.
std::string MissingHelpPageText(std::string_view page);

// Shows the topic's page in the help window (made when first needed), raised; true. A missing
// page (or help folder) is reported in the error box and nothing else happens; false.
bool ShowHelpTopic(int topic, const std::filesystem::path& helpFolder);
// The same from the program folder's help folder.
bool ShowHelpTopic(int topic);

// --- Pictures and puppets -----------------------------------------------------------------------

// (0, 0, width, height) of the picture, all 0 for none.
Rect GetPictureRect(const Picture24* picture);

// At a new solo game, inside one update bracket of the plug-in manager, seats 2, 3 and 4: a seat
// showing a custom picture puppet (unless they are kept) or the substitute puppet gets a random
// installed puppet; every seat's puppet is installed again by its name.
void RestoreSeatPuppets(TfrmPlugIns& plugIns, bool keepPicturePuppets);
// The same through frmPlugIns, which must be set.
void RestoreSeatPuppets(bool keepPicturePuppets);

}  // namespace pallow
