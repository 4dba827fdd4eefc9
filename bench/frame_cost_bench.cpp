// The cost of one frame of game logic (input, timers, actions; no drawing) on the headless
// backend, per screen, and the allocations a screen makes per frame.
//
//   frame_cost_bench [Google Benchmark flags]   time and allocations per frame, as a benchmark
//   frame_cost_bench --rows [flags]             the same as rows of the scripts/bench table, with
//                                               the live-allocation check of the streaming screens
//   frame_cost_bench --drive SCREEN FRAMES [--before-spawn]
//                                               enters SCREEN, runs FRAMES frames and exits at
//                                               once, for callgrind: two frame counts give the
//                                               instructions of a frame without the start-up.
//                                               --before-spawn first stops on the frame before the
//                                               screen next creates its burst or batch.
//   frame_cost_bench --list                     the screens' names
#include "alloc_counter.h"
#include "bench_common.h"
#include "bench_screens.h"
#include "headless_host.h"
#include "headless_platform.h"

#include <engine/engine.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A game on the headless backend, launched and taken to one screen.
class Game {
public:
    explicit Game(const bench::Screen& screen) : platform_(std::string{}), host_(platform_) {
        platform_.install();
        bench::LaunchGame(bench::AssetDirectory());
        screen.enter(host_);
    }
    ~Game() { bench::EndGame(); }
    bench::Host& host() { return host_; }

private:
    engine::HeadlessPlatform platform_; // the store in memory only
    quorvane::HeadlessHost host_;
};

void FrameCost(benchmark::State& state, const bench::Screen* screen) {
    Game game(*screen);
    engine::Engine& e = engine::Engine::get();
    long before = bench::AllocationCount();
    for ([[maybe_unused]] auto _ : state)
        e.stepFrame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["nodes"] = bench::CountNodes();
}

// Called from main(): the screen table belongs to another file, whose static initialisation may
// not have run before this one's.
void RegisterAll() {
    for (const bench::Screen& s : bench::Screens())
        benchmark::RegisterBenchmark(("frame/" + std::string(s.name)).c_str(), FrameCost, &s);
}

// Steps until the screen has just created a burst or batch (the node count jumps by 10 or more).
int StepPastSpawn(bench::Host& host) {
    int frames = 0;
    for (int before = bench::CountNodes();; before = bench::CountNodes()) {
        host.stepFrame();
        ++frames;
        if (bench::CountNodes() - before >= 10) return frames;
        if (frames > 100000) {
            std::fprintf(stderr, "frame_cost_bench: this screen creates no bursts\n");
            std::exit(1);
        }
    }
}

int Drive(const char* name, int frames, bool beforeSpawn) {
    const bench::Screen* screen = bench::FindScreen(name);
    if (!screen) {
        std::fprintf(stderr, "frame_cost_bench: no screen \"%s\" (see --list)\n", name);
        return 2;
    }
    // Leaks the game on purpose: the process ends right after the frames, so that the two runs
    // callgrind compares differ only by those frames and not by what tearing down costs.
    auto* game = new Game(*screen);
    if (beforeSpawn) {
        StepPastSpawn(game->host());
        // The period is measured, not assumed: the scheduler's clock decides it.
        int period = StepPastSpawn(game->host());
        bench::StepFrames(game->host(), period - 1);
    }
    bench::MeasuredFrames(
        frames, [](void* host) { static_cast<bench::Host*>(host)->stepFrame(); }, &game->host());
    std::fflush(stdout);
    std::_Exit(0);
}

// The streaming screens allocate for what they create; what must not happen is that the heap
// keeps what they remove. Compares the most live heap blocks over the first and the second half
// of 20 s of the stream.
void StreamHeapRows(const bench::Screen& screen) {
    Game game(screen);
    engine::Engine& e = engine::Engine::get();
    constexpr int kHalf = 600;
    long peak[2] = {0, 0};
    long allocs = bench::AllocationCount();
    int bursts = 0;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < kHalf; ++i) {
            const int nodes = bench::CountNodes();
            e.stepFrame();
            bursts += bench::CountNodes() - nodes >= 10;
            peak[half] = std::max(peak[half], bench::LiveAllocations());
        }
    }
    const double made = static_cast<double>(bench::AllocationCount() - allocs);
    std::string name = "frame " + std::string(screen.name);
    bench::PrintRow(name, "allocations per frame; per burst of new sprites (by design)",
                    bench::Format("%.2f; %.0f", made / (2 * kHalf), bursts ? made / bursts : 0), "-", "-");
    bench::PrintRow(name, "most live heap blocks, 2nd 10 s vs 1st",
                    bench::Format("%+ld (%ld vs %ld)", peak[1] - peak[0], peak[1], peak[0]), "no growth",
                    bench::YesNo(peak[1] <= peak[0]));
}

int Rows(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5", minTime = "--benchmark_min_time=0.05";
    args.insert(args.begin() + 1, repetitions.data());
    args.insert(args.begin() + 2, minTime.data());
    auto results = bench::RunBenchmarksQuietly(static_cast<int>(args.size()), args.data());
    for (const bench::Screen& s : bench::Screens()) {
        auto it = results.find("frame/" + std::string(s.name));
        if (it == results.end()) continue;
        const bench::BenchmarkResult& r = it->second;
        std::string name = "frame " + std::string(s.name);
        bench::PrintRow(name, "time per frame (median of 5)", bench::Duration(r.cpuSeconds), bench::kLogicBudgetGoal,
                        bench::YesNo(r.cpuSeconds * 1e6 < bench::kLogicBudgetMicroseconds));
        double allocs = r.counters.count("allocs/frame") ? r.counters.at("allocs/frame") : 0;
        if (s.steady)
            bench::PrintRow(name, "allocations per frame", bench::Format("%.3g", allocs), "0",
                            bench::YesNo(allocs == 0));
        else
            StreamHeapRows(s);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const bench::Screen& s : bench::Screens())
            std::printf("%.*s\t%.*s\n", static_cast<int>(s.name.size()), s.name.data(),
                        static_cast<int>(s.description.size()), s.description.data());
        return 0;
    }
    RegisterAll();
    if (argc >= 4 && std::strcmp(argv[1], "--drive") == 0)
        return Drive(argv[2], std::atoi(argv[3]), argc >= 5 && std::strcmp(argv[4], "--before-spawn") == 0);
    return bench::RunMain(argc, argv, Rows);
}
