// The longest frame around each screen switch and close-up opening, against a normal frame of the
// screen it leads to, over the whole game played on the desktop backend (SDL's software renderer).
//
// Frames run back to back, as fast as they go, but for the frame a switch happens in and the 30
// after it (where pictures come in and are uploaded), which run at 60 frames a second as in play,
// so that the worker decodes in the time it has then. A normal frame of that screen is one drawn
// whole once it has settled: the median of five frames made to draw again, at the same 60 frames a
// second. Drawn back to back instead, a frame finds the caches warm from the one before and the
// processor still busy, which no frame in play does: the ratio against those is shown beside.
//
//   switch_bench WALKTHROUGH     rows of the scripts/bench table: the worst switch and close-up
//                                opening, and the median of the ratios
#include "bench_common.h"
#include "bench_screens.h"
#include "desktop_game.h"
#include "desktop_host.h"
#include "script_runner.h"
#include "sdl_audio.h"
#include "sdl_platform.h"
#include "walkthrough.h"

#include "app/progress.h"

#include <engine/engine.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Switch {
    std::string to; // "Main_Room", "close-up 7"
    bool closeUp = false;
    double longest = 0;
    double normal = 0;     // paced as in play
    double backToBack = 0; // drawn one straight after another
};

// What the player sees: the running scene and the close-up open over it.
struct Screen {
    const void* scene = nullptr;
    int closeup = 0;
    bool operator==(const Screen&) const = default;
};

Screen Now() { return {engine::Engine::get().runningScene(), game::IS_ALERTOPEN ? game::AlertIndex : 0}; }

class TimingHost : public quorvane::Host {
public:
    explicit TimingHost(engine::SdlPlatform& platform) : inner_(platform) {}

    void stepFrame() override {
        const Screen before = Now();
        const auto start = Clock::now();
        inner_.stepFrame();
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        if (following_ > 0) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        const Screen after = Now();
        if (after != before && (after.closeup != 0 || after.scene != before.scene)) {
            switches_.push_back({after.closeup ? "close-up " + std::to_string(after.closeup) : "a new screen",
                                 after.closeup != 0, seconds, 0});
            following_ = 30;
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        } else if (following_ > 0) {
            switches_.back().longest = std::max(switches_.back().longest, seconds);
            if (--following_ == 0) {
                switches_.back().normal = NormalFrame(true);
                switches_.back().backToBack = NormalFrame(false);
            }
        }
    }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { inner_.inject(phase, id, p); }
    bool screenshot(const std::string& path, std::string& error) override { return inner_.screenshot(path, error); }

    std::vector<Switch>& switches() { return switches_; }

private:
    double NormalFrame(bool paced) {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            if (paced) std::this_thread::sleep_for(std::chrono::microseconds(16667));
            engine::Engine::get().redrawNextFrame();
            const auto start = Clock::now();
            inner_.stepFrame();
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        return times[2];
    }

    quorvane::DesktopHost inner_;
    std::vector<Switch> switches_;
    int following_ = 0;
};

int Rows(const char* walkthrough) {
    std::ifstream source(walkthrough);
    if (!source) {
        std::fprintf(stderr, "switch_bench: cannot read %s\n", walkthrough);
        return 1;
    }
    std::istringstream script(quorvane::WalkthroughAsScript(source));
    auto platform = bench::LaunchDesktopGame("switch_bench");
    TimingHost host(*platform);
    std::ostringstream out, err;
    quorvane::ScriptRunner runner(host, out, err);
    if (runner.run(script) != 0) {
        std::fprintf(stderr, "switch_bench: the walkthrough failed: %s\n", err.str().c_str());
        return 1;
    }
    for (bool closeUps : {false, true}) {
        const Switch* worst = nullptr;
        std::vector<double> ratios;
        double worstBackToBack = 0;
        for (const Switch& s : host.switches()) {
            if (s.closeUp != closeUps || s.normal <= 0) continue;
            ratios.push_back(s.longest / s.normal);
            if (!worst || s.longest / s.normal > worst->longest / worst->normal) worst = &s;
            if (s.backToBack > 0) worstBackToBack = std::max(worstBackToBack, s.longest / s.backToBack);
        }
        if (!worst) continue;
        std::sort(ratios.begin(), ratios.end());
        const double r = worst->longest / worst->normal;
        bench::PrintRow(
            closeUps ? "switch close-up" : "switch screen",
            bench::Format("longest frame around %s / a whole frame of it at 60 a second (worst of %zu; median; "
                          "worst against frames drawn back to back)",
                          closeUps ? "an opening" : "a switch", ratios.size()),
            bench::Format("%.2f (%s: %s / %s); %.2f; %.2f", r, worst->to.c_str(),
                          bench::Duration(worst->longest).c_str(), bench::Duration(worst->normal).c_str(),
                          ratios[ratios.size() / 2], worstBackToBack),
            "<= 2.00", bench::YesNo(r <= 2));
    }
    bench::EndGame();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc != 2) {
        std::fprintf(stderr, "usage: switch_bench WALKTHROUGH\n");
        return 2;
    }
    return Rows(argv[1]);
}
