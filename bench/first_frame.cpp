// Start-up to the first frame on the screen: the desktop game (window, sound, store, the menu and
// its pictures) exits as soon as the engine has drawn its first frame. Against minimal_picture,
// which shows one picture with plain SDL: scripts/bench runs the two in turn for the time, and
// under callgrind for the instructions, and divides.
//
//   first_frame
#include "bench_screens.h"
#include "sdl_platform.h"

#include <engine/engine.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Game() {
    engine::SdlOptions options;
    options.vsync = false;
    options.followWindowFocus = false;
    std::string error;
    auto platform = engine::SdlPlatform::create(options, error);
    if (!platform) {
        std::fprintf(stderr, "first_frame: %s\n", error.c_str());
        return 1;
    }
    platform->install();
    bench::LaunchGame(bench::AssetDirectory());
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
