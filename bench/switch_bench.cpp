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
// The hold of a switch is what the player waits for it: from the start of the frame the tap lands
// in to the end of the first frame that shows the new screen, frames paced at 60 a second, and the
// frames that took (1: the tap's frame shows it; 2: the one after). It is
// taken at every switch of the walkthrough, also those that another switch follows within 30
// frames; a switch with no normal frame of its own is held against the median normal frame of the
// others of its kind.
//
// The walkthrough goes on only once a switch has shown, as a player looks at a new screen before
// tapping again: each hold is that of its own switch.
//
//   switch_bench WALKTHROUGH     rows of the scripts/bench table: the worst switch and close-up
//                                opening, the median of the ratios, and the longest holds
#include "bench_common.h"
#include "bench_screens.h"
#include "desktop_game.h"
#include "desktop_host.h"
#include "script_runner.h"
#include "sdl_audio.h"
#include "sdl_platform.h"
#include "walkthrough.h"

#include "app/progress.h"
#include "app/screen_info.h"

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
    bool play = false; // from the menu to a room
    double longest = 0;
    double normal = 0;     // paced as in play
    double backToBack = 0; // drawn one straight after another
    double hold = -1;      // from the tap's frame to the end of the new screen's first; -1 until shown
    int holdFrames = 0;    // frames run from the tap's frame to the new screen's first, both counted
    Clock::time_point start;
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
        // The player looks at a new screen before tapping again: the walkthrough goes on once the
        // switch this frame made has shown (or after two seconds), so that the next tap is not
        // taken before it, its hold counted into this one's.
        frame();
        for (int i = 0; i < 120 && !switches_.empty() && switches_.back().hold < 0; ++i)
            frame();
    }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { inner_.inject(phase, id, p); }
    void pressKey(engine::Key key) override { inner_.pressKey(key); }
    bool screenshot(const std::string& path, std::string& error) override { return inner_.screenshot(path, error); }

    std::vector<Switch>& switches() { return switches_; }

private:
    void frame() {
        const Screen before = Now();
        const bool fromMenu = game::DescribeRunningScreen().screen == "MainMenu";
        const std::uint64_t drawn = engine::Engine::get().drawnFrameCount();
        const auto start = Clock::now();
        inner_.stepFrame();
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        const bool draws = engine::Engine::get().drawnFrameCount() > drawn;
        // A drawn frame ends the hold of the switch not shown yet.
        const auto endHolds = [&] {
            for (std::size_t i = waiting_; i < switches_.size(); ++i)
                switches_[i].hold = std::chrono::duration<double>(end - switches_[i].start).count();
            waiting_ = switches_.size();
        };
        if (!switches_.empty() && switches_.back().hold < 0) ++switches_.back().holdFrames;
        if (following_ > 0) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        const Screen after = Now();
        if (after != before && (after.closeup != 0 || after.scene != before.scene)) {
            Switch s;
            s.to = after.closeup ? "close-up " + std::to_string(after.closeup)
                                 : std::string(game::DescribeRunningScreen().screen);
            s.closeUp = after.closeup != 0;
            s.play = fromMenu && after.closeup == 0;
            s.longest = seconds;
            s.start = start;
            s.holdFrames = 1;
            switches_.push_back(std::move(s));
            if (draws) endHolds();
            following_ = 30;
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        } else if (draws) {
            endHolds();
        }
        if (following_ > 0 && switches_.back().start != start) {
            switches_.back().longest = std::max(switches_.back().longest, seconds);
            if (--following_ == 0) {
                switches_.back().normal = NormalFrame(true);
                switches_.back().backToBack = NormalFrame(false);
            }
        }
    }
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
    std::size_t waiting_ = 0; // the first switch not shown yet
};

// The median normal frame of the switches of one kind that have one.
double MedianNormal(const std::vector<Switch>& switches, bool closeUps) {
    std::vector<double> normals;
    for (const Switch& s : switches)
        if (s.closeUp == closeUps && s.normal > 0) normals.push_back(s.normal);
    if (normals.empty()) return 0;
    std::sort(normals.begin(), normals.end());
    return normals[normals.size() / 2];
}

// The row of the longest hold over the switches `counted` picks, against a normal frame plus one.
void HoldRow(const std::vector<Switch>& switches, bool closeUps, const char* name, const char* what,
             bool (*counted)(const Switch&)) {
    constexpr double kFrame = 1.0 / 60;
    const double median = MedianNormal(switches, closeUps);
    const Switch* worst = nullptr;
    double worstOver = 0, worstNormal = 0;
    std::size_t count = 0, own = 0, neverShown = 0;
    int mostFrames = 0;
    for (const Switch& s : switches) {
        if (s.closeUp != closeUps || !counted(s)) continue;
        if (s.hold < 0) {
            ++neverShown; // the walkthrough ended first
            continue;
        }
        ++count;
        mostFrames = std::max(mostFrames, s.holdFrames);
        if (s.normal > 0) ++own;
        const double normal = s.normal > 0 ? s.normal : median;
        if (!worst || s.hold - normal > worstOver) {
            worst = &s;
            worstOver = s.hold - normal;
            worstNormal = normal;
        }
    }
    if (!worst) return;
    bench::PrintRow(name,
                    bench::Format("longest hold at %s (tap to its first frame) over %zu of them (%zu with a normal "
                                  "frame of their own, %zu never shown) / a normal frame",
                                  what, count, own, neverShown),
                    bench::Format("%s (%s) against %s; at most %d frame%s", bench::Duration(worst->hold).c_str(),
                                  worst->to.c_str(), bench::Duration(worstNormal).c_str(), mostFrames,
                                  mostFrames == 1 ? "" : "s"),
                    "<= normal + 16.7 ms", bench::YesNo(worstOver <= kFrame));
}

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
    HoldRow(host.switches(), false, "switch hold screen", "a screen switch", [](const Switch&) { return true; });
    HoldRow(host.switches(), false, "switch hold play", "the press of play", [](const Switch& s) { return s.play; });
    HoldRow(host.switches(), true, "switch hold close-up", "a close-up opening", [](const Switch&) { return true; });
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
