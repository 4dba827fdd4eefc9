/*
 * Runs a board of moons that slide from hole to hole along fixed paths, one tap at a time. A
 * moon's tag, holeFilled_ and the stored counter of each hole form the state: Tap and Reset change
 * them together, and ShowWays redraws the way marks from them. Build starts a repeating check,
 * UpdateDesign, which waits until the moons are home, then fades the board and hands over to
 * MoonVisibleFalse for the prize. NextMove copies the same state into a MoonBoardState for the
 * planner.
 */
#include "closeup/moon_board.h"

#include "closeup/board_plan.h"
#include "closeup/moon_rule.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "app/strings.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/engine.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr double kMoveSeconds = 0.8;
constexpr engine::Vec2 kCentre{512, 384};
// Where a way mark stands, in design units: this far from its hole's centre along the path (just
// off the rim) and this far to the right of it; further out by kWayStagger where two paths leave
// the hole less than kWaysTogether (radians) apart.
constexpr float kWayFromHole = 60;
constexpr float kWayBeside = 8;
// With one shorter path close beside it, a mark stands 60 + 44 = 104 units out, with two 148.
constexpr float kWayStagger = 44;
// About 15 degrees.
constexpr float kWaysTogether = 0.26f;
// A mark that lights up starts this much larger and shrinks back.
constexpr float kWaySwell = 1.8f;
constexpr double kWaySwellSeconds = 0.35;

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
    // Moves end on these points, but MoonsHome compares with the hole sprites' positions and
    // allows no tolerance. GetPositionMin must therefore give exactly what Mapping::Uniform gives
    // in Place.
    for (std::size_t i = 0; i < kHoles; ++i)
        holePoints_[i] = frame().GetPositionMin(Design(kMoonHoles[i].point));

    for (const SpritePtr& moon : moonSprites_)
        moonList_.push_back(moon);
    // Holes are numbered from 1 and the arrays from 0, hence the - 1 here and below. The moons
    // begin at their start holes, while the stored counters are left as they are.
    for (const Moon& moon : kMoons)
        holeFilled_[static_cast<std::size_t>(moon.startHole - 1)] = 1;
    // The interval is shorter than a frame, so the check keeps pace with the frames until
    // UpdateDesign stops it.
    frame().RepeatUpdateDesign(0.001);

    // Over the moons, so that a moon never hides a way: each hole's marks stand around it, just
    // off its rim on its paths, a little to the right so that two marks on one short path pass.
    for (std::size_t h = 0; h < kHoles; ++h) {
        const MoonHole& hole = kMoonHoles[h];
        const engine::Vec2 a = Design(hole.point);
        std::array<float, 4> angle{};
        // All the angles are needed before the next loop, which compares each path with the others
        // of its hole.
        for (int p = 0; p < hole.pathCount; ++p) {
            const engine::Vec2 b =
                Design(kMoonHoles[static_cast<std::size_t>(hole.paths[static_cast<std::size_t>(p)] - 1)].point);
            angle[static_cast<std::size_t>(p)] = std::atan2(b.y - a.y, b.x - a.x);
        }
        for (int p = 0; p < hole.pathCount; ++p) {
            const int to = hole.paths[static_cast<std::size_t>(p)];
            const engine::Vec2 b = Design(kMoonHoles[static_cast<std::size_t>(to - 1)].point);
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            // Of two paths that leave almost together, the longer one's mark stands further out.
            float out = kWayFromHole;
            for (int q = 0; q < hole.pathCount; ++q) {
                const engine::Vec2 c =
                    Design(kMoonHoles[static_cast<std::size_t>(hole.paths[static_cast<std::size_t>(q)] - 1)].point);
                const float gap = std::abs(angle[static_cast<std::size_t>(p)] - angle[static_cast<std::size_t>(q)]);
                if (q != p && gap < kWaysTogether && std::hypot(c.x - a.x, c.y - a.y) < length) out += kWayStagger;
            }
            const engine::Vec2 along = (b - a) * (1 / length);
            // A quarter turn clockwise: along (1, 0) gives (0, -1). The mark for the way back has
            // along (-1, 0) and gets (0, 1), so the two stand 16 units apart across the path.
            const engine::Vec2 right{along.y, -along.x};
            wayMarks_.push_back(
                {static_cast<int>(h) + 1, to,
                 Place({.file = WayPicture(WayLook::Other),
                        .at = a + along * out + right * kWayBeside,
                        .map = Mapping::Uniform,
                        .rotation = -angle[static_cast<std::size_t>(p)] * 180 / std::numbers::pi_v<float>})});
        }
    }
    resetButton_ =
        Place({.file = "Moon_Reset_1_1-ipad.png", .at = Design(puzzle_data::kMoonResetPoint), .map = Mapping::Uniform});
    resetButton_->setFocus(engine::Node::Focus::Target);
    for (const SpritePtr& moon : moonSprites_)
        moon->setFocus(engine::Node::Focus::Target);
    ShowWays(false);
}

const char* MoonBoard::WayPicture(WayLook look) {
    switch (look) {
    case WayLook::Next: return "Moon_Way_1_1-ipad.png";
    case WayLook::Other: return "Moon_Way_1_2-ipad.png";
    case WayLook::Blocked: return "Moon_Way_1_3-ipad.png";
    }
    return "Moon_Way_1_2-ipad.png";
}

void MoonBoard::ShowWays(bool animate) {
    auto& store = engine::Engine::get().store();
    const bool solved = Index_Dismis != ItemState::kNotFound;
    for (int h = 1; h <= static_cast<int>(kHoles); ++h) {
        const MoonHole& hole = kMoonHoles[static_cast<std::size_t>(h - 1)];
        const int counter = hole.pathCount == 1 ? 0 : store.getInteger(MoonCounterKey(h));
        // Asks the rule that Tap follows but stores nothing, so the marks foretell the next tap. A
        // result of 0 means the moon cannot leave.
        const int to = MoonTapRule(h, counter, holeFilled_).to;
        // With every way taken, the way the turn tries first.
        const int points = counter < 0 || counter >= hole.pathCount
                               ? 0
                               : hole.paths[static_cast<std::size_t>(h == kStubbornHole ? 0 : counter)];
        for (WayMark& mark : wayMarks_) {
            if (mark.from != h) continue;
            // If the moon can leave, the mark towards its destination is Next. If not, the mark
            // the counter points to is Blocked: with counter 1 that is the one for paths[1].
            const WayLook look = to != 0 ? (mark.to == to ? WayLook::Next : WayLook::Other)
                                         : (mark.to == points ? WayLook::Blocked : WayLook::Other);
            engine::Sprite& sprite = *mark.sprite;
            sprite.setVisible(!solved);
            const std::string picture = WayPicture(look);
            // A mark that keeps its picture must not swell again. Visibility is set before this
            // test, so that solving the board hides unchanged marks too.
            if (sprite.pictureFile() == picture) continue;
            sprite.setPicture(picture);
            if (!animate || look == WayLook::Other) continue;
            const float scale = frame().scaleMin;
            // An earlier swell may still be running and would fight over the scale. Both ends of
            // the new one are fixed sizes, so quick taps cannot make a mark grow for good.
            sprite.stopAllActions();
            sprite.setScale(scale * kWaySwell);
            sprite.runAction(engine::scaleTo(kWaySwellSeconds, scale));
        }
    }
}

bool MoonBoard::MoonsHome() const {
    // A moon on its way matches nothing.
    for (std::size_t i = 0; i < kMoonCount; ++i) {
        const engine::Sprite& goal = *holeSprites_[static_cast<std::size_t>(kMoons[i].goalHole - 1)];
        if (moonSprites_[i]->position() != goal.position()) return false;
    }
    return true;
}

void MoonBoard::Reset() {
    PlayEffect(kSoundSelectTool);
    auto& store = engine::Engine::get().store();
    for (int hole = 1; hole <= kMoonTagKeys; ++hole)
        store.setInteger(MoonCounterKey(hole), 0);
    holeFilled_.fill(0);
    for (std::size_t i = 0; i < kMoonCount; ++i) {
        engine::Sprite& moon = *moonSprites_[i];
        // A slide still under way would otherwise carry the moon off its start again.
        moon.stopAllActions();
        moon.setPosition(frame().GetPositionMin(Design(kMoons[i].start)));
        moon.setTag(kMoons[i].startHole);
        holeFilled_[static_cast<std::size_t>(kMoons[i].startHole - 1)] = 1;
    }
    ShowWays(true);
}

void MoonBoard::Tap() {
    // Once every moon is home the board is solved, even in the frame before the check sees it.
    if (frame().prizeState() != ItemState::kNotFound || MoonsHome()) return;
    if (Hit(*resetButton_)) {
        Reset();
        return;
    }
    for (const SpritePtr& moon : moonList_) {
        if (!Hit(*moon)) continue;
        touchedTag_ = TouchToken(*moon, kMoveSeconds);
        const int from = touchedTag_;
        // A token that names no hole leaves this moon alone, and the search goes on to the next
        // one under the touch.
        if (from < 1 || from > static_cast<int>(kHoles)) continue;

        auto& store = engine::Engine::get().store();
        const MoonMove move = MoonTapRule(from, store.getInteger(MoonCounterKey(from)), holeFilled_);
        // The counter is stored whether or not the moon moves; the rule decides the two
        // separately.
        if (move.turnsCounter) store.setInteger(MoonCounterKey(from), move.counterAfter);
        const int to = move.to;
        if (to != 0) {
            moon->runAction(engine::moveTo(kMoveSeconds, holePoints_[static_cast<std::size_t>(to - 1)]));
            // Tag and occupancy change as the slide begins, not when it ends, so a second moon
            // tapped meanwhile finds the target taken and the old hole free. Going from 3 to 5
            // clears entry 2 and sets entry 4.
            moon->setTag(to);
            holeFilled_[static_cast<std::size_t>(from - 1)] = 0;
            holeFilled_[static_cast<std::size_t>(to - 1)] = 1;
        }
        ShowWays(true);
        return;
    }
}

void MoonBoard::UpdateDesign() {
    if (!MoonsHome()) return;
    RingAlert& f = frame();
    // Stopped first, because the moons stay home while they fade and the check would pass again.
    f.StopUpdateDesign();
    f.SetCloseEnabled(false);
    // From here on Tap and NextMove turn away, though the fade has only begun.
    frame().prizeState() = ItemState::kHeld;
    ShowWays(false);
    resetButton_->setVisible(false);
    f.TouchEnable(false);
    moonPanel_->runAction(engine::fadeOut(1));
    for (const SpritePtr& moon : moonSprites_)
        moon->runAction(engine::fadeOut(1));
    // Just after the 1-second fades are over.
    f.ScheduleStep(
        "MoonVisibleFalse", [this] { MoonVisibleFalse(); }, 1.1);
}

void MoonBoard::MoonVisibleFalse() {
    RingAlert& f = frame();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    f.itemSprite->runAction(engine::scaleTo(1, f.scaleMin));
    // Tap searches moonList_, so the hidden moons leave it; moonSprites_ still holds them.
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
        // A moon that left and came back has its start tag again, but now stands on the hole's own
        // point. Only one still resting at a start point off that spot counts as unmoved, which
        // matters because MoonsHome wants the exact position.
        state.moved[m] = moon.tag() != kMoons[m].startHole ||
                         moon.position() == holePoints_[static_cast<std::size_t>(moon.tag() - 1)];
    }
    for (std::size_t h = 0; h < kHoles; ++h)
        state.counter[h] = store.getInteger(MoonCounterKey(static_cast<int>(h) + 1));
    return state;
}

// The next tap of the planner's plan from the board as it stands, ready within the frame. The
// plan outlives the visit: a board left and opened again on the plan's way goes on with it.
PuzzleMove MoonBoard::NextMove() {
    static BoardPlan<MoonBoardState> plan;
    if (frame().prizeState() != ItemState::kNotFound) return {};
    // During a slide the tag already names the new hole while the position lags behind, so
    // BoardNow would misread the moon.
    for (const SpritePtr& moon : moonSprites_)
        if (moon->runningActionCount() > 0) return {};
    const MoonBoardState now = BoardNow();
    if (now.solved()) return {};
    std::optional<std::size_t> moon = plan.next(now);
    // Empty when the board is not on the plan, for instance after a tap of the player's own
    // choice; only then is it solved afresh.
    if (!moon) {
        plan.Make(now, SolveMoonBoard(now), [](const MoonBoardState& b, std::size_t m) { return AfterMoonTap(b, m); });
        moon = plan.next(now);
    }
    // Still empty if the solver found no way from here.
    if (!moon) return {};
    return TapOn(*moonSprites_[*moon], Tr("move.moon", {{"number", std::to_string(kMoons[*moon].picture)}}));
}

} // namespace game
