// The close-ups solved by using an item from the bar: three pieces dragged onto a lid (14), the
// screwdriver on a panel held by four screws (16), the hammer on a mirror (18), the blue key in a
// meter (20), and the yellow key in the exit door (22), which starts the finale (finale.cpp).
#include "closeup/item_use.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/animation.h>

#include <algorithm>
#include <string>

namespace game {
namespace {

constexpr int kDraggedZOrder = 100;

bool AllLidPiecesAt(int value) {
    return std::all_of(kLidPlaces.begin(), kLidPlaces.end(),
                       [&](const LidPlace& p) { return *Info(p.item).global == value; });
}

// Where the screwdriver goes after the first screw, design points mapped with GetPositionMin.
constexpr engine::Vec2 kScrewdriverStops[] = {{665, 536}, {366, 231}, {722, 354}};
constexpr double kScrewStep = 0.7;

constexpr int kMirrorFrames = 17; // "Animation_Miorr_1_2-ipad.png" to "..._18-ipad.png"

} // namespace

// Close-up 14: a touch that begins on a held piece picks it up; the last one hit wins.
void RingAlert::TouchLid() {
    if (Index_Pattern != 0) return;
    for (const LidPlace& place : kLidPlaces) {
        const engine::Sprite& piece = icon(place.item);
        if (Hit(piece) && piece.isVisible() && *Info(place.item).global == 1) {
            draggedItem = place.draggedItem;
            PlayEffect(kSoundSelectTool);
        }
    }
}

// The piece in hand follows the touch and snaps onto the lid as soon as it touches its place.
void RingAlert::DragLid(engine::Vec2 point) {
    if (std::none_of(kLidPlaces.begin(), kLidPlaces.end(), [](const LidPlace& p) { return *Info(p.item).global == 1; }))
        return;
    for (const LidPlace& place : kLidPlaces) {
        int& global = *Info(place.item).global;
        if (draggedItem != place.draggedItem || global != 1) continue;
        engine::Sprite& piece = icon(place.item);
        piece.setPosition(point);
        piece.setZOrder(kDraggedZOrder);
        if (!dropTargets[static_cast<std::size_t>(place.dropTarget)]->boundingBox().intersects(piece.boundingBox()))
            continue;
        piece.setPosition(GetPositionMin(place.point));
        if (place.scale != 0) piece.setScale(static_cast<float>(scaleMin * place.scale));
        draggedItem = 0;
        global = 2;
        // A placed piece belongs to the lid now: it must not slide away with the bar.
        std::erase_if(barSprites, [&](const SpritePtr& s) { return s.get() == &piece; });
    }
    if (AllLidPiecesAt(2)) RepeatUpdateDesign(0.5);
}

void RingAlert::UpdateLid() {
    StopUpdateDesign();
    if (Index_Pattern != 0) return;
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    Index_Pattern = 1;
    // The lid and the three pieces on it rise by 200 and uncover the stone.
    boardCoverSprite->runAction(engine::moveTo(1, GetPositionMin({512, 610})));
    icon(Item::WhiteRedBall).runAction(engine::moveTo(1, GetPositionMin({483, 735})));
    icon(Item::Hexagram).runAction(engine::moveTo(1, GetPositionMin({480, 481})));
    icon(Item::NineColourSquare).runAction(engine::moveTo(1, GetPositionMin({480, 610})));
    itemSprite->runAction(engine::sequence({engine::delay(0.5), engine::fadeIn(1)}));
    SetCloseEnabled(false);
}

void RingAlert::PrepareLid() {
    // All three placed but the lid never opened: the close-up was left in the half second before
    // the check. Open it now rather than leave the stone locked away for good.
    if (AllLidPiecesAt(2) && Index_Pattern == 0) RepeatUpdateDesign(0.5);
}

// Close-up 16: the screwdriver goes to the first screw and undoes the four in turn.
void RingAlert::TouchPanel() {
    if (Index_Drark_PinkBall != 0) return;
    engine::Sprite& screwdriver = icon(Item::Screwdriver);
    if (!Hit(screwdriver) || Index_Dismis != 1) return;
    PlayEffect(kSoundTrack);
    TouchEnable(false);
    Index_Dismis = 2;
    screwdriver.runAction(engine::moveTo(2, GetPositionMin({304, 403})));
    ScheduleStep("DisMisHide", &RingAlert::DisMisHide, 2);
    SetCloseEnabled(false);
}

void RingAlert::DisMisHide() {
    icon(Item::Screwdriver).setVisible(false);
    screwdriverSprite->setVisible(true);
    // Turn and wait on each screw, then move on to the next; the last one is only turned.
    std::vector<engine::ActionPtr> steps;
    for (engine::Vec2 stop : kScrewdriverStops) {
        steps.push_back(engine::rotateBy(kScrewStep, 360));
        steps.push_back(engine::delay(kScrewStep));
        steps.push_back(engine::moveTo(kScrewStep, GetPositionMin(stop)));
    }
    steps.push_back(engine::rotateBy(kScrewStep, 360));
    screwdriverSprite->runAction(engine::sequence(std::move(steps)));
    ScheduleStep("Nat1Hide", &RingAlert::Nat1Hide, 1.4);
    ScheduleStep("Nat2Hide", &RingAlert::Nat2Hide, 3.5);
    ScheduleStep("Nat3Hide", &RingAlert::Nat3Hide, 5.6);
    ScheduleStep("Nat4Hide", &RingAlert::Nat4Hide, 7);
}

void RingAlert::Nat1Hide() { screwSprites[0]->setVisible(false); }
void RingAlert::Nat2Hide() { screwSprites[1]->setVisible(false); }
void RingAlert::Nat3Hide() { screwSprites[2]->setVisible(false); }

void RingAlert::Nat4Hide() {
    screwSprites[3]->setVisible(false);
    screwdriverSprite->setVisible(false);
    // The lid is set aside beside the ball, inside the window whatever its shape.
    boardLidSprite->runAction(engine::moveTo(0.7, GetPositionMin(Design(puzzle_data::kPanelLidAside))));
    itemSprite->runAction(engine::sequence({
        engine::delay(0.3),
        engine::scaleTo(0.6, scaleMin),
        engine::callback([this] { TouchEnable(true); }),
    }));
    Index_Drark_PinkBall = 1;
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundFantastic);
}

// Close-up 18: the hammer swings at the mirror, which cracks and shows a code.
void RingAlert::TouchMirror() {
    engine::Sprite& hammer = icon(Item::Hammer);
    if (!Hit(hammer) || Index_Hammer != 1) return;
    PlayEffect(kSoundSelectTool);
    TouchEnable(false);
    hammer.runAction(engine::spawn({
        engine::rotateBy(1, 65),
        engine::moveTo(1, GetPositionMin(Design(puzzle_data::kMirrorStrike))),
        engine::scaleTo(1, static_cast<float>(scaleMin * 1.75)),
    }));
    UpdateDesignOnce(1.3);
}

void RingAlert::UpdateMirror() {
    if (Index_Hammer != 1) return;
    Index_Hammer = 2;
    SetCloseEnabled(false);
    icon(Item::Hammer).setVisible(false);
    std::vector<std::string> frames;
    for (int i = 2; i < 2 + kMirrorFrames; ++i)
        frames.push_back("Animation_Miorr_1_" + std::to_string(i) + "-ipad.png");
    // TouchEnable at the end also plays the praise and gives the close button back.
    mirrorSprite->runAction(engine::sequence({
        engine::animate(engine::Animation::create(std::move(frames), 0.3)),
        engine::callback([this] { TouchEnable(true); }),
    }));
    Index_6874 = 1;
}

void RingAlert::PrepareMirror() {
    if (Index_Hammer == 2) mirrorSprite->setPicture("Animation_Miorr_1_18-ipad.png");
}

// Close-up 20: the blue key goes into the meter, turns, and the needle swings to its reading.
void RingAlert::TouchMeter() {
    engine::Sprite& key = icon(Item::BlueKey);
    if (Index_BlueKey != 1 || !Hit(key)) return;
    PlayEffect(kSoundSelectTool);
    SetCloseEnabled(false);
    key.runAction(engine::moveTo(1, GetPosition({265, 350})));
    UpdateDesignOnce(1);
}

void RingAlert::UpdateMeter() {
    if (Index_BlueKey != 1) return;
    turningKeySprite->setVisible(true);
    icon(Item::BlueKey).setVisible(false);
    turningKeySprite->runAction(engine::rotateBy(2, 360));
    ScheduleStep("BlueKeyHide", &RingAlert::BlueKeyHide, 2.2);
}

void RingAlert::BlueKeyHide() {
    if (Index_BlueKey != 1) return;
    Index_65 = 1;
    Index_BlueKey = 2;
    mainObjectSprite->setVisible(false);
    turningKeySprite->setVisible(false);
    meterNeedleSprite->runAction(engine::sequence({engine::delay(0.6), engine::rotateBy(0.7, 90)}));
    SetCloseEnabled(true);
    PlayEffect(kSoundSuperb);
}

void RingAlert::PrepareMeter() {
    // Once the key has turned, the cover is off and the needle swings to its reading on every visit.
    if (Index_65 != 1) return;
    mainObjectSprite->setVisible(false);
    meterNeedleSprite->runAction(engine::sequence({engine::delay(0.6), engine::rotateBy(0.7, 90)}));
}

// Close-up 22: with the yellow key held, any touch puts it in the door.
void RingAlert::TouchExitDoor() {
    if (Index_YellowKey != 1) return;
    PlayEffect(kSoundSelectTool);
    icon(Item::YellowKey).runAction(engine::moveTo(1, GetPositionMin(Design(puzzle_data::kExitDoorKeyhole))));
    UpdateDesignOnce(1);
}

} // namespace game
