/*
 * Registers a test environment during static initialisation that makes a scratch folder for this
 * process, points the config and cache variables into it and only then creates the QApplication
 * the tests share; both are removed after the last test.
 */
#include "prefs/media/MediaTestApplication.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "resources/ProgramResources.h"
#include "rules/StringSource.h"

namespace pallow::testing {

namespace {

namespace fs = std::filesystem;

// Empty until the environment's SetUp has run, so static initialisers must not use it.
fs::path gFolder;

class MediaEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        gFolder = fs::path(PALLOW_TEST_WORK_DIR) / ("run-" + std::to_string(::getpid()));
        fs::remove_all(gFolder);
        fs::create_directories(gFolder / "config");
        ::setenv("XDG_CONFIG_HOME", (gFolder / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (gFolder / "cache").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        static int argc = 1;
        static char name[] = "media_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        SetProgramStrings(&ProgramResources());
    }
    void TearDown() override {
        delete app_;
        fs::remove_all(gFolder);
    }

  private:
    QApplication* app_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MediaEnvironment);

}  // namespace

const fs::path& MediaTestFolder() { return gFolder; }

}  // namespace pallow::testing
