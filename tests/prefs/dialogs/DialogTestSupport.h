#pragma once
// Recording stand-ins for what the dialogs' models ask of the program.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DibImage.h"
#include "prefs/dialogs/DialogPorts.h"

namespace pallow::testing {

class RecordingMessages final : public DialogMessages {
  public:
    void Inform(const std::string& text) override { informed.push_back(text); }
    bool Confirm(const std::string& text) override {
        asked.push_back(text);
        const bool answer = answers.empty() ? true : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    }
    std::vector<std::string> informed;
    std::vector<std::string> asked;
    std::vector<bool> answers;  // in order; OK once they run out
};

class RecordingGreetings final : public PuppetGreetings {
  public:
    void PlayGreeting(const std::string& puppetFile) override { played.push_back(puppetFile); }
    std::vector<std::string> played;
};

// A fresh scratch folder of the test program.
std::filesystem::path ScratchFolder(const std::string& name);
// A JPEG file of one colour.
std::filesystem::path WriteJpeg(const std::filesystem::path& file, int width, int height,
                                std::uint32_t rgb);

}  // namespace pallow::testing
