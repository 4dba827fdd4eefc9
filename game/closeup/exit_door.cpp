#include "closeup/exit_door.h"
#include "app/settings.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/animation.h>
#include <engine/engine.h>

#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kFigureZOrder = 50;
constexpr int kPieceZOrder = 110;
static_assert(RingAlert::kEndPanelZOrder > kPieceZOrder, "the pieces fall behind the end panel");
// Where the figures dance, around the end panel: design points on the panel's own uniform
// scale, so that at every window shape they stand clear of it and its buttons (the panel is 480
// by 480 about (512, 384), a figure 96 by 120) and inside the window.
constexpr engine::Vec2 kFigurePoints[] = {{140, 544}, {512, 690}, {878, 504}, {156, 244}, {874, 224}};
constexpr double kFigureFrameSeconds = 0.19;
constexpr double kBatchSeconds = 1.5;
constexpr float kLandingY = 100;

struct FallingPiece { // NOLINT(clang-analyzer-optin.performance.Padding): a table row, in reading order
    const char* image;
    int tag;
    engine::Vec2 start; // design point
    double spinSeconds; // per 45 degrees
    float targetX;      // design x where it lands
    double fallSeconds;
    bool hidden = false;
};

// Each piece drifts 50 to the right as it falls, for example from x 250 to 300. The differing fall
// times keep pieces that start at one height from landing together.
constexpr FallingPiece kPieces[] = {
    {.image = "b0.png", .tag = 100, .start = {250, 880}, .spinSeconds = 0.15, .targetX = 300, .fallSeconds = 5},
    {.image = "b0.png", .tag = 20, .start = {300, 880}, .spinSeconds = 0.15, .targetX = 350, .fallSeconds = 6},
    {.image = "b1.png", .tag = 30, .start = {350, 880}, .spinSeconds = 0.15, .targetX = 400, .fallSeconds = 3},
    {.image = "b1.png", .tag = 40, .start = {400, 880}, .spinSeconds = 0.15, .targetX = 450, .fallSeconds = 3},
    {.image = "b2.png", .tag = 50, .start = {450, 880}, .spinSeconds = 0.15, .targetX = 500, .fallSeconds = 4},
    {.image = "b2.png", .tag = 50, .start = {500, 880}, .spinSeconds = 0.15, .targetX = 550, .fallSeconds = 5},
    {.image = "b3.png", .tag = 50, .start = {550, 880}, .spinSeconds = 0.2, .targetX = 600, .fallSeconds = 6},
    {.image = "b3.png", .tag = 50, .start = {600, 880}, .spinSeconds = 0.15, .targetX = 650, .fallSeconds = 7},
    {.image = "b4.png", .tag = 50, .start = {650, 880}, .spinSeconds = 0.15, .targetX = 700, .fallSeconds = 7},
    {.image = "b4.png", .tag = 50, .start = {700, 880}, .spinSeconds = 0.2, .targetX = 750, .fallSeconds = 6},
    {.image = "b5.png", .tag = 50, .start = {750, 880}, .spinSeconds = 0.2, .targetX = 800, .fallSeconds = 5},
    {.image = "b5.png", .tag = 50, .start = {250, 710}, .spinSeconds = 0.2, .targetX = 300, .fallSeconds = 4},
    {.image = "b6.png", .tag = 50, .start = {300, 710}, .spinSeconds = 0.2, .targetX = 350, .fallSeconds = 3},
    {.image = "b6.png", .tag = 50, .start = {350, 710}, .spinSeconds = 0.2, .targetX = 400, .fallSeconds = 4},
    {.image = "b7.png", .tag = 50, .start = {400, 710}, .spinSeconds = 0.2, .targetX = 450, .fallSeconds = 5},
    {.image = "b7.png", .tag = 50, .start = {450, 710}, .spinSeconds = 0.2, .targetX = 500, .fallSeconds = 6},
    // One piece of each batch falls unseen.
    {.image = "b8.png",
     .tag = 50,
     .start = {500, 710},
     .spinSeconds = 0.2,
     .targetX = 550,
     .fallSeconds = 7,
     .hidden = true},
    {.image = "b8.png", .tag = 50, .start = {550, 710}, .spinSeconds = 0.2, .targetX = 600, .fallSeconds = 7},
    {.image = "b9.png", .tag = 50, .start = {600, 710}, .spinSeconds = 0.2, .targetX = 650, .fallSeconds = 6},
    {.image = "b9.png", .tag = 50, .start = {650, 710}, .spinSeconds = 0.2, .targetX = 700, .fallSeconds = 5},
    {.image = "b11.png", .tag = 50, .start = {700, 710}, .spinSeconds = 0.2, .targetX = 750, .fallSeconds = 4},
    {.image = "b11.png", .tag = 50, .start = {750, 710}, .spinSeconds = 0.2, .targetX = 800, .fallSeconds = 7},
    {.image = "b12.png", .tag = 50, .start = {310, 710}, .spinSeconds = 0.2, .targetX = 360, .fallSeconds = 6},
    {.image = "b12.png", .tag = 50, .start = {330, 710}, .spinSeconds = 0.2, .targetX = 380, .fallSeconds = 5},
};

// "image 408.png" down by two to "image 354.png", then "image 351.png".
std::vector<std::string> FigureFrames() {
    // The loop gives 28 names and the last line one more, so a dance cycle of 29 frames at 0.19
    // seconds lasts about 5.5 seconds.
    std::vector<std::string> frames;
    for (int n = 408; n >= 354; n -= 2)
        frames.push_back("image " + std::to_string(n) + ".png");
    // Added by hand because steps of two from 408 reach 352 and 350 but not 351.
    frames.push_back("image 351.png");
    return frames;
}

} // namespace

// The door stands on the background's floor, which is laid out like the rest of the close-up.
engine::Vec2 ExitDoor::OnFloor(puzzle_data::Point p) const { return frame().GetPosition(Design(p)); }

void ExitDoor::Build() {
    door_ = Place({.file = "Exit_Door_1_2-ipad.png", .at = Design(puzzle_data::kExitDoorCentre)});
    // Replaces the position given to Place, so that the door's foot meets the stretched floor.
    door_->setPosition(OnFloor(puzzle_data::kExitDoorCentre));
}

// Once the yellow key is held, the door can only be left through the finale.
bool ExitDoor::HasCloseButton() const { return Index_YellowKey != ItemState::kHeld; }

// With the yellow key held, any touch puts it in the door; one that picks the key up from the bar
// puts it in when the key is tapped or moved.
void ExitDoor::Tap() {
    if (Index_YellowKey != ItemState::kHeld || frame().itemInHand() == Item::YellowKey) return;
    PlayEffect(kSoundSelectTool);
    ApplyKey();
}

// Anywhere in the close-up will do.
const engine::Node* ExitDoor::ItemTarget(Item item) const {
    return item == Item::YellowKey && Index_YellowKey == ItemState::kHeld ? frame().backgroundSprite.get() : nullptr;
}

void ExitDoor::UseItem(Item, bool) { ApplyKey(); }

void ExitDoor::ApplyKey() {
    RingAlert& f = frame();
    f.icon(Item::YellowKey).runAction(engine::moveTo(1, OnFloor(puzzle_data::kExitDoorKeyhole)));
    f.UpdateDesignOnce(1);
}

// The key turn.
void ExitDoor::UpdateDesign() {
    engine::Sprite& key = frame().icon(Item::YellowKey);
    key.setPicture("Key_Yellow_1_2-ipad.png");
    // A whole turn leaves the key at the angle it started from. It ends 0.1 seconds before
    // LastAnimation hides the key.
    key.runAction(engine::rotateBy(0.8, 360));
    frame().ScheduleStep(
        "LastAnimation", [this] { LastAnimation(); }, 0.9);
}

void ExitDoor::LastAnimation() {
    RingAlert& f = frame();
    // The close-up's own touch stays off from here; the panel's buttons still answer.
    f.TouchEnable(false);
    f.icon(Item::YellowKey).setVisible(false);
    door_->setPicture("Exit_Door_1_1-ipad.png");
    f.GrowEndPanel();
    f.ScheduleStep(
        "LastAnimationPlist", [this] { LastAnimationPlist(); }, 1.0);
}

void ExitDoor::LastAnimationPlist() {
    RingAlert& f = frame();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundExcellent);
    std::vector<SpritePtr> figures;
    for (engine::Vec2 p : kFigurePoints) {
        auto figure = engine::Sprite::create("image 408.png");
        figure->setPosition(f.OnEndPanel(p));
        figure->setScale(static_cast<float>(f.scaleMin * 1.5));
        f.addChild(figure, kFigureZOrder);
        figures.push_back(std::move(figure));
    }
    auto dance = engine::Animation::create(FigureFrames(), kFigureFrameSeconds);
    engine::Engine::get().animations().add("animation1", dance);
    for (const SpritePtr& figure : figures)
        figure->runAction(engine::repeatForever(engine::animate(dance)));
    // Where the player asked for less motion, one batch falls, without spinning, and no more.
    if (ReduceMotion())
        f.scheduleOnce(
            "AnimationLastTukda", [this](float) { AnimationLastTukda(); }, kBatchSeconds);
    else
        f.schedule(
            "AnimationLastTukda", [this](float) { AnimationLastTukda(); }, kBatchSeconds);
}

// One batch of falling pieces; each removes itself when it lands.
void ExitDoor::AnimationLastTukda() {
    RingAlert& f = frame();
    for (const FallingPiece& p : kPieces) {
        auto piece = engine::Sprite::create(p.image);
        f.addChild(piece, kPieceZOrder, p.tag);
        // The pieces rain over the whole window, whatever its shape: they start above its top
        // edge and land near its bottom, spread across its width.
        const float across = f.windowSize.width / kDesignWidth;
        piece->setPosition({across * p.start.x, f.windowSize.height + (p.start.y - kDesignHeight) * f.scaleMin});
        piece->setScale(static_cast<float>(f.scaleMin * 1.5));
        if (!ReduceMotion()) piece->runAction(engine::repeatForever(engine::rotateBy(p.spinSeconds, 45)));
        if (p.hidden) piece->setVisible(false);
        piece->runAction(engine::sequence({
            engine::moveTo(p.fallSeconds, {across * p.targetX, f.scaleMin * kLandingY}),
            engine::removeSelf(),
        }));
    }
}

PuzzleMove ExitDoor::NextMove() {
    if (Index_YellowKey == ItemState::kNotFound) return Needs(Index_YellowKey, ItemState::kHeld);
    return Index_YellowKey == ItemState::kHeld ? TapOn(*door_) : PuzzleMove{};
}

} // namespace game
