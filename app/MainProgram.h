#pragma once
// The program's windows and hidden forms, made in their start-up order and freed in reverse:
// the main window first, then the location, the puppet seats, the overlay panels, the score pad,
// the splash and help windows, the boss screen, the playlist (which plays the opening movie as it
// is made), the About the Plugins window, the bubble windows, the plug-in manager, the chat
// window, the picture puppet, the about window and the dialogs. Each is reached through its global
// pointer while it lives.

#include <filesystem>
#include <functional>
#include <memory>

namespace pallow {

class Tfrmmain;
class LocationForm;
class PlayersForm;
class MorwickLocationForm;
class TfrmPlugIns;
class TfrmMumkins;
class TfrmChatPalette;
class ScorePadWindow;
class QtMessageBoxes;
class GameHelpersForm;
class PlayersSequencerPuppets;
class LocationSequencerStage;
class LobbyPort;
class TfrmNetCommon;
class ProgramSeatEvents;
class TSplashDialog;
class TfrmHelp;
class TfrmBoss;
class TfrmSongs;
class TfrmAboutPlugins;
class TfrmAboutImage;
class TfrmSettings;
class TfrmOpponents;
class Tfrmgamerules;
class TfrmResultsDialog;
class RulesChangeTarget;
class NetworkRulesSender;

class PallowProgram {
  public:
    // The plug-ins are read from the program folder. A QApplication must exist.
    explicit PallowProgram(const std::filesystem::path& programFolder);
    ~PallowProgram();
    PallowProgram(const PallowProgram&) = delete;
    PallowProgram& operator=(const PallowProgram&) = delete;

    Tfrmmain& Main() { return *main_; }
    LocationForm& Location() { return *location_; }
    PlayersForm& Players() { return *players_; }
    MorwickLocationForm& Panels() { return *panels_; }
    ScorePadWindow& ScorePad() { return *scorePad_; }
    TfrmNetCommon& NetCommon() { return *netCommon_; }
    TfrmPlugIns& PlugIns() { return *plugIns_; }
    // Called whenever a seat's puppet was (re)loaded, besides the About the Plugins window's own
    // rebuild; empty: nobody else is told.
    void SetAboutTextListener(std::function<void()> listener);
    TfrmSettings& Settings() { return *settings_; }
    TfrmOpponents& Opponents() { return *opponents_; }
    Tfrmgamerules& Rules() { return *rules_; }
    TfrmResultsDialog& Results() { return *results_; }

  private:
    // The splash, help, boss, playlist and About the Plugins windows (the opening movie plays).
    void MakeMediaWindows(const std::filesystem::path& programFolder);
    // The dialogs, over the forms they show and change.
    void MakeDialogs();

    std::unique_ptr<Tfrmmain> main_;
    std::unique_ptr<LocationForm> location_;
    std::unique_ptr<PlayersForm> players_;
    std::unique_ptr<ProgramSeatEvents> seatEvents_;
    std::unique_ptr<MorwickLocationForm> panels_;
    std::unique_ptr<PlayersSequencerPuppets> sequencerPuppets_;
    std::unique_ptr<LocationSequencerStage> sequencerStage_;
    std::unique_ptr<GameHelpersForm> helpers_;
    std::unique_ptr<ScorePadWindow> scorePad_;
    std::unique_ptr<TSplashDialog> splash_;
    std::unique_ptr<TfrmHelp> help_;
    std::unique_ptr<TfrmBoss> boss_;
    std::unique_ptr<TfrmSongs> songs_;
    std::unique_ptr<TfrmAboutPlugins> aboutPlugins_;
    std::unique_ptr<TfrmPlugIns> plugIns_;
    std::unique_ptr<TfrmChatPalette> chatPalette_;
    std::unique_ptr<TfrmMumkins> mumkins_;
    std::unique_ptr<TfrmAboutImage> aboutImage_;
    std::unique_ptr<QtMessageBoxes> messageBoxes_;
    std::unique_ptr<RulesChangeTarget> rulesChange_;
    std::unique_ptr<TfrmResultsDialog> results_;
    std::unique_ptr<Tfrmgamerules> rules_;
    std::unique_ptr<TfrmOpponents> opponents_;
    std::unique_ptr<TfrmSettings> settings_;
    std::unique_ptr<NetworkRulesSender> rulesSender_;
    std::unique_ptr<LobbyPort> lobby_;
    std::unique_ptr<TfrmNetCommon> netCommon_;
};

}  // namespace pallow
