// zkgen: draws one of our puppet characters as a custom puppet, the folder of JPEG pictures a
// player's own puppet is made of, laid out by the program's own custom-puppet layout.
//
//   zkgen --character Puppet.ini --out "<folder>/ZK <Name>"
//
// Put the folder into the "Plug Ins" folder of the program folder to use it as your network
// puppet (Preferences, Identity). Exits with 1 and a message on any problem.

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "common/LocationRect.h"
#include "resources/ProgramResources.h"
#include "tools/pupgen/Character.h"
#include "tools/pupgen/CustomPuppet.h"

namespace pallow::pupgen {
namespace {

// The layout as the program reads it: a missing rectangle is all zero.
CustomLayout ReadProgramLayout() {
    CustomLayout layout;
    const ResourceModule& strings = ProgramResources();
    for (int offset : {0, 2, 4}) {
        for (int id :
             {5000, 5100, 5200, 5210, 5300, 5400, 6100, 6105, 6110, 6400, 6410, 6500, 6510}) {
            const auto text = strings.LoadString(static_cast<std::uint32_t>(id + offset), 255);
            layout.rects[id + offset] = text ? ParseLocationRect(*text).value_or(Rect{}) : Rect{};
        }
        for (int flag : {45100, 45200, 45210, 45300, 45310, 45400}) {
            const auto text = strings.LoadString(static_cast<std::uint32_t>(flag + offset), 255);
            if (text && *text == "1") layout.fullFrameFlags.push_back(flag + offset);
        }
    }
    return layout;
}

int Run(const QStringList& args) {
    std::string character, out;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("option " + a.toStdString() + " needs a value");
        const std::string value = args[++i].toStdString();
        if (a == "--character")
            character = value;
        else if (a == "--out")
            out = value;
        else
            throw std::runtime_error("unknown option " + a.toStdString());
    }
    if (character.empty() || out.empty())
        throw std::runtime_error(
            "usage: zkgen --character Puppet.ini --out \"<folder>/ZK <Name>\"");
    const Character ch = ReadCharacter(character);
    const auto pictures = DrawCustomPuppet(ch.look, ReadProgramLayout());
    WriteCustomPuppet(pictures, out);
    std::printf("zkgen: %zu pictures of %s in %s\n", pictures.size(), ch.display_name.c_str(),
                out.c_str());
    return 0;
}

}  // namespace
}  // namespace pallow::pupgen

int main(int argc, char** argv) {
    // It only draws: no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        return pallow::pupgen::Run(app.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zkgen: %s\n", e.what());
        return 1;
    }
}
