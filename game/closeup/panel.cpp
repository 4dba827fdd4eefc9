#include "closeup/panel.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

#include <vector>

namespace game {
namespace {

// Where the screwdriver goes after the first screw, design points mapped with GetPositionMin.
constexpr engine::Vec2 kScrewdriverStops[] = {{665, 536}, {366, 231}, {722, 354}};
constexpr double kScrewStep = 0.7;

} // namespace

void Panel::Build() {
    const engine::Vec2 centre = Design(puzzle_data::kPanelCentre);
    box_ = Place({.file = "Big_Board_Box_1_1-ipad.png", .at = centre, .map = Mapping::Uniform});
    lid_ = Place({.file = "Big_Board_Box_1_2-ipad.png", .at = centre, .map = Mapping::Uniform});
    for (std::size_t i = 0; i < screws_.size(); ++i)
        screws_[i] =
            Place({.file = "Screw_1_1-ipad.png", .at = Design(puzzle_data::kPanelScrews[i]), .map = Mapping::Uniform});
    screwdriver_ = Place({.file = "Screw_Driver_1_2-ipad.png",
                          .at = Design(puzzle_data::kPanelScrews[0]),
                          .map = Mapping::Uniform,
                          .visible = false});
}

const engine::Node* Panel::ItemTarget(Item item) const {
    if (item != Item::Screwdriver || frame().prizeState() != ItemState::kNotFound) return nullptr;
    return lid_.get();
}

const char* Panel::PickUpSound(Item) const { return kSoundTrack; }

// The screwdriver goes to the first screw, from the bar or from wherever it was brought onto the panel.
void Panel::UseItem(Item, bool) {
    RingAlert& f = frame();
    engine::Sprite& screwdriver = f.icon(Item::Screwdriver);
    f.TouchEnable(false);
    Index_Dismis = ItemState::kUsed;
    screwdriver.runAction(engine::moveTo(2, f.GetPositionMin(Design(puzzle_data::kPanelScrews[0]))));
    f.ScheduleStep(
        "DisMisHide", [this] { DisMisHide(); }, 2);
    f.SetCloseEnabled(false);
}

void Panel::DisMisHide() {
    RingAlert& f = frame();
    f.icon(Item::Screwdriver).setVisible(false);
    screwdriver_->setVisible(true);
    // Turn and wait on each screw, then move on to the next; the last one is only turned.
    std::vector<engine::ActionPtr> steps;
    for (engine::Vec2 stop : kScrewdriverStops) {
        steps.push_back(engine::rotateBy(kScrewStep, 360));
        steps.push_back(engine::delay(kScrewStep));
        steps.push_back(engine::moveTo(kScrewStep, f.GetPositionMin(stop)));
    }
    steps.push_back(engine::rotateBy(kScrewStep, 360));
    screwdriver_->runAction(engine::sequence(std::move(steps)));
    // Each screw vanishes as the screwdriver finishes its turn and wait on it.
    f.ScheduleStep(
        "Nat1Hide", [this] { screws_[0]->setVisible(false); }, 1.4);
    f.ScheduleStep(
        "Nat2Hide", [this] { screws_[1]->setVisible(false); }, 3.5);
    f.ScheduleStep(
        "Nat3Hide", [this] { screws_[2]->setVisible(false); }, 5.6);
    f.ScheduleStep(
        "Nat4Hide", [this] { Nat4Hide(); }, 7);
}

void Panel::Nat4Hide() {
    RingAlert& f = frame();
    screws_[3]->setVisible(false);
    screwdriver_->setVisible(false);
    // The lid is set aside beside the ball, inside the window whatever its shape.
    lid_->runAction(engine::moveTo(0.7, f.GetPositionMin(Design(puzzle_data::kPanelLidAside))));
    f.itemSprite->runAction(engine::sequence({
        engine::delay(0.3),
        engine::scaleTo(0.6, f.scaleMin),
        engine::callback([&f] { f.TouchEnable(true); }),
    }));
    frame().prizeState() = ItemState::kHeld;
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundFantastic);
}

PuzzleMove Panel::NextMove() {
    if (frame().prizeState() != ItemState::kNotFound) return {};
    if (Index_Dismis == ItemState::kNotFound) return Needs(Index_Dismis, ItemState::kHeld);
    return Index_Dismis == ItemState::kHeld ? TapIcon(Item::Screwdriver) : PuzzleMove{};
}

} // namespace game
