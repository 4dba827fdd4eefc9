/*
 * Drives the game with weighted random touches, waits and trips to the background, and after each
 * event compares progress, open layers, scene size and logged picture errors with rules that must
 * hold. A single generator, seeded once, feeds each random choice, so changing the number or order
 * of draws changes what a seed replays. A run can first play part of a walkthrough, and can finish
 * the game afterwards to show that the random events left no dead end.
 */
#include "monkey.h"

#include "stop_signal.h"

#include "hint_player.h"
#include "walkthrough.h"

#include "app/layout.h"
#include "app/progress.h"
#include "app/screen_info.h"
#include "closeup/closeup_table.h"
#include "rooms/item_catalogue.h"

#include <engine/engine.h>
#include <engine/log.h>
#include <engine/sprite.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace quorvane {
namespace {

constexpr std::size_t kNodeCeiling = 2000;

// Carries the parent's transform down the tree to get boxes in window coordinates. A hidden node
// ends the descent, so its children are left out too, while a node skipped for its size still has
// its children visited. The limit of 1000 is compared with the node's own width, before any
// scaling.
void collectTargets(const engine::Node& node, const engine::AffineTransform& parentToWindow,
                    std::vector<engine::Rect>& out) {
    if (!node.isVisible()) return;
    engine::AffineTransform toWindow = parentToWindow.then(node.toParentTransform());
    engine::Size size = node.contentSize();
    // Full-window layers and backgrounds are not targets of their own.
    if (size.width > 0 && size.height > 0 && size.width < 1000) out.push_back(toWindow.applyToRect({{0, 0}, size}));
    for (const auto& child : node.children())
        collectTargets(*child, toWindow, out);
}

// Counts the node itself and everything below it, hidden nodes included, unlike collectTargets().
std::size_t countNodes(const engine::Node& node) {
    std::size_t n = 1;
    for (const auto& child : node.children())
        n += countNodes(*child);
    return n;
}

// Holds the state of one run. The opened_ flags and missingPicture_ are never reset, so a second
// run() on the same object would start with the first one's findings.
class Monkey {
public:
    Monkey(Host& host, std::uint64_t seed) : host_(host), seed_(seed), random_(seed) {}

    MonkeyResult run(long events, const Walkthrough* walkthrough, std::size_t warmup, bool finishByHints) {
        // The warm-up comes before the log sink and remember(), so its missing pictures do not
        // fail the run and the first check compares with the progress the warm-up left.
        if (walkthrough) walkthrough->playVisits(host_, warmup);
        // The sink captures this object, which lives only as long as the call in RunMonkey(), so
        // it is replaced before run() returns. Only the first missing picture is kept.
        engine::setLogSink([this](const std::string& line) {
            if (line.rfind("texture:", 0) == 0 && missingPicture_.empty()) missingPicture_ = line;
            std::fprintf(stderr, "%s\n", line.c_str());
        });
        remember();
        MonkeyResult result;
        for (long i = 1; i <= events && StopSignal() == 0; ++i) {
            event();
            // Set before the check, so a failing event is counted: a failure at event 7 leaves 7
            // here.
            result.eventsRun = i;
            std::string problem = check();
            if (!problem.empty()) {
                result.ok = false;
                result.message =
                    "monkey: seed " + std::to_string(seed_) + ", event " + std::to_string(i) + ": " + problem;
                break;
            }
        }
        for (bool seen : opened_)
            result.closeupsOpened += seen ? 1 : 0;
        for (const auto& item : game::AllItems())
            result.itemsFound += *item.global > 0 ? 1 : 0;
        // Finishing is tried only when the checks passed and no signal came. The hints win if both
        // ways are given, and the condition guarantees a walkthrough whenever finishByHints is
        // false.
        if (result.ok && StopSignal() == 0 && (walkthrough || finishByHints)) {
            std::string error;
            result.finished = finishByHints ? FollowHints(host_, error) : walkthrough->finish(host_, error);
            // A finish cut short by a stop signal is no failure: ok stays true, finished stays
            // false and stopSignal gives the reason.
            if (!result.finished && StopSignal() == 0) {
                result.ok = false;
                result.message = "monkey: seed " + std::to_string(seed_) + ", after event " +
                                 std::to_string(result.eventsRun) + ": the game cannot be finished: " + error;
            }
        }
        result.stopSignal = StopSignal();
        engine::setLogSink({});
        return result;
    }

private:
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    // Gives 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    engine::Vec2 target() {
        engine::Size window = engine::Engine::get().windowSize();
        // Three points in ten fall anywhere in the window. Inside braces x is drawn before y by
        // the rules of the language; as plain call arguments their order would be open and a seed
        // could replay differently.
        if (pick(10) < 3) return {uniform(0, window.width), uniform(0, window.height)};
        targets_.clear();
        if (engine::Scene* scene = engine::Engine::get().runningScene())
            collectTargets(*scene, engine::AffineTransform{}, targets_);
        if (targets_.empty()) return {uniform(0, window.width), uniform(0, window.height)};
        const engine::Rect& r = targets_[static_cast<std::size_t>(pick(static_cast<int>(targets_.size())))];
        // Stays in the middle of the box: one that starts at x 200 and is 100 wide gives x from
        // 230 to 270.
        return {r.origin.x + r.size.width * uniform(0.3f, 0.7f), r.origin.y + r.size.height * uniform(0.3f, 0.7f)};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            host_.stepFrame();
    }

    // Of 100 draws, 0 to 54 tap, 55 to 64 use several fingers, 65 to 79 drag, 80 to 97 wait and
    // the last two leave the game and return. Each branch ends the touches it began, so no finger
    // stays down into the next event.
    void event() {
        int kind = pick(100);
        if (kind < 55) { // tap
            engine::Vec2 p = target();
            host_.inject(engine::TouchPhase::Began, 0, p);
            frames(1);
            host_.inject(engine::TouchPhase::Ended, 0, p);
            frames(1);
        } else if (kind < 65) { // several fingers at once
            // Two to four fingers. Their points are all chosen before the first goes down, they
            // land in the same frame, and they lift in reverse order.
            int fingers = 2 + pick(3);
            std::vector<engine::Vec2> points;
            for (int f = 0; f < fingers; ++f)
                points.push_back(target());
            for (int f = 0; f < fingers; ++f)
                host_.inject(engine::TouchPhase::Began, f, points[static_cast<std::size_t>(f)]);
            frames(1 + pick(3));
            for (int f = fingers - 1; f >= 0; --f)
                host_.inject(engine::TouchPhase::Ended, f, points[static_cast<std::size_t>(f)]);
            frames(1);
        } else if (kind < 80) { // drag
            engine::Vec2 from = target(), to = target();
            host_.inject(engine::TouchPhase::Began, 0, from);
            frames(1);
            // Two to eleven moves; the last has t = 1, so the drag reaches `to` exactly before the
            // finger lifts.
            int steps = 2 + pick(10);
            for (int s = 1; s <= steps; ++s) {
                float t = static_cast<float>(s) / static_cast<float>(steps);
                host_.inject(engine::TouchPhase::Moved, 0, from + (to - from) * t);
                frames(1);
            }
            host_.inject(engine::TouchPhase::Ended, 0, to);
            frames(1);
        } else if (kind < 98) { // wait
            // One wait in four lasts up to 300 frames, the others up to 40.
            frames(1 + pick(pick(4) == 0 ? 300 : 40));
        } else { // away and back
            engine::Engine::get().enterBackground();
            frames(5);
            engine::Engine::get().enterForeground();
            frames(1);
        }
    }

    void remember() {
        previous_.clear();
        for (const auto& item : game::AllItems())
            previous_.push_back(*item.global);
    }

    std::string check() {
        // Items move forward only; the replay reset is the one way back, and it clears them all.
        bool allZero = true;
        for (const auto& item : game::AllItems())
            allZero = allZero && *item.global == 0;
        std::size_t i = 0;
        for (const auto& item : game::AllItems()) {
            // previous_ is matched by position, so AllItems() must keep its order between calls.
            // An item falling from 2 to 0 fails while another still stands at 1, and passes once
            // all are 0.
            int now = *item.global, before = previous_[i++];
            if (now < before && !allZero)
                return std::string(item.name) + " went back from " + std::to_string(before) + " to " +
                       std::to_string(now);
        }
        remember();

        game::ScreenInfo screen = game::DescribeRunningScreen();
        bool layerOpen = screen.closeup != 0;
        // Close-ups are numbered from 1 and the flags from 0; numbers outside the table are not
        // counted.
        if (screen.closeup >= 1 && screen.closeup <= static_cast<int>(opened_.size()))
            opened_[static_cast<std::size_t>(screen.closeup - 1)] = true;
        // After the finale's more-games button the end panel stays with IS_ALERTOPEN 0 and the room
        // takes touches again, so the flag no longer follows the layers; every other time it does.
        const CloseUpLayers layers = CountCloseUpLayers();
        if (!layers.finale && (game::IS_ALERTOPEN == 1) != layerOpen)
            return "IS_ALERTOPEN is " + std::to_string(game::IS_ALERTOPEN) + " while a close-up is " +
                   (layerOpen ? "open" : "not open") + " (AlertIndex " + std::to_string(game::AlertIndex) + ", " +
                   std::to_string(layers.count) + " close-up layers on the scene)";
        if (layers.count > 1 && !layers.finale) return std::to_string(layers.count) + " close-ups are open at once";

        if (engine::Scene* scene = engine::Engine::get().runningScene()) {
            std::size_t nodes = countNodes(*scene);
            if (nodes > kNodeCeiling) return "the scene holds " + std::to_string(nodes) + " nodes";
        }
        if (!missingPicture_.empty()) return "a picture the game asked for is missing: " + missingPicture_;
        return {};
    }

    Host& host_;
    std::uint64_t seed_;
    std::mt19937_64 random_;
    std::vector<engine::Rect> targets_;
    std::vector<int> previous_;
    // Filled by the log sink while frames run and read at the end of check(), so the failure is
    // reported with the event that caused the log line.
    std::string missingPicture_;
    std::vector<bool> opened_ = std::vector<bool>(game::CloseUps().size());
};

} // namespace

MonkeyResult RunMonkey(Host& host, long events, std::uint64_t seed, const Walkthrough* walkthrough,
                       std::size_t warmupVisits, bool finishByHints) {
    return Monkey(host, seed).run(events, walkthrough, warmupVisits, finishByHints);
}

} // namespace quorvane
