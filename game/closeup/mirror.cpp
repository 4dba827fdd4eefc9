/*
 * Plays the hammer's blow in timed steps: UseItem locks touch and sends the hammer off,
 * UpdateDesign spends it and starts the cracking frames, and the end of those frames switches
 * touch on again, which leads to OnTouchSwitched. Index_Hammer carries the state between the steps
 * and between visits.
 */
#include "closeup/mirror.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/animation.h>

#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kMirrorFrames = 17; // "Animation_Miorr_1_2-ipad.png" to "..._18-ipad.png"

} // namespace

void Mirror::Build() {
    mirror_ = Place(
        {.file = "Animation_Miorr_1_1-ipad.png", .at = Design(puzzle_data::kMirrorCentre), .map = Mapping::Centred});
    if (Index_Hammer == ItemState::kUsed) mirror_->setPicture("Animation_Miorr_1_18-ipad.png");
}

const engine::Node* Mirror::ItemTarget(Item item) const {
    return item == Item::Hammer && Index_Hammer == ItemState::kHeld ? mirror_.get() : nullptr;
}

// The hammer swings at the mirror from the bar, or from wherever it was brought onto the mirror.
void Mirror::UseItem(Item, bool) {
    RingAlert& f = frame();
    engine::Sprite& hammer = f.icon(Item::Hammer);
    f.TouchEnable(false);
    hammer.runAction(engine::spawn({
        engine::rotateBy(1, 65),
        engine::moveTo(1, f.GetPositionMin(Design(puzzle_data::kMirrorStrike))),
        engine::scaleTo(1, static_cast<float>(f.scaleMin * 1.75)),
    }));
    // The swing takes 1 second, so the glass starts to crack 0.3 seconds after the blow lands.
    // Until then the hammer still counts as held.
    f.UpdateDesignOnce(1.3);
}

void Mirror::UpdateDesign() {
    if (Index_Hammer != ItemState::kHeld) return;
    RingAlert& f = frame();
    Index_Hammer = ItemState::kUsed;
    f.SetCloseEnabled(false);
    f.icon(Item::Hammer).setVisible(false);
    std::vector<std::string> frames;
    // Counts from 2 to 18, since picture 1 is already showing; 18 is also the picture Build sets
    // on later visits.
    for (int i = 2; i < 2 + kMirrorFrames; ++i)
        frames.push_back("Animation_Miorr_1_" + std::to_string(i) + "-ipad.png");
    // TouchEnable at the end also plays the praise and gives the close button back.
    mirror_->runAction(engine::sequence({
        engine::animate(engine::Animation::create(std::move(frames), 0.3)),
        engine::callback([&f] { f.TouchEnable(true); }),
    }));
    Index_6874 = 1;
}

void Mirror::OnTouchSwitched(bool) {
    // UseItem switches touch off while the hammer is still held, so that switch stays silent.
    if (Index_Hammer == ItemState::kUsed) PlayEffect(kSoundWellDone);
    frame().SetCloseEnabled(true);
}

PuzzleMove Mirror::NextMove() {
    if (Index_Hammer == ItemState::kNotFound) return Needs(Index_Hammer, ItemState::kHeld);
    return Index_Hammer == ItemState::kHeld ? TapIcon(Item::Hammer) : PuzzleMove{};
}

} // namespace game
