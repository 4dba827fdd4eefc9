/*
 * Runs a lock of three picture dials. Build places the sprites and starts a repeating check; Tap
 * only advances counters and reports the turn to answer_; UpdateDesign, run by that check, opens
 * the lock once the counters match and the clue has been seen. The prize state ties them together:
 * once it leaves kNotFound, taps, checks and hints do nothing. TurnDial and ShowsAnswer are free
 * functions that the digit lock uses too.
 */
#include "closeup/dial_lock.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <algorithm>
#include <string>

namespace game {

void TurnDial(const char* picture, int last, int wrapTo, int& counter, engine::Sprite& dial) {
    PlayEffect(kSoundSelectTool);
    // With last 4 and wrapTo 2, a dial at 1 runs 1, 2, 3, 4, 2: picture 1 never returns, so an
    // answer below wrapTo is out of reach once the dial has moved past it.
    counter = counter + 1 > last ? wrapTo : counter + 1;
    dial.setPicture(picture + std::to_string(counter) + "-ipad.png");
}

bool ShowsAnswer(std::span<const int> counters, std::span<const int> answer) {
    // The answer sets the length, so counters must hold at least as many values; an empty answer
    // matches at once.
    for (std::size_t i = 0; i < answer.size(); ++i)
        if (counters[i] != answer[i]) return false;
    return true;
}

void DialLock::Build() {
    panel_ = Place(settings_.panel);
    window_ = Place(settings_.window);
    for (std::size_t i = 0; i < dials_.size(); ++i) {
        dials_[i] = Place(settings_.dials[i]);
        dials_[i]->setFocus(engine::Node::Focus::Target);
    }
    frame().RepeatUpdateDesign(0.001);
    // Opened again after its prize was won: the window stands open and the dials are gone.
    if (settings_.openWindow && frame().prizeState() == ItemState::kHeld) {
        window_->setPicture(settings_.openWindow);
        window_->setPosition(At(settings_.window));
        for (const SpritePtr& dial : dials_)
            dial->setVisible(false);
    }
}

void DialLock::Tap() {
    if (frame().prizeState() != ItemState::kNotFound) return;
    // The first dial's visibility gates all three: once the window is open they are gone.
    bool turned = false;
    for (std::size_t i = 0; i < dials_.size(); ++i)
        if (Hit(*dials_[i]) && dials_[0]->isVisible()) {
            TurnDial(settings_.dialPicture, settings_.last, settings_.wrapTo, counters_[i], *dials_[i]);
            turned = turned_[i] = true;
        }
    if (!turned) return;
    const SpritePtr parts[] = {panel_, window_, dials_[0], dials_[1], dials_[2]};
    // Counters start at 1, which is a real picture, so turned_ and not the counter tells whether a
    // dial has been turned.
    answer_.Turned(ShowsAnswer(counters_, settings_.answer), PrerequisiteDone(),
                   std::all_of(turned_.begin(), turned_.end(), [](bool t) { return t; }), parts);
}

void DialLock::UpdateDesign() {
    if (frame().prizeState() != ItemState::kNotFound || !PrerequisiteDone()) return;
    if (!ShowsAnswer(counters_, settings_.answer)) return;

    RingAlert& f = frame();
    answer_.Settle();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(settings_.praise);
    f.StopUpdateDesign();
    frame().prizeState() = ItemState::kHeld;
    if (settings_.openWindow) {
        window_->setPicture(settings_.openWindow);
        window_->setPosition(At(settings_.window));
    }
    window_->setVisible(true);
    f.itemSprite->setVisible(true);
    f.SetCloseEnabled(false);
    for (const SpritePtr& dial : dials_)
        dial->setVisible(false);
}

// The first dial off its answer, once the clue that gives the answer has been seen.
PuzzleMove DialLock::NextMove() {
    if (frame().prizeState() != ItemState::kNotFound || !dials_[0]->isVisible()) return {};
    if (!PrerequisiteDone()) return Needs(*settings_.clueSeen, 1);
    for (std::size_t i = 0; i < dials_.size() && i < settings_.answer.size(); ++i)
        if (counters_[i] != settings_.answer[i]) return TapOn(*dials_[i]);
    // Every dial matches, so no tap is left; the repeating check does the opening.
    return {};
}

} // namespace game
