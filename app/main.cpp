#include <cstdio>

#include "resources/ProgramResourceImage.h"

// The main window does not exist yet; the program says so and shows that its resources load.
int main() {
    std::printf("Zorrin's Pallow: the game window is not there yet (%zu bytes of resources built).\n",
                pallow::ProgramResourceImage().size());
    return 0;
}
