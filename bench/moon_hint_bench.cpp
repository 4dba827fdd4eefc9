// The longest frame of game logic while the hint card works out the moon board's next tap: from
// the tap that asks the card for the step until the card's ring marks a moon, each frame timed
// on its own on the headless backend. Then the planner alone, from boards that random taps leave.
#include "bench_common.h"
#include "bench_screens.h"
#include "headless_host.h"
#include "headless_platform.h"

#include "app/progress.h"
#include "closeup/moon_rule.h"
#include "hints/hint_layer.h"
#include "rooms/room.h"

#include <engine/engine.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Goal: the search's slices and what else a frame does fit in half a 60 Hz frame.
constexpr double kLongestFrameGoalSeconds = 0.008;
constexpr int kMostFrames = 100000;
// Goal: a plan from any board within one 60 Hz frame.
constexpr double kLongestPlanGoalSeconds = 0.016;
constexpr int kRandomBoards = 300;

engine::Vec2 OnScreen(const engine::Node& node) {
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

} // namespace

int main() {
    engine::HeadlessPlatform platform{std::string{}};
    quorvane::HeadlessHost host(platform);
    platform.install();
    bench::LaunchGame(bench::AssetDirectory());
    bench::FindScreen("closeup_11")->enter(host);
    game::Index_3shape = game::Index_6853 = game::Index_SkyBall = 1;
    const game::HintStep* step = game::CurrentHintStep();
    auto* room = dynamic_cast<game::Room*>(engine::Engine::get().runningScene()->children().front().get());
    if (!step || step->progress != &game::Index_Dismis || !room || !room->hintLayer) {
        std::fprintf(stderr, "moon_hint_bench: the moon board's step is not the hint\n");
        return 1;
    }
    game::HintLayer& layer = *room->hintLayer;

    double longest = 0;
    int frames = 0;
    auto timedFrame = [&] {
        const auto start = std::chrono::steady_clock::now();
        host.stepFrame();
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++frames;
    };
    auto tap = [&](const engine::Node& node) {
        host.inject(engine::TouchPhase::Began, 0, OnScreen(node));
        timedFrame();
        host.inject(engine::TouchPhase::Ended, 0, OnScreen(node));
        timedFrame();
    };
    const auto start = std::chrono::steady_clock::now();
    tap(*layer.hintButton);
    while (layer.level() < game::HintLayer::kLevels && frames < kMostFrames)
        tap(*layer.moreButton);
    while (!layer.ring->isVisible() && frames < kMostFrames)
        timedFrame();
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!layer.ring->isVisible()) {
        std::fprintf(stderr, "moon_hint_bench: the card never marked a moon\n");
        return 1;
    }
    const std::size_t taps = game::SolveMoonBoard(game::MoonBoardState::Opening()).size();
    bench::PrintRow("moon hint",
                    bench::Format("longest frame from asking for the step until a moon is marked (%d frames, "
                                  "%.2f s; a plan of %zu taps from the opening)",
                                  frames, total, taps),
                    bench::Duration(longest), "<= 8 ms", bench::YesNo(longest <= kLongestFrameGoalSeconds));

    // The planner from boards that random play leaves, 0 to 600 taps from the opening.
    std::mt19937 random(1);
    double slowest = 0, sum = 0;
    std::size_t longestPlan = 0, planTaps = 0;
    for (int b = 0; b < kRandomBoards; ++b) {
        game::MoonBoardState board = game::MoonBoardState::Opening();
        const int randomTaps = std::uniform_int_distribution<int>(0, 600)(random);
        for (int t = 0; t < randomTaps; ++t)
            board = game::AfterMoonTap(board, std::uniform_int_distribution<std::size_t>(0, 6)(random));
        const auto at = std::chrono::steady_clock::now();
        const std::size_t planned = game::SolveMoonBoard(board).size();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
        longestPlan = std::max(longestPlan, planned);
        planTaps += planned;
        slowest = std::max(slowest, took);
        sum += took;
    }
    bench::PrintRow("moon plan",
                    bench::Format("slowest plan from %d boards random taps leave (mean %s; plans of %.1f taps on "
                                  "average, %zu at most)",
                                  kRandomBoards, bench::Duration(sum / kRandomBoards).c_str(),
                                  static_cast<double>(planTaps) / kRandomBoards, longestPlan),
                    bench::Duration(slowest), "<= 16 ms", bench::YesNo(slowest <= kLongestPlanGoalSeconds));
    bench::EndGame();
    return 0;
}
