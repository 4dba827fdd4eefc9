// Close-up 11: seven moons in eleven holes joined by fixed paths. Tapping a moon moves it along a
// path into a free neighbouring hole; the player never picks the hole. Each hole keeps a turn
// counter in the persisted keys "Tag1" to "Tag11" that says which neighbour is tried first, and
// every tap on a moon in that hole advances it. The counters belong to the holes, not the moons,
// and every opening of a close-up clears them.
#include "closeup/moon_board.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/engine.h>
#include <engine/log.h>

#include <algorithm>
#include <string>

namespace game {
namespace {

constexpr double kMoveSeconds = 0.8;

std::string CounterKey(int hole) { return "Tag" + std::to_string(hole); }

} // namespace

void RingAlert::TouchMoonBoard() {
    if (Index_Dismis != 0) return;
    for (const SpritePtr& moon : moonList) {
        if (!Hit(*moon)) continue;
        PlayEffect(kSoundSelectTool);
        TouchEnable(false);
        ScheduleStep("TouchTrue", &RingAlert::TouchTrue, kMoveSeconds);
        touchedTag = moon->tag();
        engine::log("TAG = %d", touchedTag);
        const int from = touchedTag;
        if (from < 1 || from > static_cast<int>(kMoonHoles.size())) continue;

        const MoonHole& hole = kMoonHoles[static_cast<std::size_t>(from - 1)];
        int to = 0;
        if (hole.pathCount == 1) {
            if (holeFilled[static_cast<std::size_t>(hole.paths[0] - 1)] == 0) to = hole.paths[0];
        } else {
            auto& store = engine::Engine::get().store();
            const int counter = store.getInteger(CounterKey(from));
            if (counter < 0 || counter >= hole.pathCount) return; // a counter out of range does nothing
            for (int i = 0; i < hole.pathCount && to == 0; ++i) {
                const int next = from == kStubbornHole ? i : (counter + i) % hole.pathCount;
                const int candidate = hole.paths[static_cast<std::size_t>(next)];
                if (holeFilled[static_cast<std::size_t>(candidate - 1)] == 0) to = candidate;
            }
            store.setInteger(CounterKey(from), (counter + 1) % hole.pathCount);
        }
        if (to != 0) {
            moon->runAction(engine::moveTo(kMoveSeconds, slotPoints[static_cast<std::size_t>(to - 1)]));
            moon->setTag(to);
            holeFilled[static_cast<std::size_t>(from - 1)] = 0;
            holeFilled[static_cast<std::size_t>(to - 1)] = 1;
        }
        return;
    }
}

void RingAlert::UpdateMoonBoard() {
    // Solved when every moon stands exactly on its goal hole; a moon on its way matches nothing.
    for (std::size_t i = 0; i < kMoons.size(); ++i) {
        const engine::Sprite& goal = *holeSprites[static_cast<std::size_t>(kMoons[i].goalHole - 1)];
        if (moonSprites[i]->position() != goal.position()) return;
    }
    StopUpdateDesign();
    SetCloseEnabled(false);
    Index_Dismis = 1;
    TouchEnable(false);
    moonPanelSprite->runAction(engine::fadeOut(1));
    for (const SpritePtr& moon : moonSprites)
        moon->runAction(engine::fadeOut(1));
    ScheduleStep("MoonVisibleFalse", &RingAlert::MoonVisibleFalse, 1.1);
}

void RingAlert::MoonVisibleFalse() {
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    itemSprite->runAction(engine::scaleTo(1, scaleMin));
    std::erase_if(moonList, [this](const SpritePtr& s) {
        return std::find(moonSprites.begin(), moonSprites.end(), s) != moonSprites.end();
    });
    moonPanelSprite->setVisible(false);
    for (const SpritePtr& moon : moonSprites)
        moon->setVisible(false);
    TouchEnable(true);
}

void RingAlert::PrepareMoonBoard() {
    for (const SpritePtr& moon : moonSprites)
        moonList.push_back(moon);
    for (const SpritePtr& hole : holeSprites)
        holeList.push_back(hole);
    holeFilled.fill(0);
    for (const Moon& moon : kMoons)
        holeFilled[static_cast<std::size_t>(moon.startHole - 1)] = 1;
    RepeatUpdateDesign(0.001);
}

} // namespace game
