#include "closeup/meter.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

namespace game {

void Meter::Build() {
    // The housing, its cover, the dial and the needle share one centred mapping: the cover stays on
    // its keyhole and the needle turns about the scale's centre whatever the window's shape.
    housing_ =
        Place({.file = "Meter_Box_1_1-ipad.png", .at = Design(puzzle_data::kMeterBoxCentre), .map = Mapping::Centred});
    cover_ =
        Place({.file = "B_Meter_1_3-ipad.png", .at = Design(puzzle_data::kMeterCoverCentre), .map = Mapping::Centred});
    dial_ = Place({.file = "Meter_1_3.png", .at = Design(puzzle_data::kMeterDialCentre), .map = Mapping::Centred});
    // The reading lies over the dial, unseen until the needle has swung to it.
    reading_ = Place({.file = "Meter_Reading_1_1.png",
                      .at = Design(puzzle_data::kMeterDialCentre),
                      .map = Mapping::Centred,
                      .opacity = 0});
    needle_ = Place({.file = "Meter_1_4.png",
                     .at = Design(puzzle_data::kMeterNeedlePivot),
                     .map = Mapping::Centred,
                     .rotation = -90});
    if (Index_65 != 1) return;
    cover_->setVisible(false);
    SwingNeedle();
}

void Meter::SwingNeedle() {
    needle_->runAction(engine::sequence({engine::delay(0.6), engine::rotateBy(0.7, 90)}));
    reading_->runAction(engine::sequence({engine::delay(1.3), engine::fadeIn(0.3)}));
}

const engine::Node* Meter::ItemTarget(Item item) const {
    return item == Item::BlueKey && Index_BlueKey == ItemState::kHeld ? housing_.get() : nullptr;
}

// The key goes into the keyhole from the bar, or from wherever it was brought onto the meter.
void Meter::UseItem(Item, bool) {
    RingAlert& f = frame();
    engine::Sprite& key = f.icon(Item::BlueKey);
    f.SetCloseEnabled(false);
    key.runAction(engine::moveTo(1, f.GetPositionMin(Design(puzzle_data::kMeterKeyhole))));
    f.UpdateDesignOnce(1);
}

void Meter::UpdateDesign() {
    if (Index_BlueKey != ItemState::kHeld) return;
    RingAlert& f = frame();
    engine::Sprite& turningKey = f.usedLook(Item::BlueKey);
    turningKey.setVisible(true);
    f.icon(Item::BlueKey).setVisible(false);
    turningKey.runAction(engine::rotateBy(2, 360));
    // 2.2 lets the 2-second turn finish before the key disappears.
    f.ScheduleStep(
        "BlueKeyHide", [this] { BlueKeyHide(); }, 2.2);
}

void Meter::BlueKeyHide() {
    // A second run would turn the needle by 90 again and leave it at 90 instead of 0.
    if (Index_BlueKey != ItemState::kHeld) return;
    Index_65 = 1;
    Index_BlueKey = ItemState::kUsed;
    cover_->setVisible(false);
    frame().usedLook(Item::BlueKey).setVisible(false);
    SwingNeedle();
    frame().SetCloseEnabled(true);
    PlayEffect(kSoundSuperb);
}

PuzzleMove Meter::NextMove() {
    if (Index_BlueKey == ItemState::kNotFound) return Needs(Index_BlueKey, ItemState::kHeld);
    return Index_BlueKey == ItemState::kHeld ? TapIcon(Item::BlueKey) : PuzzleMove{};
}

} // namespace game
