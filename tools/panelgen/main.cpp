// panelgen --layout pallow.rc --fonts <folder> --out <folder> [--preview panels.png]
//
// Draws the program's overlay panels into Windows bitmaps for its resource script: the bid panel,
// normal and lit, with their mask; the trump chooser likewise; the contract panel with its mask
// and the four trump icons; the score panel with its mask. Sizes and button places come from the
// layout rectangles of the same script; the tool fails when a picture would not fit them. The
// hidden picture the table shows from its corner is drawn too, with its mask, the frames of the
// game-over banners (won_0..3, lost_0..2) with theirs, the about window's picture and the chat
// window's picture buttons, and the lobby's pictures (its service picture, the profile strip, the
// lobby window's background, the eight room pictures, the list icons and the stock banner).

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/artkit/BmpFile.h"
#include "tools/panelgen/BannerArt.h"
#include "tools/panelgen/ChatButtonArt.h"
#include "tools/panelgen/HiddenPictureArt.h"
#include "tools/panelgen/LobbyArt.h"
#include "tools/panelgen/PanelArt.h"
#include "tools/panelgen/PanelLayout.h"

namespace {

using namespace pallow::panelgen;
namespace artkit = pallow::artkit;

int Usage() {
    std::fprintf(stderr,
                 "usage: panelgen --layout pallow.rc --fonts <folder> --out <folder> "
                 "[--preview panels.png]\n");
    // Exit status 2 means a wrong command line; a failure while drawing or writing gives 1.
    return 2;
}

QFont LoadFont(const std::filesystem::path& file) {
    // Qt's font database needs the QGuiApplication to exist already, so main creates it before
    // calling this. A file that can't be read or used as a font gives -1.
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    if (id < 0) throw std::runtime_error("can't load the font " + file.string());
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setBold(true);
    // Stops Qt from fetching missing glyphs from other fonts on the machine, which would make the
    // pictures differ from one system to the next.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// A button must be covered wholly, and the lit picture must cover exactly what the normal does.
void CheckPanel(const PanelPictures& pictures, const std::vector<QRect>& buttons,
                const char* name) {
    // The normal picture's mask serves for both forms, because WritePanel writes only that one.
    const artkit::IndexedImage mask = MaskOf(pictures.normal);
    if (!pictures.lit.isNull()) {
        // Compares every pixel's coverage, so even a one-step difference at an antialiased edge
        // fails the run.
        if (MaskOf(pictures.lit).pixels != mask.pixels)
            throw std::runtime_error(std::string(name) + ": the lit picture's mask differs");
    }
    for (const QRect& r : buttons) {
        // This has to come before the loops below, which index the mask without any bounds check
        // of their own.
        if (!QRect(0, 0, mask.width, mask.height).contains(r))
            throw std::runtime_error(std::string(name) + ": a button lies outside the panel");
        // QRect's bottom and right are the last pixels inside it, hence the inclusive comparisons.
        // Index 0 means full coverage.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (mask.pixels[static_cast<std::size_t>(y) * mask.width + x] != 0)
                    throw std::runtime_error(std::string(name) + ": a button is not opaque");
    }
}

void WritePanel(const PanelPictures& pictures, const std::filesystem::path& out,
                const std::string& stem) {
    // Writes stem.bmp, then stem_lit.bmp if there is a lit form, then stem_mask.bmp. For a panel
    // with a lit form CheckPanel has to run first, as nothing here notices a lit picture that
    // disagrees with the mask.
    artkit::WriteBmp24Straight(pictures.normal, (out / (stem + ".bmp")).string());
    if (!pictures.lit.isNull())
        artkit::WriteBmp24Straight(pictures.lit, (out / (stem + "_lit.bmp")).string());
    artkit::WriteBmp8(MaskOf(pictures.normal), (out / (stem + "_mask.bmp")).string());
}

// Every picture on one sheet over a green baize, three times enlarged, to be looked at.
void WritePreview(const std::vector<QImage>& pictures, const std::string& path) {
    // Starts with the left gap, and each picture adds its width and the gap after it: widths of
    // 100 and 50 make 8 + 108 + 58 = 174.
    int width = 8;
    int height = 0;
    for (const QImage& image : pictures) {
        width += image.width() + 8;
        height = std::max(height, image.height());
    }
    // The 16 rows are a gap of 8 above and below the tallest picture; shorter ones are aligned at
    // the top.
    QImage sheet(width, height + 16, QImage::Format_RGB32);
    sheet.fill(QColor(38, 96, 54));
    QPainter p(&sheet);
    int x = 8;
    for (const QImage& image : pictures) {
        // Drawn with its alpha, so shadows and soft edges blend into the baize.
        p.drawImage(x, 8, image);
        x += image.width() + 8;
    }
    // The painter must let go of the sheet before the next line replaces it.
    p.end();
    // Fast transformation repeats each pixel as a 3 by 3 block, so single pixels stay sharp enough
    // to judge.
    sheet = sheet.scaled(sheet.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // QImage::save reports failure only through its result, so it is turned into an exception
    // here.
    if (!sheet.save(QString::fromStdString(path), "PNG"))
        throw std::runtime_error("can't write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string layoutFile;
    std::string fonts;
    std::string out;
    std::string preview;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so an argument in last place can't be a complete option: a
        // closing "--out" with no folder ends in the usage text. If an option is given twice, the
        // later value wins.
        if (i + 1 >= argc) return Usage();
        if (arg == "--layout")
            layoutFile = argv[++i];
        else if (arg == "--fonts")
            fonts = argv[++i];
        else if (arg == "--out")
            out = argv[++i];
        else if (arg == "--preview")
            preview = argv[++i];
        else
            return Usage();
    }
    // Only the preview may be left out.
    if (layoutFile.empty() || fonts.empty() || out.empty()) return Usage();

    // Created after the arguments are checked, so a wrong command line is answered without
    // starting Qt's GUI, and before LoadFont, which depends on it.
    QGuiApplication app(argc, argv);
    try {
        const PanelLayout layout = PanelLayout::FromResourceScript(layoutFile);
        const PanelFonts panelFonts{LoadFont(std::filesystem::path(fonts) / "DejaVuSans-Bold.ttf")};
        // An existing folder is fine. A failure throws filesystem_error, which the handler at the
        // end catches like the others.
        std::filesystem::create_directories(out);

        const PanelPictures bid = DrawBidPanel(layout, panelFonts);
        std::vector<QRect> bidButtons;
        for (int b : {0, 2, 3, 4, 5}) bidButtons.push_back(layout.BidButton(b));
        // Checked before anything of this panel is written, so a faulty panel leaves no new files;
        // panels written earlier in the run stay on disk.
        CheckPanel(bid, bidButtons, "bid panel");
        WritePanel(bid, out, "bid");

        const PanelPictures trump = DrawTrumpChooser(layout);
        std::vector<QRect> suitButtons;
        for (int s = 0; s < 4; ++s) suitButtons.push_back(layout.SuitButton(s));
        CheckPanel(trump, suitButtons, "trump chooser");
        WritePanel(trump, out, "trump");

        // Not passed to CheckPanel, as it has neither buttons nor a lit form; DrawContractPanel
        // itself throws if the trump icon doesn't fit.
        const PanelPictures contract = DrawContractPanel(layout, panelFonts);
        WritePanel(contract, out, "contract");
        // Indexed by suit number, so the order must match the one DrawSuitIcon takes.
        const char* suitNames[] = {"spades", "hearts", "clubs", "diamonds"};
        std::vector<QImage> icons;
        for (int s = 0; s < 4; ++s) {
            icons.push_back(DrawSuitIcon(s));
            artkit::WriteBmp24Straight(
                icons.back(),
                (std::filesystem::path(out) / (std::string("icon_") + suitNames[s] + ".bmp"))
                    .string());
        }

        const PanelPictures score = DrawScorePanel(layout, panelFonts);
        WritePanel(score, out, "score");

        // With a null lit picture this writes just hidden.bmp and hidden_mask.bmp.
        WritePanel({DrawHiddenPicture(panelFonts), {}}, out, "hidden");
        artkit::WriteBmp24(DrawAboutPicture(panelFonts),
                           (std::filesystem::path(out) / "about.bmp").string());

        std::vector<QImage> chatButtons;
        // The order is happy, happy pressed, sad, sad pressed, which is also their order on the
        // preview sheet. The names run from chat_happy.bmp to chat_sad_down.bmp.
        for (const bool happy : {true, false}) {
            for (const bool pressed : {false, true}) {
                chatButtons.push_back(DrawChatButton(happy, pressed));
                artkit::WriteBmp24(chatButtons.back(),
                                   (std::filesystem::path(out) /
                                    (std::string("chat_") + (happy ? "happy" : "sad") +
                                     (pressed ? "_down" : "") + ".bmp"))
                                       .string());
            }
        }

        const std::vector<QImage> won = DrawWonBanner(panelFonts);
        // The file numbers follow the frames' order in the vector, counted from 0, and the number
        // of files is however many frames were drawn.
        for (std::size_t i = 0; i < won.size(); ++i)
            WritePanel({won[i], {}}, out, "won_" + std::to_string(i));
        const std::vector<QImage> lost = DrawLostBanner(panelFonts);
        for (std::size_t i = 0; i < lost.size(); ++i)
            WritePanel({lost[i], {}}, out, "lost_" + std::to_string(i));

        const std::filesystem::path folder(out);
        // The file names below are tied to these positions, so a picture inserted here shifts the
        // indices after it.
        std::vector<QImage> lobby = {DrawServicePicture(panelFonts), DrawProfileStrip(panelFonts),
                                     DrawLobbyBackground(panelFonts), DrawStockBanner(panelFonts)};
        artkit::WriteBmp24(lobby[0], (folder / "lobby_service.bmp").string());
        artkit::WriteBmp24(lobby[1], (folder / "lobby_strip.bmp").string());
        artkit::WriteBmp24(lobby[2], (folder / "lobby_background.bmp").string());
        artkit::WriteBmp24(lobby[3], (folder / "lobby_banner.bmp").string());
        std::vector<QImage> rooms;
        for (int room = 0; room < kRoomCount; ++room) {
            rooms.push_back(DrawRoomPicture(room, panelFonts));
            artkit::WriteBmp24(rooms.back(),
                               (folder / ("lobby_room_" + std::to_string(room) + ".bmp")).string());
        }
        // The list icons join the rooms' vector so that they appear after the rooms on the same
        // preview sheet; their file numbers still start at 0.
        for (int icon = 0; icon < kListIconCount; ++icon) {
            rooms.push_back(DrawListIcon(icon, panelFonts));
            artkit::WriteBmp24(rooms.back(),
                               (folder / ("lobby_icon_" + std::to_string(icon) + ".bmp")).string());
        }

        if (!preview.empty()) {
            std::vector<QImage> all{bid.normal, bid.lit,         trump.normal,
                                    trump.lit,  contract.normal, score.normal};
            all.insert(all.end(), icons.begin(), icons.end());
            all.insert(all.end(), chatButtons.begin(), chatButtons.end());
            WritePreview(all, preview);
            std::vector<QImage> banners = won;
            banners.insert(banners.end(), lost.begin(), lost.end());
            // The further sheets go beside the first under names made from its stem:
            // art/panels.png brings art/panels-banners.png, art/panels-lobby.png and
            // art/panels-rooms.png. They are PNG files whatever extension was given.
            const std::filesystem::path sheet(preview);
            WritePreview(banners,
                         (sheet.parent_path() / (sheet.stem().string() + "-banners.png")).string());
            WritePreview(lobby,
                         (sheet.parent_path() / (sheet.stem().string() + "-lobby.png")).string());
            WritePreview(rooms,
                         (sheet.parent_path() / (sheet.stem().string() + "-rooms.png")).string());
        }
    } catch (const std::exception& error) {
        // Errors thrown by the layout, the fonts, the checks and the preview all end here as one
        // line on stderr, and the status of 1 lets a build step stop on them.
        std::fprintf(stderr, "panelgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
