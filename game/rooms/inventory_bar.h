// The inventory bar: a strip of ten slot frames along the bottom, a handle that slides it out of
// view and a pull tab that brings it back, and one icon per item, shown while the item is held.
//
// Every room and every close-up builds its own copy from the item variables; there is no shared
// bar object. BarLayer holds what both copies share; the rooms and the close-up add their own
// AllIcons and CheckIcons.
#pragma once

#include "app/layout.h"
#include "rooms/item_catalogue.h"

#include <engine/sprite.h>

#include <array>
#include <memory>

namespace game {

class BarLayer : public ScreenLayer {
public:
    // Enables or disables the layer's touch listener (and whatever else the layer ties to it).
    virtual void TouchEnable(bool enabled) = 0;

    // Creates strip, frames, handle and pull tab and lists what slides.
    void SetTab();
    // Slides the bar out of view, or back when it is hidden; touch is off for the 0.8 s slide.
    void MoveTabBar();
    // If `point` is on the handle or the pull tab (visible or not): "Trac.mp3" and a slide.
    bool TouchBarHandles(engine::Vec2 point);

    // Creates an item's icon at its bar slot, scaled by `scale` times scaleMin, hidden.
    void CreateIcon(Item item, float scale);
    engine::Sprite& icon(Item item) const { return *icons[static_cast<std::size_t>(item)]; }
    std::shared_ptr<engine::Sprite> iconPtr(Item item) const { return icons[static_cast<std::size_t>(item)]; }
    // Shows the icon of a held item and lists it for sliding if it is not listed yet.
    void ShowHeldIcon(Item item);
    bool Lists(const engine::Sprite& sprite) const;
    // The bar slot point of an item, mapped to the window.
    engine::Vec2 SlotPoint(Item item) const;
    // Laid out again: what is on the bar (what slides with it, the pull tab, the icons not shown)
    // moves with the bar, and the strip keeps reaching both edges.
    void OnRelayout(engine::Vec2 barShift) override;

    static constexpr float kSlideDistance = 195; // design points, times scaleMin
    static constexpr double kSlideSeconds = 0.8;
    static constexpr std::array<float, 10> kSlotX = {73, 172, 269, 366, 463, 560, 657, 754, 851, 948};

    // The strip's scale: the design's, or more where that would not reach both edges.
    float StripScale() const;

    int barHidden = 0;
    std::shared_ptr<engine::Sprite> barBackground;
    std::array<std::shared_ptr<engine::Sprite>, 10> slotFrames;
    std::shared_ptr<engine::Sprite> barHandle;
    std::shared_ptr<engine::Sprite> barPullTab;
    engine::SpriteList barSprites;
    std::array<std::shared_ptr<engine::Sprite>, kItemCount> icons;
};

} // namespace game
