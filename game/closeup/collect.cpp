// The close button, the item each close-up gives, and the collect sequence that flies a revealed
// item into its bar slot.
#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"

#include <engine/actions.h>

namespace game {
namespace {

// How the item lies in its close-up before the player takes it.
enum class Start { Shown, Invisible, ZeroSize, Transparent };

struct CloseUpItem {
    int closeup;
    Item item;          // its picture, bar slot and icon
    engine::Vec2 point; // design point
    bool uniform;       // placed with GetPositionMin, like the picture it lies on, instead of GetPosition
    double scale;       // times scaleMin, in double precision
    Start start;
    int* condition; // the item can be collected while *condition == conditionValue
    int conditionValue;
    bool oncePerVisit;   // collecting sets ObjectMove, and ObjectMove blocks a second collect
    int* collected;      // set to 1 by the collect sequence (pick-ups), or null
    bool collectedFirst; // set before the jump starts rather than after it
    float jumpHeight;    // times scaleMin
    float endScale;      // times scaleMin, in the bar
};

// Close-ups 17, 19 and 21 are guarded like the other puzzles: their item global stays 1 after
// collecting, so without the guard a second tap on the item (now in the bar) would collect it again.
const CloseUpItem kItems[] = {
    {1,
     Item::YellowBall,
     {427, 325},
     false,
     1,
     Start::Shown,
     &Index_YellowBall,
     0,
     false,
     &Index_YellowBall,
     true,
     50,
     1},
    {2, Item::GreenBall, {477, 485}, false, 1, Start::Shown, &Index_GreenBall, 0, false, &Index_GreenBall, true, 50, 1},
    {3, Item::BlueBall, {598, 380}, false, 1, Start::Shown, &Index_BlueBall, 0, false, &Index_BlueBall, true, 50, 1},
    {5, Item::WhiteRedBall, Design(puzzle_data::kPatternBallSeat), true, 0.7, Start::Invisible, &Index_whiteRedBall, 1,
     true, nullptr, false, 50, 1},
    {6,
     Item::Hexagram,
     {598, 380},
     false,
     1,
     Start::Shown,
     &Index_ShatkonRedYellow,
     0,
     false,
     &Index_ShatkonRedYellow,
     false,
     50,
     1},
    {7, Item::PinkBall, {496, 340}, true, 0, Start::ZeroSize, &Index_PinkBall, 1, true, nullptr, false, 50, 1},
    {9, Item::NineColourSquare, Design(puzzle_data::kShowcaseItemSeat), true, 0.85, Start::Invisible, &Index_NavrangSqr,
     1, true, nullptr, false, 95, 1},
    {10, Item::SkyBall, {417, 452}, false, 1, Start::Shown, &Index_SkyBall, 0, false, &Index_SkyBall, false, 60, 1},
    {11, Item::Screwdriver, {512, 305}, true, 0, Start::ZeroSize, &Index_Dismis, 1, true, nullptr, false, 60, 0.3f},
    {13, Item::NiloBall, {509, 240}, false, 0, Start::ZeroSize, &Index_NiloBall, 1, true, nullptr, false, 60, 1},
    {14, Item::Stone, {510, 250}, true, 1, Start::Transparent, &Index_Pattern, 1, true, nullptr, false, 60, 1},
    {15, Item::RedBall, Design(puzzle_data::kPictureBoxBallSeat), true, 1, Start::Transparent, &Index_Pattern, 3, true,
     &Index_RedBall, false, 60, 1},
    {16, Item::DarkPinkBall, Design(puzzle_data::kPanelBallSeat), true, 0, Start::ZeroSize, &Index_Drark_PinkBall, 1,
     true, nullptr, false, 60, 1},
    {17, Item::Hammer, Design(puzzle_data::kBallBoardCentre), true, 1, Start::Transparent, &Index_Hammer, 1, true,
     nullptr, false, 50, 0.6f},
    {19, Item::BlueKey, Design(puzzle_data::kStairLockKeySeat), false, 0, Start::ZeroSize, &Index_BlueKey, 1, true,
     nullptr, false, 50, 0.6f},
    {21, Item::YellowKey, {520, 362}, false, 0, Start::ZeroSize, &Index_YellowKey, 1, true, nullptr, false, 50, 0.6f},
};

const CloseUpItem* ItemOf(int closeup) {
    for (const CloseUpItem& item : kItems)
        if (item.closeup == closeup) return &item;
    return nullptr;
}

} // namespace

void RingAlert::addMenuItem() {
    // Once the yellow key is held, the exit door can only be left through the finale.
    const bool hasCloseButton = AlertIndex >= 1 && AlertIndex <= 22 && !(AlertIndex == 22 && Index_YellowKey == 1);
    if (hasCloseButton) {
        closeButton = engine::ImageButton::create("BT_Down_2_1-ipad.png", "BT_Down_2_1-ipad.png",
                                                  [this](engine::ImageButton& b) { OnCancel(b); });
        closeMenu = engine::ButtonMenu::create({closeButton});
        closeMenu->setPosition({0, 0});
        closeButton->setPosition(GetPosition({900, 146}));
        closeButton->setScale(scaleMin);
        addChild(closeMenu);
    }

    const CloseUpItem* item = ItemOf(AlertIndex);
    if (!item) return;
    itemSprite = engine::Sprite::create(Info(item->item).image);
    itemSprite->setPosition(item->uniform ? GetPositionMin(item->point) : GetPosition(item->point));
    itemSprite->setScale(static_cast<float>(static_cast<double>(scaleMin) * item->scale));
    addChild(itemSprite);
    if (item->start == Start::Invisible) itemSprite->setVisible(false);
    if (item->start == Start::Transparent) itemSprite->setOpacity(0);
}

void RingAlert::TouchCollect() {
    const CloseUpItem* item = ItemOf(AlertIndex);
    if (!item || !itemSprite || !Hit(*itemSprite)) return;
    if (*item->condition != item->conditionValue) return;
    if (item->oncePerVisit && ObjectMove != 0) return;
    OnHome();
}

void RingAlert::OnHome() {
    const CloseUpItem* item = ItemOf(AlertIndex);
    if (!item) return;
    PlayEffect(kSoundDrop);
    if (item->oncePerVisit) ObjectMove = 1;
    // The bar comes back first, so that the item lands in a bar that is there.
    if (barHidden == 1) MoveTabBar();
    if (item->collected && item->collectedFirst) *item->collected = 1;
    TouchEnable(false);
    itemSprite->runAction(engine::sequence({
        engine::spawn({
            engine::jumpTo(2, SlotPoint(item->item), scaleMin * item->jumpHeight, 2),
            engine::scaleTo(1, scaleMin * item->endScale),
        }),
        engine::callback([this] { TouchEnable(true); }),
    }));
    if (AlertIndex >= 5) SetCloseEnabled(true);
    barSprites.push_back(itemSprite);
    if (item->collected && !item->collectedFirst) *item->collected = 1;
}

} // namespace game
