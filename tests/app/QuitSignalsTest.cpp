// The real program, started as a player starts it, closed by SIGTERM or SIGINT as a logout or
// Ctrl+C in its terminal would: it quits as File > Quit does and saves the preferences.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Registry.h"
#include "prefs/PlugInSettings.h"
#include "prefs/PreferencesStore.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

// Whether the process catches the signal: its bit in the SigCgt mask of /proc/<pid>/status.
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signal - 1)) & 1u;
    }
    return false;
}

// Starts the program with its own user folders; returns its process id.
pid_t StartProgram(const fs::path& root) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string program = std::string(PALLOW_PROGRAM_DIR) + "/pallow";
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The exit status of the process, or -1 when it is still running after the limit (then killed).
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(QuitSignalsTest, TermAndIntCloseTheProgramAsQuitDoesAndSaveThePreferences) {
    for (int signal : {SIGTERM, SIGINT}) {
        const fs::path root =
            fs::path(PALLOW_TEST_WORK_DIR) / ("quit-signal-" + std::to_string(signal));
        fs::remove_all(root);
        fs::create_directories(root / "config");
        const fs::path registryFile = root / "config" / "zorrins-pallow" / "registry";
        {
            // The opening movie is turned off, or every start would wait for it.
            RegistryStore store(registryFile.string());
            store.OpenKey(kPuppetKeyPath, true)->WriteBool("21000", false);
            ASSERT_TRUE(store.Save()) << store.SaveMessage();
        }

        const pid_t pid = StartProgram(root);
        ASSERT_GT(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Catches(pid, signal) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(Catches(pid, signal)) << "the program never took the signal " << signal;
        EXPECT_FALSE(RegistryStore(registryFile.string()).OpenKey(kProgramKeyPath, false))
            << "nothing is saved before the program closes";

        ::kill(pid, signal);
        EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(30)), 0) << "signal " << signal;

        ASSERT_TRUE(fs::exists(registryFile)) << "signal " << signal;
        RegistryStore saved(registryFile.string());
        auto key = saved.OpenKey(kProgramKeyPath, false);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->ReadString(kLocationFileValueName, ""), "locOak_Parlour.dll");
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace pallow
