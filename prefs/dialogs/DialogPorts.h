#pragma once
// What the dialogs' models ask of the program around them: message boxes and a puppet's
// greeting. The dialogs implement them with the window library and the sound channels; tests put
// recording fakes in their place.

#include <string>

namespace pallow {

class DialogMessages {
  public:
    virtual ~DialogMessages() = default;
    // A message with an OK button; returns when it is closed.
    virtual void Inform(const std::string& text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
};

class PuppetGreetings {
  public:
    virtual ~PuppetGreetings() = default;
    // One greeting of the puppet a reference names; nothing for a custom puppet or a plug-in
    // without greeting clips.
    virtual void PlayGreeting(const std::string& puppetFile) = 0;
};

}  // namespace pallow
