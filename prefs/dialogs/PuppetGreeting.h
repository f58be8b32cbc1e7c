#pragma once
// A puppet's greeting, as the Preferences and Puppets dialogs play it when a puppet is chosen:
// one of the plug-in's greeting clips, read from the library as data, played centred.

#include <functional>

#include "prefs/dialogs/DialogPorts.h"
#include "table/puppets/PuppetFiles.h"

namespace pallow {

// The greeting clips are the WAVE resources 4970 .. 4979.
constexpr int kGreetingClipBase = 4970;
constexpr int kGreetingClipCount = 10;
constexpr int kGreetingDraws = 5;

// The clip to play: up to five random draws of 4970 + r (r in 0..9), the first the plug-in has;
// else 4970 when it has that; else -1. `has` tells whether the plug-in holds a clip.
int ChooseGreetingClip(const std::function<bool(int id)>& has);

// The greetings of installed puppet plug-ins, played through the sound effects (so not while
// they are switched off).
class PlugInGreetings final : public PuppetGreetings {
  public:
    explicit PlugInGreetings(PuppetFolders folders) : folders_(std::move(folders)) {}
    void PlayGreeting(const std::string& puppetFile) override;

  private:
    PuppetFolders folders_;
};

}  // namespace pallow
