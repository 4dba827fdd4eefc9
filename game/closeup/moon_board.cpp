#include "closeup/moon_board.h"

#include "closeup/board_plan.h"
#include "closeup/moon_rule.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/engine.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace game {
namespace {

constexpr double kMoveSeconds = 0.8;
constexpr engine::Vec2 kCentre{512, 384};

// The moon search runs in slices of about this much processor time, at most one slice a frame,
// so that it never holds a frame up; the hint card asks every frame while it waits for the tap.
constexpr auto kMoonSearchSlice = std::chrono::microseconds(2000);
constexpr std::size_t kMoonBoardsBetweenClockReads = 64;
// What an ended search kept goes back a few megabytes a call.
constexpr std::size_t kMoonSearchReleasePerCall = std::size_t{4} << 20;

// Runs the search for one slice of this frame; true once it has ended.
bool AdvanceForAFrame(MoonSearch& search) {
    static std::uint64_t lastFrame = ~std::uint64_t{0};
    const std::uint64_t frame = engine::Engine::get().frameCount();
    if (frame == lastFrame) return search.done();
    lastFrame = frame;
    const auto until = std::chrono::steady_clock::now() + kMoonSearchSlice;
    while (!search.Advance(kMoonBoardsBetweenClockReads))
        if (std::chrono::steady_clock::now() >= until) return false;
    return true;
}

} // namespace

void MoonBoard::Build() {
    moonBase_ = Place({.file = "Blue_Objects_1_5-ipad.png", .at = kCentre, .map = Mapping::Uniform});
    moonPanel_ = Place({.file = "Blue_Objects_1_6-ipad.png", .at = kCentre, .map = Mapping::Uniform});
    for (std::size_t i = 0; i < kMoonCount; ++i) {
        const std::string file = MoonImage(kMoons[i]);
        moonSprites_[i] = Place(
            {.file = file.c_str(), .at = Design(kMoons[i].start), .map = Mapping::Uniform, .tag = kMoons[i].startHole});
    }
    for (std::size_t i = 0; i < kHoles; ++i)
        holeSprites_[i] = Place({.file = "BlackBall.png",
                                 .at = Design(kMoonHoles[i].point),
                                 .map = Mapping::Uniform,
                                 .tag = static_cast<int>(i) + 1,
                                 .opacity = 0});
    for (std::size_t i = 0; i < kHoles; ++i)
        holePoints_[i] = frame().GetPositionMin(Design(kMoonHoles[i].point));

    for (const SpritePtr& moon : moonSprites_)
        moonList_.push_back(moon);
    for (const Moon& moon : kMoons)
        holeFilled_[static_cast<std::size_t>(moon.startHole - 1)] = 1;
    frame().RepeatUpdateDesign(0.001);

    for (SpritePtr& arrow : arrows_) {
        arrow = Place({.file = "Moon_Arrow_1_1-ipad.png", .at = kCentre, .map = Mapping::Uniform});
        arrow->setVisible(false);
    }
    ShowWhereMoonsGo();
}

bool MoonBoard::ShowWhereMoonsGo() {
    // While a moon is on its way the board is between states: no arrows until it lands.
    const bool moving = std::any_of(moonSprites_.begin(), moonSprites_.end(),
                                    [](const SpritePtr& m) { return m->runningActionCount() > 0; });
    const bool settled = Index_Dismis == ItemState::kNotFound && !moving;
    auto& store = engine::Engine::get().store();
    for (std::size_t m = 0; m < kMoonCount; ++m) {
        engine::Sprite& arrow = *arrows_[m];
        const int from = moonSprites_[m]->tag();
        const int to = settled && from >= 1 && from <= static_cast<int>(kHoles)
                           ? MoonTapRule(from, store.getInteger(MoonCounterKey(from)), holeFilled_).to
                           : 0;
        arrow.setVisible(to != 0);
        if (to == 0) continue;
        // Half way along the path, pointing at the hole the moon would go to.
        const engine::Vec2 a = holePoints_[static_cast<std::size_t>(from - 1)];
        const engine::Vec2 b = holePoints_[static_cast<std::size_t>(to - 1)];
        arrow.setPosition(a + (b - a) * 0.5f);
        arrow.setRotation(-std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265f);
    }
    return moving;
}

void MoonBoard::ShowArrowsOnLanding() {
    frame().schedule(
        "MoonArrows",
        [this](float) {
            if (!ShowWhereMoonsGo()) frame().unschedule("MoonArrows");
        },
        0);
}

void MoonBoard::Tap() {
    if (frame().prizeState() != ItemState::kNotFound) return;
    for (const SpritePtr& moon : moonList_) {
        if (!Hit(*moon)) continue;
        touchedTag_ = TouchToken(*moon, kMoveSeconds);
        const int from = touchedTag_;
        if (from < 1 || from > static_cast<int>(kHoles)) continue;

        auto& store = engine::Engine::get().store();
        const MoonMove move = MoonTapRule(from, store.getInteger(MoonCounterKey(from)), holeFilled_);
        if (move.turnsCounter) store.setInteger(MoonCounterKey(from), move.counterAfter);
        const int to = move.to;
        if (to != 0) {
            moon->runAction(engine::moveTo(kMoveSeconds, holePoints_[static_cast<std::size_t>(to - 1)]));
            moon->setTag(to);
            holeFilled_[static_cast<std::size_t>(from - 1)] = 0;
            holeFilled_[static_cast<std::size_t>(to - 1)] = 1;
            ShowArrowsOnLanding();
        }
        ShowWhereMoonsGo();
        return;
    }
}

void MoonBoard::UpdateDesign() {
    // Solved when every moon stands exactly on its goal hole; a moon on its way matches nothing.
    for (std::size_t i = 0; i < kMoonCount; ++i) {
        const engine::Sprite& goal = *holeSprites_[static_cast<std::size_t>(kMoons[i].goalHole - 1)];
        if (moonSprites_[i]->position() != goal.position()) return;
    }
    RingAlert& f = frame();
    f.StopUpdateDesign();
    f.SetCloseEnabled(false);
    frame().prizeState() = ItemState::kHeld;
    ShowWhereMoonsGo();
    f.TouchEnable(false);
    moonPanel_->runAction(engine::fadeOut(1));
    for (const SpritePtr& moon : moonSprites_)
        moon->runAction(engine::fadeOut(1));
    f.ScheduleStep(
        "MoonVisibleFalse", [this] { MoonVisibleFalse(); }, 1.1);
}

void MoonBoard::MoonVisibleFalse() {
    RingAlert& f = frame();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    f.itemSprite->runAction(engine::scaleTo(1, f.scaleMin));
    std::erase_if(moonList_, [this](const SpritePtr& s) {
        return std::find(moonSprites_.begin(), moonSprites_.end(), s) != moonSprites_.end();
    });
    moonPanel_->setVisible(false);
    for (const SpritePtr& moon : moonSprites_)
        moon->setVisible(false);
    f.TouchEnable(true);
}

MoonBoardState MoonBoard::BoardNow() const {
    MoonBoardState state;
    auto& store = engine::Engine::get().store();
    for (std::size_t m = 0; m < kMoonCount; ++m) {
        const engine::Sprite& moon = *moonSprites_[m];
        state.hole[m] = moon.tag();
        state.moved[m] = moon.tag() != kMoons[m].startHole ||
                         moon.position() == holePoints_[static_cast<std::size_t>(moon.tag() - 1)];
    }
    for (std::size_t h = 0; h < kHoles; ++h)
        state.counter[h] = store.getInteger(MoonCounterKey(static_cast<int>(h) + 1));
    return state;
}

// The next tap of a search over the rule from the board as it stands. The plan outlives the
// visit: a board left and opened again on the plan's way goes on with it.
PuzzleMove MoonBoard::NextMove() {
    static BoardPlan<MoonBoardState> plan;
    static MoonSearch search;
    search.ReleaseSpent(kMoonSearchReleasePerCall);
    if (frame().prizeState() != ItemState::kNotFound) return {};
    for (const SpritePtr& moon : moonSprites_)
        if (moon->runningActionCount() > 0) return {};
    const MoonBoardState now = BoardNow();
    if (now.solved()) return {};
    std::optional<std::size_t> moon = plan.next(now);
    if (!moon) {
        if (!search.started() || !(search.from() == now)) search.Start(now);
        if (!AdvanceForAFrame(search)) return {.working = true};
        plan.Make(now, search.plan(), [](const MoonBoardState& b, std::size_t m) { return AfterMoonTap(b, m); });
        moon = plan.next(now);
    }
    if (!moon) return {};
    return TapOn(*moonSprites_[*moon], "the moon marked " + std::to_string(kMoons[*moon].picture));
}

} // namespace game
