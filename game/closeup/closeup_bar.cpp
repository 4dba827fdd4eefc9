// The close-up's copy of the inventory bar's icons. Unlike a room, a close-up looks at the item
// variables once, when it opens; during the visit the puzzle rules move and hide icons themselves.
// A used item may show where it was used (the balls on the ball board, the three pieces on the
// lid, the poster that the stone opened): the puzzle of that close-up shows it; everywhere else
// the icon is hidden. What is drawn, and in which order, is the item catalogue's.
#include "app/picture_words.h"
#include "closeup/ring_alert.h"

#include "app/progress.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

// The icons and the used items' looks, in the close-up's drawing order.
struct BarPiece {
    int order;
    Item item;
    bool usedLook;
};
const std::vector<BarPiece>& CreationOrder() {
    static const std::vector<BarPiece> pieces = [] {
        std::vector<BarPiece> all;
        for (const ItemInfo& info : AllItems()) {
            all.push_back({info.closeupOrder, info.item, false});
            if (info.usedLook.image) all.push_back({info.usedLook.closeupOrder, info.item, true});
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const BarPiece& a, const BarPiece& b) { return a.order < b.order; });
        return all;
    }();
    return pieces;
}

} // namespace

void RingAlert::AllIcons() {
    // Under the icons, over the slot frames.
    CreateSlotGlow();
    for (const BarPiece& piece : CreationOrder()) {
        const ItemInfo& info = Info(piece.item);
        if (!piece.usedLook) {
            CreateIcon(piece.item, info.closeupScale);
            icon(piece.item).setFocus(engine::Node::Focus::Target); // a held item is used by a tap
            if (info.closeupTag != 0) icon(piece.item).setTag(info.closeupTag);
            continue;
        }
        auto sprite = engine::Sprite::create(info.usedLook.image);
        sprite->setPosition(info.usedLook.uniform ? GetPositionMin(info.usedLook.at) : GetPosition(info.usedLook.at));
        sprite->setScale(static_cast<float>(scaleMin * info.usedLook.scale));
        addChild(sprite);
        AddPictureWords(*sprite);
        sprite->setVisible(false);
        if (piece.item == Item::Stone) sprite->setFocus(engine::Node::Focus::Target); // the poster
        usedLooks_[static_cast<std::size_t>(piece.item)] = std::move(sprite);
    }
    if (puzzle_) puzzle_->OnBarBuilt();
}

void RingAlert::CheckIcons() {
    static const std::array<Item, kItemCount> kCheckOrder = ItemsBy(&ItemInfo::closeupCheckOrder);
    for (Item item : kCheckOrder) {
        const ItemInfo& info = Info(item);
        engine::Sprite& sprite = icon(item);
        const int value = *info.global;
        if (value == ItemState::kNotFound || (value == ItemState::kFinished && info.closeupHidesAtThree)) {
            sprite.setVisible(false);
        } else if (value == ItemState::kHeld) {
            ShowHeldIcon(item);
        } else if (value == ItemState::kUsed) {
            if (!puzzle_ || !puzzle_->ShowUsedItem(item)) sprite.setVisible(false);
        }
    }
}

} // namespace game
