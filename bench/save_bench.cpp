// What keeping the game saved costs the frame thread, with the saved game in a real folder on
// disk: the end-of-frame check when nothing changed, the same when a variable changed (the text
// made and handed to the writer thread), a whole frame of the middle room with and without a
// change, and, for comparison, what one save costs the writer thread (written, flushed to disk
// and renamed into place) while the frame goes on.
//
//   save_bench [Google Benchmark flags]   as a benchmark
//   save_bench --rows [flags]             as rows of the scripts/bench table
#include "bench_common.h"
#include "bench_screens.h"
#include "headless_host.h"
#include "headless_platform.h"

#include "app/autosave.h"
#include "app/progress.h"
#include "app/saved_game.h"

#include <engine/engine.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// An empty folder of the benchmark's own.
std::filesystem::path EmptyFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("quorvane-save-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// The game in the middle room, a few items in, saving into a folder of its own.
class Game {
public:
    Game() : dir_(EmptyFolder()), platform_(dir_.string()), host_(platform_) {
        platform_.install();
        bench::LaunchGame(bench::AssetDirectory());
        bench::FindScreen("middle_room")->enter(host_);
        game::Index_SkyBall = 1;
        game::Index_3shape = 1;
        bench::StepFrames(host_, 2);
        engine::Engine::get().files().waitUntilWritten();
    }
    ~Game() {
        bench::EndGame();
        std::filesystem::remove_all(dir_);
    }
    // Changes one saved variable back and forth, as a close-up opened and closed does.
    static void Change() { game::AlertIndex = game::AlertIndex == 3 ? 4 : 3; }

private:
    std::filesystem::path dir_;
    engine::HeadlessPlatform platform_;
    quorvane::HeadlessHost host_;
};

void FrameEndUnchanged(benchmark::State& state) {
    Game game;
    for ([[maybe_unused]] auto _ : state)
        game::AutoSave::AtFrameEnd();
}

void FrameEndWithChange(benchmark::State& state) {
    Game game;
    for ([[maybe_unused]] auto _ : state) {
        Game::Change();
        game::AutoSave::AtFrameEnd();
    }
    engine::Engine::get().files().waitUntilWritten(); // after the timed loop
}

void RoomFrame(benchmark::State& state, bool change) {
    Game game;
    engine::Engine& e = engine::Engine::get();
    for ([[maybe_unused]] auto _ : state) {
        if (change) Game::Change();
        e.stepFrame();
    }
    e.files().waitUntilWritten(); // after the timed loop
}

// Off the frame: one save handed over and waited for, the writer thread's whole work.
void WriteToDisk(benchmark::State& state) {
    Game game;
    engine::DataFiles& files = engine::Engine::get().files();
    for ([[maybe_unused]] auto _ : state) {
        Game::Change();
        files.write(game::kSavedGameFile, game::SerializeSavedGame(game::CaptureGame("Main_Room")));
        files.waitUntilWritten();
    }
}

void RegisterAll() {
    benchmark::RegisterBenchmark("save/frame_end_unchanged", FrameEndUnchanged);
    benchmark::RegisterBenchmark("save/frame_end_with_change", FrameEndWithChange);
    benchmark::RegisterBenchmark("save/middle_room_frame", RoomFrame, false);
    benchmark::RegisterBenchmark("save/middle_room_frame_with_change", RoomFrame, true);
    benchmark::RegisterBenchmark("save/write_to_disk", WriteToDisk)->UseRealTime();
}

int Rows(int argc, char** argv) {
    std::string repetitions = "--benchmark_repetitions=5", minTime = "--benchmark_min_time=0.1";
    std::vector<char*> args = {argv[0], repetitions.data(), minTime.data()};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    auto results = bench::RunBenchmarksQuietly(static_cast<int>(args.size()), args.data());
    auto seconds = [&](const char* name, bool real = false) {
        auto it = results.find(name);
        if (it == results.end()) return 0.0;
        return real ? it->second.realSeconds : it->second.cpuSeconds;
    };
    const double unchanged = seconds("save/frame_end_unchanged");
    const double changed = seconds("save/frame_end_with_change");
    const double frame = seconds("save/middle_room_frame");
    const double frameChanged = seconds("save/middle_room_frame_with_change");
    const double disk = seconds("save/write_to_disk", true);
    bench::PrintRow("save frame end", "nothing changed: the check (median of 5)", bench::Duration(unchanged), "< 1 us",
                    bench::YesNo(unchanged < 1e-6));
    bench::PrintRow("save frame end", "a variable changed: the text made and handed over", bench::Duration(changed),
                    "< 20 us", bench::YesNo(changed < 20e-6));
    bench::PrintRow("save middle_room", "frame of logic, nothing to save", bench::Duration(frame), "-", "-");
    bench::PrintRow("save middle_room", "frame of logic with a save every frame", bench::Duration(frameChanged),
                    bench::kLogicBudgetGoal, bench::YesNo(frameChanged * 1e6 < bench::kLogicBudgetMicroseconds));
    bench::PrintRow("save writer", "one save written, flushed and renamed (off the frame thread)",
                    bench::Duration(disk), "-", "-");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    RegisterAll();
    return bench::RunMain(argc, argv, Rows);
}
