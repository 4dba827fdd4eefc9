// The processor time of the desktop game standing on one screen with the real frame loop (paced
// to 60 frames a second, SDL's software renderer), against two plain SDL programs on the same
// kind of window: one that presents one picture once and then only waits for events at the same
// pace (the floor: what any program showing a still picture must spend), and one that draws that
// picture again every frame (what a game that redraws everything spends at the least).
//
//   idle_bench CASE SECONDS     runs one case, prints its processor seconds per second of
//                               wall-clock time; CASE is floor, redraw or a screen's name, which
//                               also prints the walks through its scene per second
//
// Sound is closed: the mixer's work is the same whatever is drawn and would blur the figures.
// scripts/bench runs the cases in turn, several rounds, and divides medians.
#include "bench_common.h"
#include "bench_screens.h"
#include "desktop_game.h"
#include "desktop_host.h"
#include "sdl_audio.h"
#include "sdl_platform.h"

#include <engine/engine.h>

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kInterval = 1.0 / 60;
constexpr const char* kPicture = "BG_Main_Room_1_1-ipad.jpg";

double ProcessorSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs `frame` for `seconds`, sleeping after each one until the next is due when `pace` is set;
// the processor seconds spent per wall-clock second.
template <typename F> double Run(double seconds, bool pace, F&& frame) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kInterval));
    const double cpu0 = ProcessorSeconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto next = start;
    while (Clock::now() < end && frame()) {
        next += period;
        if (pace) std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return (ProcessorSeconds() - cpu0) / wall;
}

int Plain(bool redraw, double seconds) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    int w = 0, h = 0, channels = 0;
    const std::string path = bench::AssetDirectory() + "/" + kPicture;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(texture, nullptr, pixels, w * 4);
    stbi_image_free(pixels);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    auto draw = [&] {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    draw();
    const double share = Run(seconds, true, [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (redraw) draw();
        return true;
    });
    std::printf("%.6f\n", share);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int Game(const bench::Screen& screen, double seconds) {
    auto platform = bench::LaunchDesktopGame("idle_bench");
    quorvane::DesktopHost host(*platform);
    screen.enter(host);
    engine::Engine& e = engine::Engine::get();
    // Settled and drawn, as a player would find it.
    // The game's own loop, which paces itself.
    Run(0.5, false, [&] { return platform->runFrame(e); });
    const std::uint64_t walks = e.sceneWalkCount();
    const auto start = Clock::now();
    const double share = Run(seconds, false, [&] { return platform->runFrame(e); });
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.6f %.2f\n", share, static_cast<double>(e.sceneWalkCount() - walks) / wall);
    bench::EndGame();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc != 3) {
        std::fprintf(stderr, "usage: idle_bench floor|redraw|SCREEN SECONDS\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    if (std::strcmp(argv[1], "floor") == 0) return Plain(false, seconds);
    if (std::strcmp(argv[1], "redraw") == 0) return Plain(true, seconds);
    const bench::Screen* screen = bench::FindScreen(argv[1]);
    if (!screen) {
        std::fprintf(stderr, "idle_bench: no screen \"%s\"\n", argv[1]);
        return 2;
    }
    return Game(*screen, seconds);
}
