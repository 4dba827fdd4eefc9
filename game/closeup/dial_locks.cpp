// The dial and digit locks of close-ups 5, 9, 13, 19 and 21. Every tap on a dial advances its
// counter and shows the picture with that number; a lock opens when every counter shows its answer
// and the clue that gives the answer has been seen. The counters live in the layer, so a lock must
// be set within one visit.
#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"

#include <engine/actions.h>

#include <puzzle_data.h>

#include <span>
#include <string>

namespace game {
namespace {

// What the lock does when it opens.
enum class Opening {
    Window, // a window opens over the clue panel and shows the item; the dials go
    Slide,  // a cover slides open and the item grows under it; the close button stays usable
    Fade,   // a box fades in and the item grows in it
};

struct DialLock {
    int closeup;
    bool pictureDials;           // every dial hit turns (while the first dial shows); else only the first digit hit
    const char* prefix;          // the dial picture is prefix + counter + "-ipad.png"
    int last, wrapTo;            // after `last` comes `wrapTo`
    int* item;                   // the dials turn while this is 0; opening the lock sets it to 1
    int* clue;                   // the lock opens only once this is 1
    std::span<const int> answer; // one value per dial, left to right; the clue shows the same
    const char* praise;
    Opening opening;
    const char* openWindow; // Window: the picture the window shows once open, or null to keep it
};

const DialLock kLocks[] = {
    {5, true, "Black_Patten_1_", 5, 1, &Index_whiteRedBall, &Index_3shape, puzzle_data::kShapeCode, kSoundSuperb,
     Opening::Window, "Clue_3_3_5-ipad.png"},
    {9, true, "Colour_1_", 4, 2, &Index_NavrangSqr, &Index_3Color, puzzle_data::kColourCode, kSoundExcellent,
     Opening::Window, nullptr},
    {13, false, "Room_3_Number_0_", 10, 1, &Index_NiloBall, &Index_6853, puzzle_data::kDigitClueCode, kSoundFantastic,
     Opening::Slide, nullptr},
    {19, false, "Clue_2_6_Number_0_", 10, 1, &Index_BlueKey, &Index_6874, puzzle_data::kMirrorCode, kSoundSuperb,
     Opening::Fade, nullptr},
    {21, false, "Number_0_", 10, 1, &Index_YellowKey, &Index_65, puzzle_data::kMeterCode, kSoundExcellent,
     Opening::Fade, nullptr},
};

const DialLock* LockOf(int closeup) {
    for (const DialLock& lock : kLocks)
        if (lock.closeup == closeup) return &lock;
    return nullptr;
}

// Advances one dial and shows its new picture.
void TurnDial(const DialLock& lock, int& counter, engine::Sprite& dial) {
    PlayEffect(kSoundSelectTool);
    counter = counter + 1 > lock.last ? lock.wrapTo : counter + 1;
    dial.setPicture(lock.prefix + std::to_string(counter) + "-ipad.png");
}

} // namespace

void RingAlert::TouchDials() {
    const DialLock* lock = LockOf(AlertIndex);
    if (!lock || *lock->item != 0) return;
    // The first dial's visibility gates all three: once the window is open they are gone.
    for (int i = 0; i < static_cast<int>(lock->answer.size()); ++i) {
        auto k = static_cast<std::size_t>(i);
        if (Hit(*designSprites[k]) && designSprites[0]->isVisible()) TurnDial(*lock, cycleIndex[k], *designSprites[k]);
    }
}

void RingAlert::TouchDigits() {
    const DialLock* lock = LockOf(AlertIndex);
    if (!lock || *lock->item != 0) return;
    for (int i = 0; i < static_cast<int>(lock->answer.size()); ++i) {
        auto k = static_cast<std::size_t>(i);
        if (Hit(*digitSprites[k])) {
            TurnDial(*lock, digitValue[k], *digitSprites[k]);
            break;
        }
    }
    // Even a tap that turned nothing starts the check.
    RepeatUpdateDesign(0.001);
}

void RingAlert::UpdateLock() {
    const DialLock* lock = LockOf(AlertIndex);
    if (!lock || *lock->item != 0 || *lock->clue != 1) return;
    const int* counters = lock->pictureDials ? cycleIndex.data() : digitValue.data();
    for (int i = 0; i < static_cast<int>(lock->answer.size()); ++i)
        if (counters[i] != lock->answer[static_cast<std::size_t>(i)]) return;

    PlayEffect(kSoundTaskCompleted);
    PlayEffect(lock->praise);
    StopUpdateDesign();
    switch (lock->opening) {
    case Opening::Window:
        *lock->item = 1;
        if (lock->openWindow) {
            overlaySprite2->setPicture(lock->openWindow);
            overlaySprite2->setPosition(GetPositionMin2(Design(puzzle_data::kPatternLockCentre)));
        }
        overlaySprite2->setVisible(true);
        itemSprite->setVisible(true);
        SetCloseEnabled(false);
        for (const SpritePtr& dial : designSprites)
            dial->setVisible(false);
        break;
    case Opening::Slide:
        TouchEnable(false);
        *lock->item = 1;
        mainObjectSprite->runAction(engine::scaleTo(1, scaleMin));
        itemSprite->runAction(engine::sequence({
            engine::delay(1),
            engine::scaleTo(1, scaleMin),
            engine::callback([this] { TouchEnable(true); }),
        }));
        break;
    case Opening::Fade:
        TouchEnable(false);
        *lock->item = 1;
        mainObjectSprite->runAction(engine::fadeIn(0.7));
        itemSprite->runAction(engine::sequence({
            engine::delay(0.6),
            engine::scaleTo(1, scaleMin),
            engine::callback([this] { TouchEnable(true); }),
        }));
        SetCloseEnabled(false);
        break;
    }
}

void RingAlert::PrepareDials() {
    RepeatUpdateDesign(0.001);
    // Close-up 5 opened again after its ball was won shows the open window and no dials.
    if (AlertIndex == 5 && Index_whiteRedBall == 1) {
        overlaySprite2->setPicture("Clue_3_3_5-ipad.png");
        overlaySprite2->setPosition(GetPositionMin2(Design(puzzle_data::kPatternLockCentre)));
        for (const SpritePtr& dial : designSprites)
            dial->setVisible(false);
    }
}

} // namespace game
