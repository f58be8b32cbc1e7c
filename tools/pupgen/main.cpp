// pupgen: draws one of our puppet characters in its three views and every state the table
// shows, cuts the plug-in's layer pictures, masks and strips from the drawings, checks them
// against the places the table gives them, and writes the pictures and the resource script.
//
//   pupgen --character Puppet.ini --phrases Phrases.txt --voices DIR --out DIR
//          [--preview FILE.png] [--scene FILE.png]
//
// --preview writes every view in every state; with --scene also FILE-table.png, the three
// views at their places on that scene picture. Exits with 1 and a message on any problem, so a
// bad puppet stops the build.

#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "tools/pupgen/Character.h"
#include "tools/pupgen/PhraseBook.h"
#include "tools/pupgen/Preview.h"
#include "tools/pupgen/PuppetViews.h"
#include "tools/pupgen/ResourceScript.h"

namespace pallow::pupgen {
namespace {

struct Options {
    std::string character, phrases, voices, out, preview, scene;
};

Options ParseOptions(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("option " + a.toStdString() + " needs a value");
        const std::string value = args[++i].toStdString();
        if (a == "--character")
            o.character = value;
        else if (a == "--phrases")
            o.phrases = value;
        else if (a == "--voices")
            o.voices = value;
        else if (a == "--out")
            o.out = value;
        else if (a == "--preview")
            o.preview = value;
        else if (a == "--scene")
            o.scene = value;
        else
            throw std::runtime_error("unknown option " + a.toStdString());
    }
    if (o.character.empty() || o.phrases.empty() || o.voices.empty() || o.out.empty()) {
        throw std::runtime_error(
            "usage: pupgen --character Puppet.ini --phrases Phrases.txt --voices DIR --out DIR "
            "[--preview FILE.png] [--scene FILE.png]");
    }
    return o;
}

void SavePng(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "PNG"))
        throw std::runtime_error("cannot write " + path);
}

int Run(const Options& o) {
    const Character character = ReadCharacter(o.character);
    const PhraseBook phrases = ReadPhraseBook(o.phrases);
    const std::array<ViewArt, 3> views = BuildViews(character.look);
    const QImage thumbnail = BuildThumbnail(character.look);
    WritePuppet(character, phrases, views, thumbnail, o.voices, o.out);

    if (!o.preview.empty()) {
        SavePng(ComposeStates(views, thumbnail), o.preview);
        if (!o.scene.empty()) {
            QImage scene;
            if (!scene.load(QString::fromStdString(o.scene)))
                throw std::runtime_error("cannot read " + o.scene);
            std::string stem = o.preview;
            if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0)
                stem.resize(stem.size() - 4);
            SavePng(ComposeOnScene(views, scene, 0), stem + "-table.png");
        }
    }
    return 0;
}

}  // namespace
}  // namespace pallow::pupgen

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    try {
        return pallow::pupgen::Run(pallow::pupgen::ParseOptions(app.arguments()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pupgen: %s\n", e.what());
        return 1;
    }
}
