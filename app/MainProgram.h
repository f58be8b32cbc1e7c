#pragma once
// The program's windows and hidden forms, made in their start-up order and freed in reverse:
// the main window first, then the location, the puppet seats, the overlay panels, the score pad,
// the bubble windows, the plug-in manager, the picture puppet and the dialogs. Each is reached
// through its global pointer while it lives.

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
class ScorePadWindow;
class QtMessageBoxes;
class GameHelpersForm;
class PlayersSequencerPuppets;
class LocationSequencerStage;
class ProgramSeatEvents;
class TfrmSettings;
class TfrmOpponents;
class Tfrmgamerules;
class TfrmResultsDialog;
class RulesChangeTarget;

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
    TfrmPlugIns& PlugIns() { return *plugIns_; }
    // Called whenever a seat's puppet was (re)loaded, so that the About the Plugins text shown
    // anywhere is rebuilt; empty: nobody shows it.
    void SetAboutTextListener(std::function<void()> listener);
    TfrmSettings& Settings() { return *settings_; }
    TfrmOpponents& Opponents() { return *opponents_; }
    Tfrmgamerules& Rules() { return *rules_; }
    TfrmResultsDialog& Results() { return *results_; }

  private:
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
    std::unique_ptr<TfrmPlugIns> plugIns_;
    std::unique_ptr<TfrmMumkins> mumkins_;
    std::unique_ptr<QtMessageBoxes> messageBoxes_;
    std::unique_ptr<RulesChangeTarget> rulesChange_;
    std::unique_ptr<TfrmResultsDialog> results_;
    std::unique_ptr<Tfrmgamerules> rules_;
    std::unique_ptr<TfrmOpponents> opponents_;
    std::unique_ptr<TfrmSettings> settings_;
};

}  // namespace pallow
