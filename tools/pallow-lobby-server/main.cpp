// pallow-lobby-server: our lobby server, for a club, a LAN or the tests. See README.md.
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "LobbyServer.h"

namespace {

pallow::lobbyserver::LobbyServer* gServer = nullptr;

void StopOnSignal(int) {
    if (gServer != nullptr) gServer->Stop();
}

int HashPasswordFromInput() {
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    const std::string hash = pallow::lobbyserver::HashPassword(password);
    if (hash.empty()) {
        std::fprintf(stderr, "pallow-lobby-server: the password could not be hashed\n");
        return 1;
    }
    std::printf("%s\n", hash.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pallow::lobbyserver;
    ServerOptions options;
    bool hashPassword = false;
    std::string error;
    if (!ParseServerOptions(argc, argv, options, hashPassword, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (hashPassword) return HashPasswordFromInput();

    LobbyServer server(options);
    if (!server.Start(error)) {
        std::fprintf(stderr, "pallow-lobby-server: %s\n", error.c_str());
        return 1;
    }
    if (!server.Seed(error)) {
        std::fprintf(stderr, "pallow-lobby-server: %s\n", error.c_str());
        return 1;
    }
    gServer = &server;
    struct sigaction action {};
    action.sa_handler = StopOnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    server.reply = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    std::printf("READY port=%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    if (options.control) {
        // Control lines come on standard input; its end ends the server. The reader is left
        // behind at exit, blocked in its read.
        std::thread([&server] {
            std::string line;
            while (std::getline(std::cin, line)) {
                if (!line.empty()) server.PostControl(line);
            }
            server.EndOfControl();
        }).detach();
    }
    server.Run();
    gServer = nullptr;
    return 0;
}
