/*
 * Builds and slides the item bar of a screen. SetTab must run first, because the slide, the hit
 * test and the relayout all use the sprites it creates. Two lists drive the rest: barSprites holds
 * what travels with the strip, and icons holds the item pictures by enum value. CreateIcon puts a
 * hidden picture at its slot, and ShowHeldIcon makes it visible and adds it to the sliding list.
 */
#include "rooms/inventory_bar.h"

#include "app/sounds.h"

#include <engine/actions.h>

#include <algorithm>

namespace game {

void BarLayer::SetTab() {
    barHandle = engine::Sprite::create("Right_Side_Footer_1_3-ipad.png");
    barHandle->setPosition(OnBar({512, 132}));
    barHandle->setScale(scaleMin);
    addChild(barHandle);

    barPullTab = engine::Sprite::create("Right_Side_Footer_1_2-ipad.png");
    barPullTab->setPosition(OnBar({512, -25}));
    barPullTab->setScale(scaleMin);
    addChild(barPullTab);
    barHandle->setFocus(engine::Node::Focus::Target);
    barPullTab->setFocus(engine::Node::Focus::Target);

    barBackground = engine::Sprite::create("Right_Side_Footer_1_1-ipad copy.png");
    // Drawn wider than the design, so that it reaches both edges of every window the game is made
    // for; past those it is scaled up to, keeping its proportions.
    barBackground->setPosition(OnBar({512, kBarY}));
    // StripScale reads the strip's own picture width, so the sprite has to exist before this call.
    barBackground->setScale(StripScale());
    addChild(barBackground);

    for (std::size_t i = 0; i < slotFrames.size(); ++i) {
        slotFrames[i] = engine::Sprite::create("Footer_Objects_1_1-ipad.png");
        slotFrames[i]->setPosition(OnBar({kSlotX[i], kBarY}));
        slotFrames[i]->setScale(scaleMin * 0.66f);
        addChild(slotFrames[i]);
    }

    // The pull tab stays out of this list because it moves the opposite way; item icons join later
    // through ShowHeldIcon.
    barSprites.push_back(barBackground);
    barSprites.push_back(barHandle);
    for (const auto& frame : slotFrames)
        barSprites.push_back(frame);
}

// Targets are relative to where the sprites stand now, so a slide started halfway through another
// would leave the bar off its place; touch stays off until the slide's closing callback.
void BarLayer::MoveTabBar() {
    const float d = kSlideDistance * scaleMin;
    auto slide = [this](engine::Sprite& sprite, engine::Vec2 to) {
        sprite.runAction(
            engine::sequence({engine::moveTo(kSlideSeconds, to), engine::callback([this] { TouchEnable(true); })}));
    };
    if (barHidden == 1) {
        for (const auto& sprite : barSprites)
            slide(*sprite, sprite->position() + engine::Vec2{0, d});
        barHidden = 0;
        TouchEnable(false);
        slide(*barPullTab, OnBar({512, -25}));
    } else {
        barHidden = 1;
        TouchEnable(false);
        for (const auto& sprite : barSprites)
            slide(*sprite, sprite->position() - engine::Vec2{0, d});
        // The tab rises 30 design points, from -25 to 5, while the strip drops 195.
        slide(*barPullTab, OnBar({512, 5}));
    }
}

bool BarLayer::TouchBarHandles(engine::Vec2 point) {
    if (!barHandle->boundingBox().contains(point) && !barPullTab->boundingBox().contains(point)) return false;
    PlayEffect(kSoundTrack);
    MoveTabBar();
    return true;
}

// If the shown area is 1200 wide and the picture 1000, the result is 1.2, unless scaleMin is
// larger.
float BarLayer::StripScale() const {
    const engine::Rect shown = ShownArea();
    return std::max(scaleMin, shown.size.width / barBackground->contentSize().width);
}

void BarLayer::OnRelayout(engine::Vec2 barShift) {
    std::vector<engine::Node*> moving;
    for (const auto& sprite : barSprites)
        moving.push_back(sprite.get());
    moving.push_back(barPullTab.get());
    // Listed icons are already in `moving`, so the Lists test keeps them from being shifted twice.
    // A visible icon that is not listed stays where it is.
    for (const auto& sprite : icons)
        if (sprite && !sprite->isVisible() && !Lists(*sprite)) moving.push_back(sprite.get());
    for (engine::Node* node : moving)
        node->setPosition(node->position() + barShift);
    barBackground->setScale(StripScale());
}

engine::Vec2 BarLayer::SlotPoint(Item item) const { return OnBar({Info(item).slotX, kBarY}); }

void BarLayer::CreateIcon(Item item, float scale) {
    auto sprite = engine::Sprite::create(Info(item).image);
    sprite->setPosition(SlotPoint(item));
    sprite->setScale(scaleMin * scale);
    addChild(sprite);
    sprite->setVisible(false);
    icons[static_cast<std::size_t>(item)] = std::move(sprite);
}

// Compares addresses, so two sprites with the same picture count as different.
bool BarLayer::Lists(const engine::Sprite& sprite) const {
    return std::any_of(barSprites.begin(), barSprites.end(), [&](const auto& s) { return s.get() == &sprite; });
}

void BarLayer::ShowHeldIcon(Item item) {
    const auto& sprite = icons[static_cast<std::size_t>(item)];
    sprite->setVisible(true);
    if (!Lists(*sprite)) barSprites.push_back(sprite);
}

} // namespace game
