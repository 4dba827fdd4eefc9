/*
 * Runs a lock of up to four digit wheels. Build places the sprites, Tap turns at most one wheel
 * and starts the repeating check, and UpdateDesign opens the lock when the counters match the code
 * and the clue has been seen. Opening marks the prize held, which ends further turns and hints,
 * then animates the cover and the prize while touch is off.
 */
#include "closeup/digit_lock.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/dial_lock.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

#include <algorithm>

namespace game {

void DigitLock::Build() {
    body_ = Place(settings_.body);
    cover_ = Place(settings_.cover);
    for (std::size_t i = 0; i < settings_.wheels.size() && i < wheels_.size(); ++i) {
        wheels_[i] = Place(settings_.wheels[i]);
        wheels_[i]->setFocus(engine::Node::Focus::Target);
    }
    // Filled after the loop because it copies the wheel pointers placed there.
    parts_ = {body_, cover_};
    parts_.insert(parts_.end(), wheels().begin(), wheels().end());
}

void DigitLock::Tap() {
    if (frame().prizeState() != ItemState::kNotFound) return;
    for (std::size_t i = 0; i < wheels().size(); ++i) {
        if (Hit(*wheels_[i])) {
            // Counters start at 0 and wrap from 10 to 1, so 0 never comes back once a wheel has
            // turned.
            TurnDial(settings_.wheelPicture, kLastPicture, 1, counters_[i], *wheels_[i]);
            // A wheel never turned in this visit still shows its blank start.
            const bool full = std::none_of(counters().begin(), counters().end(), [](int c) { return c == 0; });
            answer_.Turned(ShowsAnswer(counters(), settings_.answer), PrerequisiteDone(), full, parts_);
            break;
        }
    }
    // Even a tap that turned nothing starts the check.
    frame().RepeatUpdateDesign(0.001);
}

void DigitLock::UpdateDesign() {
    if (frame().prizeState() != ItemState::kNotFound || !PrerequisiteDone()) return;
    if (!ShowsAnswer(counters(), settings_.answer)) return;

    RingAlert& f = frame();
    answer_.Settle();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(settings_.praise);
    f.StopUpdateDesign();
    // Touch stays off until the prize has grown: 2 seconds for Slide (1 of delay, 1 of growth),
    // 1.6 for Fade (0.6 and 1). Each sequence must end by turning it on again.
    f.TouchEnable(false);
    frame().prizeState() = ItemState::kHeld;
    switch (settings_.opening) {
    case DigitLockOpening::Slide:
        cover_->runAction(engine::scaleTo(1, f.scaleMin));
        f.itemSprite->runAction(engine::sequence({
            engine::delay(1),
            engine::scaleTo(1, f.scaleMin),
            engine::callback([&f] { f.TouchEnable(true); }),
        }));
        break;
    case DigitLockOpening::Fade:
        cover_->runAction(engine::fadeIn(0.7));
        f.itemSprite->runAction(engine::sequence({
            engine::delay(0.6),
            engine::scaleTo(1, f.scaleMin),
            engine::callback([&f] { f.TouchEnable(true); }),
        }));
        f.SetCloseEnabled(false);
        break;
    }
}

// The first wheel off its digit, once the clue that gives the code has been seen. Wheels show 0
// as their last picture.
PuzzleMove DigitLock::NextMove() {
    if (frame().prizeState() != ItemState::kNotFound) return {};
    if (!PrerequisiteDone()) return Needs(*settings_.clueSeen, 1);
    for (std::size_t i = 0; i < wheels().size() && i < settings_.answer.size(); ++i) {
        const int wanted = settings_.answer[i] == 0 ? kLastPicture : settings_.answer[i];
        // Wheels only go forward, so one at 7 that wants 5 is returned for eight taps: 8, 9, 10,
        // then 1 to 5.
        if (counters_[i] != wanted) return TapOn(*wheels_[i]);
    }
    return {};
}

} // namespace game
