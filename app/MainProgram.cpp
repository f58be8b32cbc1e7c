/*
 * Builds the program's windows and hidden forms, connects them to one another, and takes them
 * apart again. PallowProgram owns each form through a unique_ptr, while the forms reach one
 * another through plain pointers, global pointers and lambdas that own nothing. The constructor
 * therefore makes a form before those that need it, and adds links back to earlier forms through
 * setters. The main window receives its set of forms last, when all of them exist. The destructor
 * closes the window, then cuts each link before freeing the form at its other end.
 */
#include "app/MainProgram.h"

#include <QMessageBox>
#include <functional>

#include "app/ChatPalette.h"
#include "app/Main.h"
#include "app/MainMessageBoxes.h"
#include "app/ProgramVersion.h"
#include "engine/EngineForms.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "platform/CacheFolder.h"
#include "platform/ErrorBox.h"
#include "prefs/dialogs/GameRulesDialog.h"
#include "prefs/dialogs/OpponentsDialog.h"
#include "prefs/dialogs/ResultsDialog.h"
#include "prefs/dialogs/SettingsDialog.h"
#include "prefs/media/AboutImage.h"
#include "prefs/media/AboutPlayers.h"
#include "prefs/media/DesktopMediaBackend.h"
#include "prefs/media/SPLASH.h"
#include "prefs/media/boss.h"
#include "prefs/media/help.h"
#include "prefs/media/songs.h"
#include "rules/Rules.h"
#include "table/PlugIns.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/scene/MorwickLocation.h"
#include "table/scorepad/statistics.h"
#include "table/sequencer/SequencerBindings.h"
#include "table/sequencer/gamehelpers.h"
#include "table/windows/FormBubble.h"

namespace pallow {

namespace {

// Puts the cache under the user's cache folder, so a root of /home/me/.cache gives
// /home/me/.cache/Plug Ins/Cache. With no root the cache path stays empty; appending to an empty
// root would give a path relative to the current directory.
PuppetFolders FoldersIn(const std::filesystem::path& programFolder) {
    const std::string cacheRoot = UserCacheFolderPath();
    std::filesystem::path cache;
    if (!cacheRoot.empty()) cache = std::filesystem::path(cacheRoot) / "Plug Ins" / "Cache";
    return PuppetFolders(programFolder, std::move(cache));
}

}  // namespace

// What loading and unloading a seat's puppet tells the windows: its speech bubble goes with the
// puppet, and the About the Plugins text is rebuilt.
class ProgramSeatEvents final : public PuppetSeatEvents {
  public:
    // Keeps a reference to the seats, so this object must be freed before the PlayersForm, as the
    // destructor does.
    explicit ProgramSeatEvents(PlayersForm& players) : players_(players) {}
    void HideBubble(Seat seat) override { players_.HideBubble(seat); }
    void UpdateAboutText() override {
        // The seats get this object before the About the Plugins window is made, and keep it after
        // that window is freed, so the pointer is tested on each call.
        if (frmAboutPlugins != nullptr) frmAboutPlugins->UpdateAboutText();
        if (aboutTextChanged_) aboutTextChanged_();
    }
    // Empty until SetAboutTextListener fills it; the test above is needed because calling an empty
    // std::function throws.
    std::function<void()> aboutTextChanged_;

  private:
    PlayersForm& players_;
};

// The host's rules, changed in the Rules dialog, go to every other player of its game.
class NetworkRulesSender final : public RulesSender {
  public:
    void SendRules(const GameRules& rules) override {
        // The Rules dialog's changes arrive here in solo play too; only a network host passes them
        // on.
        if (IsNetworkHost()) NSHSendRulesMessage(gNetGame, kNSpAllPlayers, rules);
    }
};

PallowProgram::PallowProgram(const std::filesystem::path& programFolder) {
    // The lower layers' error boxes become real boxes over the main window.
    SetErrorBoxHandler([](const std::string& text) {
        // frmmain is read when a box is shown, not when the handler is installed, so errors can be
        // reported before main_ is made. QMessageBox accepts a null parent.
        QMessageBox::critical(frmmain, kProgramTitle, QString::fromStdString(text));
    });
    main_ = std::make_unique<Tfrmmain>();
    location_ = std::make_unique<LocationForm>(programFolder);
    frmLocation = location_.get();
    players_ = std::make_unique<PlayersForm>(FoldersIn(programFolder));
    frmPlayers = players_.get();
    // The location and the seats need each other, so the link is made in both directions once both
    // exist.
    players_->SetLocation(location_.get());
    location_->SetPuppetLayers(players_.get());
    seatEvents_ = std::make_unique<ProgramSeatEvents>(*players_);
    players_->SetSeatEvents(seatEvents_.get());
    // The panels register themselves as the table's panel layers.
    panels_ = std::make_unique<MorwickLocationForm>(*location_);
    frmMorwickLocation = panels_.get();
    panels_->SetPuppetLayers(players_.get());
    players_->SetPanels(panels_.get());
    sequencerPuppets_ = std::make_unique<PlayersSequencerPuppets>(*players_);
    sequencerStage_ = std::make_unique<LocationSequencerStage>(*location_);
    // The lambdas capture the plain pointer. It stays valid for them because main_ is freed after
    // the stage.
    Tfrmmain* main = main_.get();
    sequencerStage_->SetButtonQuery([main] { return main->PrimaryButtonDown(); });
    sequencerStage_->SetSleep([main](int ms) { main->SleepBlocking(ms); });
    helpers_ = std::make_unique<GameHelpersForm>(*sequencerPuppets_, *sequencerStage_);
    frmGameHelpers = helpers_.get();
    GameHelpersForm* helpers = helpers_.get();
    // The seats are older than the helpers, so this question can only be connected now. The
    // destructor takes it back before the helpers are freed.
    players_->SetPuppetBusyQuery([helpers](Seat seat) { return helpers->IsPuppetBusy(seat); });
    scorePad_ = std::make_unique<ScorePadWindow>();
    frmStatistics = scorePad_.get();
    // Must come after the score pad, which the boss screen is given, and after the seats and
    // location, whose descriptions the About text reads.
    MakeMediaWindows(programFolder);
    CreateBubbleWindows(main_->centralWidget());
    plugIns_ = std::make_unique<TfrmPlugIns>(*players_, location_.get());
    frmPlugIns = plugIns_.get();
    plugIns_->SetHost(main_.get());
    location_->SetLocationSwitcher(plugIns_.get());
    {
        Tfrmmain* main = main_.get();
        chatPalette_ = std::make_unique<TfrmChatPalette>(
            main, [main](const std::string& line) { main->SendChatLine(line); },
            [main] { main->ShowChatWindow1Click(); });
        frmChatPalette = chatPalette_.get();
        mumkins_ = std::make_unique<TfrmMumkins>();
        frmMumkins = mumkins_.get();
        // The persona list needs the installed puppets, so the plug-in manager has to exist by
        // now.
        mumkins_->BuildMyPuppetMenu(
            ListPersonas(players_->Folders(), plugIns_->InstalledPuppets()));
        mumkins_->SetPictureChangedListener([main] { main->MumkinPictureChanged(); });
        // settings_ is not made until MakeDialogs, so the global is looked up when the opener is
        // called.
        mumkins_->SetIdentityOpener([] {
            if (frmSettings != nullptr) frmSettings->Execute(kIdentityPage);
        });
    }
    aboutImage_ = std::make_unique<TfrmAboutImage>([] { return GetVersionText(); }, main_.get());
    frmAboutImage = aboutImage_.get();
    messageBoxes_ = std::make_unique<QtMessageBoxes>(main_.get());
    gMessageBoxes = messageBoxes_.get();
    // No lobby client yet: network games are hosted and joined directly.
    lobby_ = std::make_unique<NullLobby>();
    // Built on references to the engine, the main window, the lobby and the plug-in manager, all
    // of which have to outlive it. For this reason the destructor frees it ahead of them.
    netCommon_ = std::make_unique<TfrmNetCommon>(main_->Engine(), *main_, *lobby_, *plugIns_);
    {
        TfrmNetCommon* net = netCommon_.get();
        // A persona chosen in the puppet menu is told to the host.
        mumkins_->SetPersonaAnnouncer([net] { net->SendPlayerProfile(false); });
    }
    // Made before MakeDialogs, which hands its pointer to the rules hooks.
    rulesSender_ = std::make_unique<NetworkRulesSender>();
    MakeDialogs();

    // Handed over in one piece at the end. Tfrmmain's commands test these pointers, as
    // RunNetworkCommand does with netCommon.
    MainWindowForms forms;
    forms.helpers = helpers_.get();
    forms.location = location_.get();
    forms.players = players_.get();
    forms.panels = panels_.get();
    forms.plugIns = plugIns_.get();
    forms.scorePad = scorePad_.get();
    forms.netCommon = netCommon_.get();
    forms.lobby = lobby_.get();
    main_->SetForms(forms);
}

void PallowProgram::SetAboutTextListener(std::function<void()> listener) {
    // Replaces the earlier listener, so there is one at most.
    seatEvents_->aboutTextChanged_ = std::move(listener);
}

void PallowProgram::MakeMediaWindows(const std::filesystem::path& programFolder) {
    splash_ = std::make_unique<TSplashDialog>();
    SplashDialog = splash_.get();
    help_ = std::make_unique<TfrmHelp>();
    frmHelp = help_.get();
    boss_ = std::make_unique<TfrmBoss>(main_.get(), scorePad_.get());
    frmBoss = boss_.get();
    // The opening movie plays here, before the main window shows and the preferences load.
    songs_ = std::make_unique<TfrmSongs>(programFolder, std::make_unique<DesktopMediaBackend>(),
                                         std::make_unique<OverlayScreenFade>(), main_.get());
    frmSongs = songs_.get();
    PlayersForm* players = players_.get();
    LocationForm* location = location_.get();
    // The sources are functions, so the window gets the current descriptions whenever it rebuilds
    // its text, whatever puppets or location have been loaded since.
    AboutTextSources about;
    about.seatAboutText = [players](int seat) {
        return players->PuppetOfSeat(static_cast<Seat>(seat)).description;
    };
    about.locationDescription = [location] { return location->Description; };
    aboutPlugins_ = std::make_unique<TfrmAboutPlugins>(std::move(about));
    frmAboutPlugins = aboutPlugins_.get();
    // A new location description rebuilds the text at once. Changes of puppets come in by way of
    // ProgramSeatEvents instead.
    location_->SetDescriptionListener([] {
        if (frmAboutPlugins != nullptr) frmAboutPlugins->UpdateAboutText();
    });
}

void PallowProgram::MakeDialogs() {
    // Local copies of the pointers let the lambdas below capture just the forms they use rather
    // than the whole program object.
    Tfrmmain* main = main_.get();
    TfrmMumkins* mumkins = mumkins_.get();
    TfrmPlugIns* plugIns = plugIns_.get();
    PlayersForm* players = players_.get();
    LocationForm* location = location_.get();

    results_ = std::make_unique<TfrmResultsDialog>(main);
    frmResultsDialog = results_.get();

    ImmediateRulesChange::Hooks rulesHooks;
    rulesHooks.convertScores = [main](bool toPartnership) {
        main->Engine().ConvertScores(toPartnership);
    };
    // gRules is read at the time of the call, so the score pad and the contract panel show the
    // rules then in force. Each flag is set before the refresh that draws it.
    rulesHooks.showDisplayFlags = [] {
        if (frmStatistics != nullptr) {
            frmStatistics->SetShowPointsTaken(gRules.showPoints != 0);
            frmStatistics->SetShowGamePointsTaken(gRules.showGamePoints != 0);
            frmStatistics->RefreshScorePad();
        }
        if (frmMorwickLocation != nullptr) {
            frmMorwickLocation->SetShowContractPoints(gRules.showPoints != 0);
            frmMorwickLocation->RefreshContractPanel();
        }
    };
    rulesHooks.sender = rulesSender_.get();
    rulesChange_ = std::make_unique<ImmediateRulesChange>(std::move(rulesHooks));
    rules_ = std::make_unique<Tfrmgamerules>(main);
    // The dialog keeps a plain pointer to the target, so rules_ is freed before rulesChange_, and
    // that in turn before rulesSender_.
    rules_->SetChangeTarget(rulesChange_.get());
    // Asked through a function because the answer changes as network games are joined and left: a
    // guest has no permission.
    rules_->SetRulesPermission([] { return IsSoloOrHost(); });
    frmgamerules = rules_.get();

    const std::string versionLine = std::string(kProgramTitle) + " Version " + GetVersionText();
    opponents_ = std::make_unique<TfrmOpponents>(main, versionLine, players, players->Folders());
    // The seating is read anew from the three forms on each call, not captured here.
    opponents_->SetInputSource(
        [plugIns, players, location] { return ReadSeatingInput(*plugIns, *players, *location); });
    // The ports let the Opponents dialog change puppets, location and players without holding the
    // plug-in manager or the network game itself.
    SeatingPorts ports;
    ports.beginUpdate = [plugIns] { plugIns->BeginUpdate(); };
    ports.endUpdate = [plugIns] { plugIns->EndUpdate(); };
    ports.installLocation = [plugIns](const std::string& file) { plugIns->InstallLocation(file); };
    ports.setSeatPuppet = [plugIns](Seat seat, const std::string& file) {
        plugIns->SetSeatPuppet(seat, file);
    };
    ports.puppetShortName = [plugIns](const std::string& file) {
        return plugIns->PuppetShortName(file);
    };
    ports.puppetGender = [plugIns](const std::string& file) { return plugIns->PuppetGender(file); };
    ports.updateMainMenu = [main] { main->UpdateMainMenu(); };
    TfrmNetCommon* net = netCommon_.get();
    ports.removePlayer = [net](std::int32_t playerId) {
        // RemovePlayer wants a seat, so the id is first looked up as a player index and the index
        // then turned into its seat.
        net->RemovePlayer(static_cast<Seat>(NetPlayerIndexToSeat(FindNetPlayerById(playerId))));
    };
    ports.broadcastPlayerConfiguration = [net](int humans, int computers) {
        net->BroadcastPlayerConfiguration(humans, computers, true);
    };
    opponents_->SetPorts(std::move(ports));
    frmOpponents = opponents_.get();

    // Made last because its effects reach the picture puppet, the network game, the lobby and the
    // main window.
    settings_ = std::make_unique<TfrmSettings>(main, players->Folders(),
                                               plugIns->InstalledPuppets(), players, mumkins);
    SettingsEffects effects;
    effects.clearPicture = [mumkins] { mumkins->ClearPicture(); };
    effects.setPicture = [mumkins](DibImage picture, const std::string& file) {
        mumkins->FitPicture(std::move(picture), file);
    };
    // Evaluated on each call, since a network game can start or end while the dialog exists.
    effects.isNetworkGame = [] { return gNetGame != nullptr; };
    effects.personaChanged = [mumkins] { mumkins->PersonaChanged(); };
    effects.sendPlayerProfile = [net] { net->SendPlayerProfile(false); };
    LobbyPort* lobby = lobby_.get();
    effects.setLobbySounds = [lobby](bool on) { lobby->SetLobbySoundsOn(on); };
    effects.redrawTable = [main] { main->RedrawTable(); };
    effects.applyChatLayout = [main] { main->ApplyChatLayout(); };
    settings_->SetEffects(std::move(effects));
    frmSettings = settings_.get();
}

// The explicit order matters. Left to the members, destruction would run backwards through the
// declarations and free netCommon_ and lobby_ first, while the dialogs' hooks still point to them.
PallowProgram::~PallowProgram() {
    // The window closes first (its shut-down needs the forms), then the forms go in reverse.
    if (main_) main_->FormClose();
    // Each global is cleared before its form is freed, so code that runs during the destruction
    // and tests the pointer finds null instead of a half-destroyed form.
    frmSettings = nullptr;
    settings_.reset();
    frmOpponents = nullptr;
    opponents_.reset();
    frmgamerules = nullptr;
    rules_.reset();
    rulesChange_.reset();
    frmResultsDialog = nullptr;
    results_.reset();
    netCommon_.reset();
    lobby_.reset();
    rulesSender_.reset();
    gMessageBoxes = nullptr;
    messageBoxes_.reset();
    frmAboutImage = nullptr;
    aboutImage_.reset();
    frmMumkins = nullptr;
    mumkins_.reset();
    frmChatPalette = nullptr;
    chatPalette_.reset();
    frmPlugIns = nullptr;
    // The location outlives the plug-in manager and must not keep a pointer to it.
    location_->SetLocationSwitcher(nullptr);
    plugIns_.reset();
    FreeBubbleWindows();
    location_->SetDescriptionListener({});
    frmAboutPlugins = nullptr;
    aboutPlugins_.reset();
    frmSongs = nullptr;
    songs_.reset();
    frmBoss = nullptr;
    boss_.reset();
    frmHelp = nullptr;
    help_.reset();
    SplashDialog = nullptr;
    splash_.reset();
    frmStatistics = nullptr;
    scorePad_.reset();
    frmGameHelpers = nullptr;
    players_->SetPuppetBusyQuery({});
    // The helpers were built on the stage and the sequencer puppets, so they go before both.
    helpers_.reset();
    sequencerStage_.reset();
    sequencerPuppets_.reset();
    players_->SetPanels(nullptr);
    frmMorwickLocation = nullptr;
    panels_.reset();
    // The seats go while the location they were given still exists; the location's own pointer to
    // them is cleared first.
    location_->SetPuppetLayers(nullptr);
    frmPlayers = nullptr;
    players_->SetSeatEvents(nullptr);
    seatEvents_.reset();
    players_.reset();
    frmLocation = nullptr;
    location_.reset();
    main_.reset();
    // The handler stays in place until the forms are gone, so an error during their shut-down can
    // still be reported.
    SetErrorBoxHandler({});
}

}  // namespace pallow
