// Start-up to the first frame on the screen: the desktop game (window, sound, store, the menu and
// its pictures) exits as soon as the engine has drawn its first frame. Against minimal_picture,
// which shows one picture with plain SDL: scripts/bench runs the two in turn for the time, and
// under callgrind for the instructions, and divides.
//
//   first_frame           exits once the menu's first frame is drawn
//   first_frame --room    then lets the menu's lock open, presses play and prints the seconds
//                         from the press to the first frame drawn of the room (frames paced at
//                         60 a second from the press on), then exits
//
// A new screen's first frame is drawn only once its pictures are in (the window keeps the last
// frame until then), so the room is timed to the engine's drawn-frame count, not to the switch.
#include "bench_screens.h"
#include "desktop_game.h"
#include "desktop_host.h"

#include <engine/engine.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The play button, in window points (origin bottom-left) of the 1024 by 768 window.
constexpr engine::Vec2 kPlay{500, 150};
// The menu takes no touch until its lock has opened.
constexpr double kMenuLockSeconds = 2;

int Game(bool room) {
    // The renderer the machine chooses, and sound: all that a start-up does.
    auto platform = bench::LaunchDesktopGame("first_frame", {.softwareRenderer = false, .sound = true});
    engine::Engine& e = engine::Engine::get();
    while (e.drawnFrameCount() == 0)
        platform->stepFrame(e);
    if (room) {
        quorvane::DesktopHost host(*platform);
        bench::StepSeconds(host, kMenuLockSeconds);
        const void* menu = e.runningScene();
        // True when this step drew a frame of a screen other than the menu: the room's first.
        // Frames at 60 a second, as in play, so that the picture worker has the time it has then.
        const auto roomDrawn = [&] {
            const std::uint64_t before = e.drawnFrameCount();
            const auto start = Clock::now();
            host.stepFrame();
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            return e.runningScene() != menu && e.drawnFrameCount() > before;
        };
        const auto press = Clock::now();
        host.inject(engine::TouchPhase::Began, 0, kPlay);
        bool drawn = roomDrawn();
        host.inject(engine::TouchPhase::Ended, 0, kPlay);
        drawn = drawn || roomDrawn();
        for (int frames = 0; !drawn; ++frames) {
            if (frames == 600) {
                std::fprintf(stderr, "first_frame: no frame of the room was drawn\n");
                return 1;
            }
            drawn = roomDrawn();
        }
        std::printf("%.6f\n", std::chrono::duration<double>(Clock::now() - press).count());
    }
    // Shown: what comes after is no part of the start-up.
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool room = argc == 2 && std::strcmp(argv[1], "--room") == 0;
    if (argc > 2 || (argc == 2 && !room)) {
        std::fprintf(stderr, "usage: first_frame [--room]\n");
        return 2;
    }
    return Game(room);
}
