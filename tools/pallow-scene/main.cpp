// pallow-scene --location <file> --seed N [--puppets Left,Across,Right] [--expression E]
//              [--panels bidding|trump|play] [--play-to-end [--game-over-out over.png]]
//              [--hidden-picture] [--face picture.jpg] --out scene.png
//
// Deals a hand with the seeded generator, composes the table of a location plug-in with the
// local hand, a trick in progress, won-trick piles and the status banner, and writes the back
// buffer to a PNG, so a location can be looked at before the main window exists. With
// --puppets the puppet plug-ins "pla<Name>.dll" beside the location sit in seats 2, 3 and 4 (a
// name "ZK <Name>" is the custom puppet folder of that name in the "Plug Ins" folder there);
// --expression shows expression E (1 pleased, 2 displeased) on all three. With --panels the
// overlay panels are drawn at one moment of a hand: the local player bidding (the bid panel with
// a button lit), naming trump (the trump chooser), or in trick play against the contract; the
// score panel is shown at each. With --play-to-end a whole solo game is played headless from the
// seed through the hand engine on the real table forms, the local seat played by the computer's
// seat-1 choices given as keys and clicks, and the table of the game's last hand is written: its
// won-trick piles and the final score panel (the game-over phase that follows clears both);
// --game-over-out also writes the table during the game over's show, its banner up.
// With --face FILE (and --puppets) the opponents are the network players of a picture puppet
// each, showing that picture file as their faces the way a received picture is shown.
// With --hidden-picture the scene is loaded again with the program's hidden picture on it and
// the clean scene is written, as the window shows it while the table's corner is held down.

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "net/NetPlayers.h"
#include "platform/ErrorBox.h"
#include "prefs/PlugInSettings.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/StringSource.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"
#include "table/scene/DibPictures.h"
#include "table/scene/Location.h"
#include "table/scene/MorwickLocation.h"
#include "tools/pallow-scene/WholeGame.h"

namespace {

using namespace pallow;

int Usage() {
    std::fprintf(stderr,
                 "usage: pallow-scene --location <loc*.dll> [--seed N] "
                 "[--puppets Left,Across,Right] [--expression E] [--panels bidding|trump|play] "
                 "[--play-to-end [--game-over-out over.png]] [--hidden-picture] "
                 "[--face picture.jpg] --out scene.png\n");
    return 2;
}

// The three other seats lead a trick of their first cards; the local seat is still to play.
void PlayPartOfATrick() {
    Trick& trick = gTricks[0];
    ClearTrick(trick);
    for (Seat seat = 2; seat <= 4; ++seat) {
        Hand& hand = gHands[seat];
        trick[seat] = hand[0];
        hand[0] = kNoCard;
    }
    gLeader = 2;
    gSeatToPlay = 1;
}

// The opponents' short names, for the contract and score panels (no puppet is loaded).
void NameOpponents(PlayersForm& players) {
    const char* names[] = {"", "", "Hazel", "Bram", "Tess"};
    for (Seat seat = 2; seat <= 4; ++seat) {
        players.PuppetOfSeat(seat).shortName = names[seat];
        players.PuppetOfSeat(seat).displayName = names[seat];
    }
}

// The hand at the moment asked for. The dealer is the local player, so the left seat bid first.
void SetTheMoment(const std::string& moment) {
    gDealer = 1;
    gBids[1] = kBidNotYet;
    gBids[2] = 3;
    gBids[3] = kBidPass;
    gBids[4] = kBidPass;
    if (moment == "bidding") {
        gGamePhase = kPhaseBidding;
        gBidder = 1;
        return;
    }
    if (moment == "trump") {
        gBids[1] = 4;
        gDeclarer = 1;
        gGamePhase = kPhaseTrump;
        return;
    }
    gBids[1] = kBidPass;
    gDeclarer = 2;
    gTrump = kHearts;
    gGamePhase = kPhasePlay;
}

// The table at the moment with its panels: the contract panel always, the score panel, and the
// bid panel with the 4 lit or the trump chooser with hearts lit.
void ShowPanels(LocationForm& form, PlayersForm& players, const std::string& moment,
                bool withPuppets) {
    if (!withPuppets) NameOpponents(players);
    frmPlayers = &players;
    SetTheMoment(moment);
    MorwickLocationForm panels(form);
    if (withPuppets) panels.SetPuppetLayers(&players);
    const bool partners = moment != "play";
    ScoreArray scores{};
    if (partners) {
        scores = {7, 5, 0, 0, 0};
    } else {
        scores = {0, 6, 9, 3, -2};
        gRules.partners = 0;
    }
    panels.UpdateScorePanel(scores, partners);
    if (moment == "bidding") {
        form.ShowStatusText(" Place your bid.");
        panels.ShowBidPanel();
        panels.HighlightBidButton(4);
    } else if (moment == "trump") {
        form.ShowStatusText(" Please select the trump suit.");
        panels.ShowTrumpPanel();
        panels.HighlightSuitButton(kHearts);
    } else {
        form.ShowStatusText("Your turn: play a card");
    }
    form.ComposeTable();
    frmPlayers = nullptr;
}

// The opponents become the human players of a network game, each showing the picture of the
// file as the face a picture puppet's player sent. The picture is taken as the player's own
// picture is (fitted into 64 x 80); false after a message when it can't be read.
bool ShowFaces(PlayersForm& players, const std::string& file) {
    TfrmMumkins mumkins;
    if (mumkins.SetPictureFromFile(file) != 0 || mumkins.SelectedPicture() == nullptr) return false;
    const Picture24 face = Picture24FromDib(*mumkins.SelectedPicture());
    ResetNetPlayerTable();
    gGameMode = kNetworkMode;
    gNetPlayerCount = kMaxNetPlayers;
    gLocalNetPlayer = 0;
    const char* names[] = {"Me", "Hazel", "Bram", "Tess"};
    for (int row = 0; row < kMaxNetPlayers; ++row) {
        SetNetPlayerId(row, row + 1);
        SetNetPlayerName(row, names[row]);
    }
    gShowCustomPuppets = 1;
    players.ClearFaceCache();
    for (Seat seat = 2; seat <= 4; ++seat) {
        players.ReserveFaceSlot(GetNetPlayerId(SeatToNetPlayerIndex(seat)));
        players.StoreSeatFace(seat, face);
    }
    return true;
}

bool WritePng(const Picture24& picture, const std::string& path) {
    QImage image(picture.Row(0), picture.Width(), picture.Height(),
                 static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888);
    return image.save(QString::fromStdString(path), "PNG");
}

// A whole solo game to its end; the table of its last hand goes to `out`.
int PlayToEnd(int argc, char** argv, const std::string& location, std::vector<std::string> puppets,
              std::uint64_t seed, const std::string& out, const std::string& gameOverOut) {
    // Nothing is shown and nothing is heard: the score pad is a window of an offscreen
    // application, and the sounds play to no device.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication application(argc, argv);
    SetProgramStrings(&ProgramResources());
    if (puppets.empty())
        for (std::string_view file : kDefaultSeatPuppetFiles) puppets.emplace_back(file);

    bool failed = false;
    SetErrorBoxHandler([&](const std::string& text) {
        std::fprintf(stderr, "pallow-scene: %s\n", text.c_str());
        failed = true;
    });
    const WholeGameResult game =
        PlayWholeSoloGame(std::filesystem::absolute(location), puppets, seed);
    SetErrorBoxHandler({});
    if (!game.failure.empty()) {
        std::fprintf(stderr, "pallow-scene: %s\n", game.failure.c_str());
        return 1;
    }
    if (failed) return 1;
    if (!WritePng(game.finalTable, out)) {
        std::fprintf(stderr, "pallow-scene: can't write %s\n", out.c_str());
        return 1;
    }
    if (!gameOverOut.empty()) {
        if (game.gameOverTable.IsEmpty()) {
            std::fprintf(stderr, "pallow-scene: the game over's show was never seen\n");
            return 1;
        }
        if (!WritePng(game.gameOverTable, gameOverOut)) {
            std::fprintf(stderr, "pallow-scene: can't write %s\n", gameOverOut.c_str());
            return 1;
        }
        std::printf("%s: the game over, %s\n", gameOverOut.c_str(), game.won ? "won" : "lost");
    }
    std::printf(
        "%s: %dx%d, seed %llu: %d hands, %d bids, %d trumps named, %d cards played by "
        "the local seat in %d steps; %s\n",
        out.c_str(), game.finalTable.Width(), game.finalTable.Height(),
        static_cast<unsigned long long>(seed), game.hands, game.bids, game.trumps, game.cards,
        game.steps, game.finalStatus.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string location;
    std::string out;
    std::string gameOverOut;
    std::uint64_t seed = 1;
    std::vector<std::string> puppets;
    int expression = 0;
    std::string moment;
    std::string face;
    bool playToEnd = false;
    bool hiddenPicture = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--play-to-end") {
            playToEnd = true;
            continue;
        }
        if (arg == "--hidden-picture") {
            hiddenPicture = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        if (arg == "--location") {
            location = argv[++i];
        } else if (arg == "--seed") {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--puppets") {
            std::string list = argv[++i];
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                const std::string name = list.substr(start, comma - start);
                // "ZK <Name>" is a custom puppet folder in the program folder's "Plug Ins".
                puppets.push_back(IsZKPuppet(name) ? PuppetFolders::InstalledZKReference(name)
                                                   : "pla" + name + ".dll");
                start = comma + 1;
            }
            if (puppets.size() != 3) return Usage();
        } else if (arg == "--expression") {
            expression = std::atoi(argv[++i]);
        } else if (arg == "--panels") {
            moment = argv[++i];
            if (moment != "bidding" && moment != "trump" && moment != "play") return Usage();
        } else if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--face") {
            face = argv[++i];
        } else if (arg == "--game-over-out") {
            gameOverOut = argv[++i];
        } else {
            return Usage();
        }
    }
    if (location.empty() || out.empty()) return Usage();
    // The game decides its own moments and expressions.
    if (playToEnd && (!moment.empty() || expression != 0 || hiddenPicture)) return Usage();
    // The hidden picture hides the table, panels and all.
    if (hiddenPicture && !moment.empty()) return Usage();
    if (!gameOverOut.empty() && !playToEnd) return Usage();
    // Faces are shown on the puppets of a hand in progress.
    if (!face.empty() && (puppets.empty() || playToEnd || hiddenPicture)) return Usage();
    if (playToEnd) return PlayToEnd(argc, argv, location, puppets, seed, out, gameOverOut);

    bool failed = false;
    SetErrorBoxHandler([&](const std::string& text) {
        std::fprintf(stderr, "pallow-scene: %s\n", text.c_str());
        failed = true;
    });

    ResetGameState();
    SeedRandom(seed);
    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    if (moment.empty() || moment == "play") {
        PlayPartOfATrick();
        gTricksWon[1] = 1;
        gTricksWon[2] = 2;
        gTricksWon[4] = 3;
    }
    // The panels' texts and the custom puppets' layout are the program's own.
    if (!moment.empty() || std::any_of(puppets.begin(), puppets.end(),
                                       [](const std::string& p) { return IsZKPuppet(p); }))
        SetProgramStrings(&ProgramResources());

    const std::filesystem::path file = std::filesystem::absolute(location);
    HeadlessPresenter window;
    LocationForm form(file.parent_path());
    form.SetPresenter(&window);
    PlayersForm players(PuppetFolders(file.parent_path(), file.parent_path() / "cache"));
    try {
        if (form.LoadLocation(file.filename().string()) != 0 || failed) return 1;
        if (!puppets.empty()) {
            gGamePhase = kPhasePlay;
            for (Seat seat = 2; seat <= 4; ++seat) {
                if (players.LoadSeatPuppet(seat, puppets[static_cast<std::size_t>(seat - 2)]) !=
                    0) {
                    std::fprintf(stderr, "pallow-scene: can't load %s\n",
                                 puppets[static_cast<std::size_t>(seat - 2)].c_str());
                    return 1;
                }
            }
            players.SetLocation(&form);
            form.SetPuppetLayers(&players);
            for (Seat seat = 2; seat <= 4; ++seat)
                players.PuppetOfSeat(seat).expression = static_cast<std::uint8_t>(expression);
            if (!face.empty() && !ShowFaces(players, face)) return 1;
        }
        form.SetOwnCardsShown(true);
        if (hiddenPicture) {
            gHiddenPicture = 1;
            form.LoadScene();
            gHiddenPicture = 0;
            if (failed) return 1;
        } else if (moment.empty()) {
            form.ShowStatusText("Your turn: play a card");
            form.ComposeTable();
        } else {
            ShowPanels(form, players, moment, !puppets.empty());
        }
    } catch (const LocationError& error) {
        std::fprintf(stderr, "pallow-scene: %s\n", error.what());
        return 1;
    }
    form.SetPuppetLayers(nullptr);
    if (!WritePng(hiddenPicture ? form.Background() : form.BackBuffer(), out)) {
        std::fprintf(stderr, "pallow-scene: can't write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, seed %llu\n", out.c_str(), form.BackBuffer().Width(),
                form.BackBuffer().Height(), static_cast<unsigned long long>(seed));
    return 0;
}
