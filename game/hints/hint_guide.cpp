#include "hints/hint_guide.h"

#include "app/progress.h"
#include "closeup/ring_alert.h"
#include "menu/main_menu.h"
#include "menu/options_layer.h"
#include "rooms/item_closer.h"
#include "rooms/room.h"

#include <engine/engine.h>

namespace game {
namespace {

HintMove TapOn(const engine::Node& node) {
    const engine::Vec2 at = node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
    return {.kind = HintMove::Kind::Tap, .from = at};
}

bool Done(const HintStep& step) { return *step.progress >= step.reached; }

Room* RunningRoom() {
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    return engine::kindCast<Room>(scene->children().front().get());
}

// The first step not done up to the one that `move` waits for, which every step before it leads to.
const HintStep* WayTo(const HintMove& move) {
    for (const HintStep& step : HintSteps()) {
        if (!Done(step)) return &step;
        if (step.progress == move.needs && step.reached == move.needsValue) break;
    }
    return CurrentHintStep();
}

// The prize of a solved puzzle that keeps the close-up shut until it is taken.
bool PrizeWaiting(const RingAlert& a) {
    // Opacity and scale are both checked because prizes appear in different ways: RingCut grows
    // its prize, TilePicture fades it in. Until that has begun there is nothing to tap.
    const auto& item = a.itemSprite;
    return a.closeButton && !a.closeButton->isEnabled() && item && item->isVisible() && item->opacity() > 0 &&
           item->scaleX() > 0;
}

HintMove InCloseUp(const RingAlert& a, const HintStep& step) {
    if (PrizeWaiting(a)) return TapOn(*a.itemSprite);
    if (AlertIndex == step.closeup() && a.puzzle()) {
        HintMove move = a.puzzle()->NextMove();
        if (!move.needs) return move;
    }
    if (a.closeButton && a.closeButton->isEnabled()) return TapOn(*a.closeButton);
    return {};
}

HintMove InRoom(const Room& room, const HintStep& step) {
    const RoomSettings* there = step.room();
    if (!there) return {};
    if (there == &room.settings()) {
        if (engine::Sprite* object = room.object(step.object)) return TapOn(*object);
        return {};
    }
    const auto rooms = HintRooms();
    std::size_t here = 0, to = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i] == &room.settings()) here = i;
        if (rooms[i] == there) to = i;
    }
    const auto& button = to > here ? room.nextButton : room.backButton;
    return button ? TapOn(*button) : HintMove{};
}

} // namespace

RingAlert* FrontCloseUp() {
    const Room* room = RunningRoom();
    if (!room || IS_ALERTOPEN != 1) return nullptr;
    // The close-up opened last is the one in front.
    RingAlert* front = nullptr;
    for (const auto& child : room->children())
        if (auto* closeup = engine::kindCast<RingAlert>(child.get())) front = closeup;
    return front;
}

const HintStep* CloseUpStep(int closeup) {
    for (const HintStep& step : HintSteps())
        if (step.closeup() == closeup && !Done(step)) return &step;
    return nullptr;
}

const HintStep* StepInFront() {
    const RingAlert* a = FrontCloseUp();
    if (!a || !a->puzzle()) return CurrentHintStep();
    const HintStep* own = CloseUpStep(AlertIndex);
    if (!own) return CurrentHintStep();
    const HintMove move = a->puzzle()->NextMove();
    return move.needs ? WayTo(move) : own;
}

InFront CloseUpInFront(const HintStep* step) {
    const RingAlert* a = FrontCloseUp();
    if (!a) return InFront::Room;
    if (step && step->closeup() == AlertIndex) return InFront::Own;
    if (CloseUpStep(AlertIndex)) return InFront::Elsewhere;
    return PrizeWaiting(*a) ? InFront::PrizeWaiting : InFront::Done;
}

Hint HintToward(const HintStep* step) {
    Hint hint{.step = step};
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene || scene->children().empty()) return hint;
    engine::Node& screen = *scene->children().front();
    // The options panel stands over everything: close it first.
    if (const OptionsLayer* options = OptionsLayer::OfRunningScreen(); options && options->WayOut()) {
        hint.move = TapOn(*options->WayOut());
        return hint;
    }
    if (auto* menu = engine::kindCast<MainMenu>(&screen)) {
        // The credits card, or the new-game question, stands over play: close it first.
        if (auto credits = menu->credits.lock(); credits && credits->closeButton)
            hint.move = TapOn(*credits->closeButton);
        else if (menu->confirmPanel && menu->confirmPanel->isVisible() && menu->confirmNoButton)
            hint.move = TapOn(*menu->confirmNoButton);
        else if (menu->playButton)
            hint.move = TapOn(*menu->playButton);
        return hint;
    }
    auto* room = engine::kindCast<Room>(&screen);
    if (!room) return hint;
    // A held item looked at closer: a tap puts it back.
    if (room->itemCloser && room->itemCloser->isOpen()) {
        hint.move = TapOn(*room->itemCloser->shade);
        return hint;
    }
    // After the finale's more-games button the end panel may lie under other close-ups, and its
    // replay button is the way on.
    for (const auto& child : room->children()) {
        if (const auto* closeup = engine::kindCast<const RingAlert>(child.get())) {
            if (closeup->gameOverPanel && closeup->gameOverPanel->scaleX() > 0 && closeup->replayButton) {
                hint.move = closeup->replayButton->scaleX() > 0 ? TapOn(*closeup->replayButton) : HintMove{};
                return hint;
            }
        }
    }
    if (!step) return hint;
    const RingAlert* front = FrontCloseUp();
    hint.move = front ? InCloseUp(*front, *step) : InRoom(*room, *step);
    return hint;
}

Hint CurrentHint() { return HintToward(StepInFront()); }

} // namespace game
