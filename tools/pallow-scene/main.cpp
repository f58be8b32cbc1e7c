// pallow-scene --location <file> --seed N [--puppets Left,Across,Right] [--expression E]
//              --out scene.png
//
// Deals a hand with the seeded generator, composes the table of a location plug-in with the
// local hand, a trick in progress, won-trick piles and the status banner, and writes the back
// buffer to a PNG, so a location can be looked at before the main window exists. With
// --puppets the puppet plug-ins "pla<Name>.dll" beside the location sit in seats 2, 3 and 4;
// --expression shows expression E (1 pleased, 2 displeased) on all three.

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ErrorBox.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "table/Location.h"
#include "table/Players.h"
#include <vector>

namespace {

using namespace pallow;

int Usage() {
    std::fprintf(stderr,
                 "usage: pallow-scene --location <loc*.dll> [--seed N] "
                 "[--puppets Left,Across,Right] [--expression E] --out scene.png\n");
    return 2;
}

// The window the scene would be shown in: it only keeps the width.
class SceneWindow : public ScenePresenter {
public:
    void PresentSceneRect(const Picture24&, const SceneRect&) override {}
    int ClientWidth() const override { return width_; }
    void SetClientWidth(int width) override { width_ = width; }

private:
    int width_ = 0;
};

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

bool WritePng(const Picture24& picture, const std::string& path) {
    QImage image(picture.Row(0), picture.Width(), picture.Height(),
                 static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888);
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    std::string location;
    std::string out;
    std::uint64_t seed = 1;
    std::vector<std::string> puppets;
    int expression = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--location") {
            location = argv[++i];
        } else if (arg == "--seed") {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--puppets") {
            std::string list = argv[++i];
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                puppets.push_back("pla" + list.substr(start, comma - start) + ".dll");
                start = comma + 1;
            }
            if (puppets.size() != 3) return Usage();
        } else if (arg == "--expression") {
            expression = std::atoi(argv[++i]);
        } else if (arg == "--out") {
            out = argv[++i];
        } else {
            return Usage();
        }
    }
    if (location.empty() || out.empty()) return Usage();

    bool failed = false;
    SetErrorBoxHandler([&](const std::string& text) {
        std::fprintf(stderr, "pallow-scene: %s\n", text.c_str());
        failed = true;
    });

    ResetGameState();
    SeedRandom(seed);
    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    PlayPartOfATrick();
    gTricksWon[1] = 1;
    gTricksWon[2] = 2;
    gTricksWon[4] = 3;

    const std::filesystem::path file = std::filesystem::absolute(location);
    SceneWindow window;
    LocationForm form(file.parent_path());
    form.SetPresenter(&window);
    PlayersForm players(PuppetFolders(file.parent_path(), file.parent_path() / "cache"));
    try {
        if (form.LoadLocation(file.filename().string()) != 0 || failed) return 1;
        if (!puppets.empty()) {
            gGamePhase = kPhasePlay;
            for (Seat seat = 2; seat <= 4; ++seat) {
                if (players.LoadSeatPuppet(seat, puppets[static_cast<std::size_t>(seat - 2)]) != 0) {
                    std::fprintf(stderr, "pallow-scene: can't load %s\n",
                                 puppets[static_cast<std::size_t>(seat - 2)].c_str());
                    return 1;
                }
            }
            players.SetLocation(&form);
            form.SetPuppetLayers(&players);
            for (Seat seat = 2; seat <= 4; ++seat)
                players.PuppetOfSeat(seat).expression = static_cast<std::uint8_t>(expression);
        }
        form.SetOwnCardsShown(true);
        form.ShowStatusText("Your turn: play a card");
        form.ComposeTable();
    } catch (const LocationError& error) {
        std::fprintf(stderr, "pallow-scene: %s\n", error.what());
        return 1;
    }
    form.SetPuppetLayers(nullptr);
    if (!WritePng(form.BackBuffer(), out)) {
        std::fprintf(stderr, "pallow-scene: can't write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, seed %llu\n", out.c_str(), form.BackBuffer().Width(),
                form.BackBuffer().Height(), static_cast<unsigned long long>(seed));
    return 0;
}
