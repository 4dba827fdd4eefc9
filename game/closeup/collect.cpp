// The close button, the prize each close-up gives, and the collect sequence that flies a revealed
// prize into its bar slot. What the prize is and how it is taken is the close-up's row in the
// definition table.
#include "closeup/closeup_table.h"
#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "app/sounds.h"

#include <engine/actions.h>

namespace game {
namespace {

int& ConditionOf(const Prize& prize) { return prize.condition ? *prize.condition : *Info(prize.item).global; }

} // namespace

int& RingAlert::prizeState() const { return *Info(definition_->prize->item).global; }

void RingAlert::addMenuItem() {
    if (definition_ && puzzle_->HasCloseButton()) {
        closeButton = engine::ImageButton::create("BT_Down_2_1-ipad.png", "BT_Down_2_1-ipad.png",
                                                  [this](engine::ImageButton& b) { OnCancel(b); });
        closeMenu = engine::ButtonMenu::create({closeButton});
        closeMenu->setPosition({0, 0});
        PlaceAtCorner(closeButton, kCloseButtonPoint);
        closeButton->setScale(scaleMin);
        addChild(closeMenu);
    }

    if (!definition_ || !definition_->prize) return;
    const Prize& prize = *definition_->prize;
    itemSprite = engine::Sprite::create(Info(prize.item).image);
    itemSprite->setPosition(prize.uniform ? GetPositionMin(prize.at) : GetPosition(prize.at));
    itemSprite->setScale(static_cast<float>(static_cast<double>(scaleMin) * prize.scale));
    itemSprite->setFocus(engine::Node::Focus::Target);
    addChild(itemSprite);
    if (prize.start == PrizeStart::Invisible) itemSprite->setVisible(false);
    if (prize.start == PrizeStart::Transparent) itemSprite->setOpacity(0);
}

void RingAlert::TouchCollect() {
    const Prize& prize = *definition_->prize;
    if (!itemSprite || !itemSprite->boundingBox().contains(touchPoint)) return;
    if (ConditionOf(prize) != prize.conditionValue) return;
    if (prize.oncePerVisit && ObjectMove != 0) return;
    OnHome();
}

void RingAlert::OnHome() {
    if (!definition_ || !definition_->prize) return;
    const Prize& prize = *definition_->prize;
    int& held = *Info(prize.item).global;
    PlayEffect(kSoundDrop);
    if (prize.oncePerVisit) ObjectMove = 1;
    // The bar comes back first, so that the prize lands in a bar that is there.
    if (barHidden == 1) MoveTabBar();
    if (prize.marksHeld == MarksHeld::BeforeTheJump) held = ItemState::kHeld;
    TouchEnable(false);
    itemSprite->runAction(engine::sequence({
        engine::spawn({
            engine::jumpTo(2, SlotPoint(prize.item), scaleMin * prize.jumpHeight, 2),
            // It lands at its icon's size, so that it fits its slot like the icon.
            engine::scaleTo(1, scaleMin * Info(prize.item).closeupScale),
        }),
        engine::callback([this] { TouchEnable(true); }),
    }));
    // A puzzle locks its close button from the reveal until the prize is taken.
    SetCloseEnabled(true);
    barSprites.push_back(itemSprite);
    if (prize.marksHeld == MarksHeld::AfterTheJump) held = ItemState::kHeld;
}

} // namespace game
