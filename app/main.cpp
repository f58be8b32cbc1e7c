#include <cstdio>
#include <exception>

#include "resources/ProgramResources.h"
#include "rules/StringSource.h"

// The main window does not exist yet; the program opens its own resources, as it will at start-up,
// and says so.
int main() {
    try {
        const pallow::ResourceModule& resources = pallow::ProgramResources();
        pallow::SetProgramStrings(&resources);
        const auto version = resources.LoadString(52000, 255);
        std::printf("Zorrin's Pallow (version %s): the game window is not there yet.\n",
                    version ? version->c_str() : "unknown");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Zorrin's Pallow: %s\n", e.what());
        return 1;
    }
    return 0;
}
