// What drawing the table costs: one full composition of the README's table (the location "Oak
// Parlour" with Granny Mabel, Skipper Barnaby and Juno Bell seated, a dealt hand, a trick under
// way, won-trick piles, the contract and score panels and the status banner) against one copy of
// its back buffer, the least any full redraw must do. The plug-ins are those beside the program.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/ShellFolders.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/StringSource.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/scene/MorwickLocation.h"

namespace pallow {
namespace {

// The table of `pallow-scene --puppets Granny_Mabel,Skipper_Barnaby,Juno_Bell --panels play`.
struct Table {
    HeadlessPresenter window;
    std::unique_ptr<LocationForm> location;
    std::unique_ptr<PlayersForm> players;
    std::unique_ptr<MorwickLocationForm> panels;

    Table() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        SetProgramStrings(&ProgramResources());
        const std::filesystem::path folder = ProgramFolderPath();
        ResetGameState();
        ResetRules();
        SeedRandom(4);
        ShuffleDeck(gDeck);
        DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
        // The other seats have led the first trick; the local seat is to play.
        for (Seat seat = 2; seat <= 4; ++seat) {
            gTricks[0][seat] = gHands[seat][0];
            gHands[seat][0] = kNoCard;
        }
        gLeader = 2;
        gSeatToPlay = 1;
        gTricksWon[1] = 1;
        gTricksWon[2] = 2;
        gTricksWon[4] = 3;
        gDealer = 1;
        gBids[1] = kBidPass;
        gBids[2] = 3;
        gBids[3] = kBidPass;
        gBids[4] = kBidPass;
        gDeclarer = 2;
        gTrump = kHearts;
        gRules.partners = 0;
        gGamePhase = kPhasePlay;

        location = std::make_unique<LocationForm>(folder);
        location->SetPresenter(&window);
        players = std::make_unique<PlayersForm>(PuppetFolders(folder, folder / "cache"));
        if (location->LoadLocation("locOak_Parlour.dll") != 0)
            throw std::runtime_error("locOak_Parlour.dll can't be loaded");
        const char* puppets[] = {"plaGranny_Mabel.dll", "plaSkipper_Barnaby.dll",
                                 "plaJuno_Bell.dll"};
        for (Seat seat = 2; seat <= 4; ++seat)
            if (players->LoadSeatPuppet(seat, puppets[seat - 2]) != 0)
                throw std::runtime_error(std::string(puppets[seat - 2]) + " can't be loaded");
        players->SetLocation(location.get());
        location->SetPuppetLayers(players.get());
        frmPlayers = players.get();
        panels = std::make_unique<MorwickLocationForm>(*location);
        panels->SetPuppetLayers(players.get());
        players->SetPanels(panels.get());
        panels->UpdateScorePanel({0, 6, 9, 3, -2}, false);
        location->SetOwnCardsShown(true);
        location->ShowStatusText("Your turn: play a card");
        location->ComposeTable();
    }
    ~Table() {
        frmPlayers = nullptr;
        location->SetPuppetLayers(nullptr);
        players->SetPanels(nullptr);
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

void BM_ComposeTable(benchmark::State& state) {
    Table& table = TheTable();
    for (auto _ : state) {
        table.location->ComposeTable();
        benchmark::DoNotOptimize(table.location->BackBuffer().Row(0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(table.location->BackBuffer().Stride()) *
                            table.location->BackBuffer().Height());
}
BENCHMARK(BM_ComposeTable);

void BM_CopyBackBuffer(benchmark::State& state) {
    Table& table = TheTable();
    const Picture24& background = table.location->Background();
    Picture24 copy(background.Width(), background.Height());
    for (auto _ : state) {
        CopyPictureRect(background, copy, background.Bounds(), background.Bounds(),
                        background.Bounds());
        benchmark::DoNotOptimize(copy.Row(0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(copy.Stride()) * copy.Height());
}
BENCHMARK(BM_CopyBackBuffer);

}  // namespace
}  // namespace pallow
