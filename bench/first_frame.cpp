// Start-up to the first frame on the screen: the desktop game (window, sound, store, the menu and
// its pictures) exits as soon as the engine has drawn its first frame. Against minimal_picture,
// which shows one picture with plain SDL: scripts/bench runs the two in turn for the time, and
// under callgrind for the instructions, and divides.
//
//   first_frame
#include "desktop_game.h"

#include <engine/engine.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Game() {
    // The renderer the machine chooses, and sound: all that a start-up does.
    auto platform = bench::LaunchDesktopGame("first_frame", {.softwareRenderer = false, .sound = true});
    engine::Engine& e = engine::Engine::get();
    while (e.drawnFrameCount() == 0)
        platform->stepFrame(e);
    // Shown: what comes after is no part of the start-up.
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    (void)argc;
    (void)argv;
    return Game();
}
