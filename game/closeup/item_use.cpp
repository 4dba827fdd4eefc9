// Using an item from the bar, the same way in every close-up. A touch that begins on the icon of a
// held item picks it up and lights its bar slot. The icon follows the touch; as soon as it touches
// the place the puzzle names for it (Puzzle::ItemTarget) the item is used there. A touch that ends
// close to where it began is a tap, and a tap uses the item as well, from the bar. An item that
// has no use in this close-up, or that is let go anywhere but its place, goes back to where it was
// picked up and answers "does not fit": a sound of its own and a shake.
#include "closeup/ring_alert.h"

#include "app/settings.h"
#include "app/sounds.h"

#include <engine/actions.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// A touch that never goes farther than this from where it began (design points, times scaleMin)
// is a tap.
constexpr float kTapSlop = 12;
constexpr int kDraggedZOrder = 100;
constexpr double kGlowFadeSeconds = 0.3;
constexpr float kGlowScale = 0.66f; // like the slot frames
// The shake: a quick turn either way and back.
constexpr float kShakeDegrees = 10;
constexpr double kShakeStepSeconds = 0.06;

float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

void RingAlert::CreateSlotGlow() {
    slotGlow = engine::Sprite::create("Slot_Glow_1_1-ipad.png");
    slotGlow->setPosition(slotFrames[0]->position());
    slotGlow->setScale(scaleMin * kGlowScale);
    addChild(slotGlow);
    slotGlow->setVisible(false);
}

std::optional<Item> RingAlert::itemInHand() const {
    if (!inHand_) return std::nullopt;
    return inHand_->item;
}

void RingAlert::PickUpItem() {
    if (inHand_) PutItemBack();
    // Where icons overlap, one that has a use here wins, then the one drawn on top.
    static const std::array<Item, kItemCount> kDrawingOrder = ItemsBy(&ItemInfo::closeupOrder);
    std::optional<Item> hit, usable;
    for (Item item : kDrawingOrder) {
        const engine::Sprite& sprite = icon(item);
        if (!sprite.isVisible() || *Info(item).global != ItemState::kHeld || !sprite.boundingBox().contains(touchPoint))
            continue;
        hit = item;
        if (puzzle_->ItemTarget(item)) usable = item;
    }
    if (usable) hit = usable;
    if (!hit) return;
    const engine::Sprite& sprite = icon(*hit);
    inHand_ =
        ItemInHand{.item = *hit, .touchStart = touchPoint, .iconStart = sprite.position(), .zOrder = sprite.zOrder()};
    if (puzzle_->ItemTarget(*hit)) PlayEffect(puzzle_->PickUpSound(*hit));

    // The slot the item belongs to lights up, wherever the bar is.
    const float slotX = SlotPoint(*hit).x;
    const auto nearest = std::min_element(slotFrames.begin(), slotFrames.end(), [&](const auto& a, const auto& b) {
        return std::fabs(a->position().x - slotX) < std::fabs(b->position().x - slotX);
    });
    slotGlow->stopAllActions();
    slotGlow->setPosition((*nearest)->position());
    slotGlow->setOpacity(255);
    slotGlow->setVisible(true);
    puzzle_->ItemChosen(*hit, true);
}

void RingAlert::DragItem(engine::Vec2 point) {
    if (!inHand_) return;
    inHand_->farthest = std::max(inHand_->farthest, Distance(point, inHand_->touchStart));
    const Item item = inHand_->item;
    engine::Sprite& sprite = icon(item);
    sprite.setPosition(point);
    sprite.setZOrder(kDraggedZOrder);
    const engine::Node* target = puzzle_->ItemTarget(item);
    if (!target || !target->boundingBox().intersects(sprite.boundingBox())) return;
    inHand_.reset();
    puzzle_->UseItem(item, true);
    ItemLetGo(item);
}

void RingAlert::LetGoOfItem(engine::Vec2 point) {
    if (!inHand_) return;
    const ItemInHand held = *inHand_;
    inHand_.reset();
    const bool tap = std::max(held.farthest, Distance(point, held.touchStart)) <= kTapSlop * scaleMin;
    engine::Sprite& sprite = icon(held.item);
    if (puzzle_->ItemTarget(held.item) && (tap || puzzle_->StaysWhereDropped(held.item))) {
        if (tap) puzzle_->UseItem(held.item, false);
    } else {
        sprite.setPosition(held.iconStart);
        sprite.setZOrder(held.zOrder);
        DoesNotFit(sprite);
    }
    ItemLetGo(held.item);
}

void RingAlert::PutItemBack() {
    const ItemInHand held = *inHand_;
    inHand_.reset();
    if (!puzzle_->StaysWhereDropped(held.item)) {
        engine::Sprite& sprite = icon(held.item);
        sprite.setPosition(held.iconStart);
        sprite.setZOrder(held.zOrder);
    }
    ItemLetGo(held.item);
}

void RingAlert::ItemLetGo(Item item) {
    slotGlow->runAction(engine::sequence(
        {engine::fadeOut(kGlowFadeSeconds), engine::callback([this] { slotGlow->setVisible(false); })}));
    puzzle_->ItemChosen(item, false);
}

void RingAlert::DoesNotFit(engine::Sprite& sprite) {
    PlayEffect(kSoundDoesNotFit);
    if (ReduceMotion()) return; // the sound says it alone
    sprite.runAction(engine::sequence({
        engine::rotateBy(kShakeStepSeconds, kShakeDegrees),
        engine::rotateBy(2 * kShakeStepSeconds, -2 * kShakeDegrees),
        engine::rotateBy(2 * kShakeStepSeconds, 2 * kShakeDegrees),
        engine::rotateBy(kShakeStepSeconds, -kShakeDegrees),
        // Icons rest upright; a second shake begun during the first must not leave one askew.
        engine::callback([&sprite] { sprite.setRotation(360 * std::round(sprite.rotation() / 360)); }),
    }));
}

} // namespace game
