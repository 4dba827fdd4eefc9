// The cost of one frame of game logic (input, timers, actions; no drawing) on the headless
// backend, per screen, and the allocations a steady screen makes per frame.
#include "app/game_app.h"
#include "app/progress.h"
#include "app/scene_manager.h"
#include "headless_platform.h"

#include <engine/engine.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Screen {
    const char* name;
    std::function<void(engine::HeadlessPlatform&)> enter;
};

// A game in the middle: half the items held, some used.
void midGame() {
    game::Index_YellowBall = game::Index_GreenBall = game::Index_BlueBall = 1;
    game::Index_SkyBall = 2;
    game::Index_ShatkonRedYellow = 1;
    game::Index_NavrangSqr = 1;
    game::Index_Dismis = 1;
}

void frameCost(benchmark::State& state, const Screen& screen) {
    game::ResetAllProgress();
    engine::HeadlessPlatform platform((std::filesystem::temp_directory_path() / "quorvane-bench").string());
    platform.install();
    engine::Engine& e = engine::Engine::get();
    e.setAssetDirectory(QUORVANE_ASSET_DIR);
    game::GameApp app;
    e.launch(app);
    screen.enter(platform);
    platform.advance(3); // past the menu's lock and any opening animation
    long before = g_allocations.load();
    for (auto _ : state)
        e.stepFrame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    e.shutdown();
}

const Screen kScreens[] = {
    {"menu", [](engine::HeadlessPlatform&) {}},
    {"left_room", [](engine::HeadlessPlatform&) { game::SceneManager::OnLeftRoom(); }},
    {"middle_room", [](engine::HeadlessPlatform&) { game::SceneManager::OnMain_Room(); }},
    {"right_room", [](engine::HeadlessPlatform&) { game::SceneManager::OnRight_Room(); }},
    {"left_room_mid_game",
     [](engine::HeadlessPlatform&) {
         midGame();
         game::SceneManager::OnLeftRoom();
     }},
    {"left_room_bar_hidden",
     [](engine::HeadlessPlatform& p) {
         game::SceneManager::OnLeftRoom();
         p.tap({512, 132});
     }},
};

int registerAll() {
    for (const Screen& s : kScreens)
        benchmark::RegisterBenchmark((std::string("frame/") + s.name).c_str(), frameCost, s);
    return 0;
}
const int kRegistered = registerAll();

} // namespace

BENCHMARK_MAIN();
