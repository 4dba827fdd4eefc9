/*
 * Moves moons between holes on taps and polls for the solved board. A moon's tag is the number of
 * the hole it stands in or is heading for, and holeFilled_ must change together with it. Tap and
 * the arrows both ask MoonTapRule, so an arrow shows what a tap would really do. UpdateDesign
 * compares sprite positions instead of tags, so the board counts as solved only once the last moon
 * has landed; it then fades the board and leaves the clearing up to MoonVisibleFalse.
 */
#include "closeup/moon_board.h"

#include "closeup/moon_rule.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/engine.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr double kMoveSeconds = 0.8;
constexpr engine::Vec2 kCentre{512, 384};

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
    // UpdateDesign tests for exact equality, so these points, where the moves end, must come out
    // the same as the positions of the hole sprites placed above.
    for (std::size_t i = 0; i < kHoles; ++i)
        holePoints_[i] = frame().GetPositionMin(Design(kMoonHoles[i].point));

    for (const SpritePtr& moon : moonSprites_)
        moonList_.push_back(moon);
    for (const Moon& moon : kMoons)
        holeFilled_[static_cast<std::size_t>(moon.startHole - 1)] = 1;
    // Polling is needed because a moon lands 0.8 seconds after its tap, when no touch would
    // trigger the check.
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
        // This only reads the counter; showing an arrow must not advance it, or the next tap would
        // go elsewhere.
        const int to = settled && from >= 1 && from <= static_cast<int>(kHoles)
                           ? MoonTapRule(from, store.getInteger(MoonCounterKey(from)), holeFilled_).to
                           : 0;
        arrow.setVisible(to != 0);
        if (to == 0) continue;
        // Half way along the path, pointing at the hole the moon would go to.
        const engine::Vec2 a = holePoints_[static_cast<std::size_t>(from - 1)];
        const engine::Vec2 b = holePoints_[static_cast<std::size_t>(to - 1)];
        arrow.setPosition(a + (b - a) * 0.5f);
        // The sign is turned because atan2 counts counterclockwise with y upwards: a path straight
        // up gives 90 and is set as -90.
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
        // Any other value would index outside holeFilled_ and the hole table.
        if (from < 1 || from > static_cast<int>(kHoles)) continue;

        auto& store = engine::Engine::get().store();
        const MoonMove move = MoonTapRule(from, store.getInteger(MoonCounterKey(from)), holeFilled_);
        // The counter is stored even when no neighbour is free, so a blocked tap still changes
        // what is tried next. With three paths and counter 2, the order is 2, 0, 1 and the counter
        // becomes 0; kStubbornHole keeps its fixed order.
        if (move.turnsCounter) store.setInteger(MoonCounterKey(from), move.counterAfter);
        const int to = move.to;
        if (to != 0) {
            moon->runAction(engine::moveTo(kMoveSeconds, holePoints_[static_cast<std::size_t>(to - 1)]));
            // The tag and both holes change as the move starts, so another moon tapped meanwhile
            // finds the target taken and the old hole free.
            moon->setTag(to);
            holeFilled_[static_cast<std::size_t>(from - 1)] = 0;
            holeFilled_[static_cast<std::size_t>(to - 1)] = 1;
            ShowArrowsOnLanding();
        }
        // After a blocked tap the turned counter may point an arrow elsewhere; after a move this
        // hides the arrows until the landing.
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
    // From here on Tap returns at once.
    frame().prizeState() = ItemState::kHeld;
    ShowWhereMoonsGo();
    f.TouchEnable(false);
    moonPanel_->runAction(engine::fadeOut(1));
    for (const SpritePtr& moon : moonSprites_)
        moon->runAction(engine::fadeOut(1));
    // 1.1 lets the 1-second fades finish before the sprites are hidden.
    f.ScheduleStep(
        "MoonVisibleFalse", [this] { MoonVisibleFalse(); }, 1.1);
}

void MoonBoard::MoonVisibleFalse() {
    RingAlert& f = frame();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    f.itemSprite->runAction(engine::scaleTo(1, f.scaleMin));
    // With its moons gone from the list, Tap has nothing left to hit.
    std::erase_if(moonList_, [this](const SpritePtr& s) {
        return std::find(moonSprites_.begin(), moonSprites_.end(), s) != moonSprites_.end();
    });
    moonPanel_->setVisible(false);
    for (const SpritePtr& moon : moonSprites_)
        moon->setVisible(false);
    f.TouchEnable(true);
}

} // namespace game
