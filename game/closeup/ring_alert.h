// The close-up frame: the full-screen layer that a room lays over itself when the player taps an
// object. The room writes the close-up's number into AlertIndex before it calls create(); the
// frame looks that number up once in the definition table (closeup_table.h) and from then on
// runs that row: its background, its puzzle (puzzle.h), its prize, its copy of the inventory bar
// (closeup_bar.cpp), the close button, the end panel, touch routing and closing. The frame knows
// nothing of any particular puzzle. A close-up talks to the room under it only through the
// progress variables.
#pragma once

#include "closeup/puzzle.h"
#include "rooms/inventory_bar.h"

#include <engine/button.h>
#include <engine/sprite.h>
#include <engine/touch.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace game {

struct CloseUpDefinition;

class RingAlert : public BarLayer {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // Builds the close-up for the current AlertIndex; null when the layer's set-up fails.
    static std::shared_ptr<RingAlert> create();
    ~RingAlert() override;

    bool init() override;
    std::string_view ScreenName() const override { return "RingAlert"; }
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<RingAlert>() || BarLayer::isKind(kind);
    }

    void TouchEnable(bool enable) override;
    // The slot's light moves with the bar too.
    void OnRelayout(engine::Vec2 barShift) override;
    void TouchTrue();
    // Touch goes off for a short move that a tap may follow at once (a moon, a ball on its way): a
    // tap made meanwhile is kept, one at most, and carried out in the frame after touch comes
    // back. Touch switched off by TouchEnable(false) alone drops taps, and a kept one with them.
    void TouchOffKeepingTap();
    void OnCancel(engine::ImageButton& sender);
    void OnReplay(engine::ImageButton& sender);
    void OnMoreGame(engine::ImageButton& sender);
    // Escape presses the close button, and only while it could be touched.
    bool OnKey(engine::Key key) override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    // The bar handles, then the puzzle, then the collect rule.
    void TouchOnSprite();
    // A tap at a point of the scene made for the player (the hint card finishing a board): it
    // goes where a finger's would, through the same rules, while touch is on; false when off.
    bool PlayTap(engine::Vec2 scenePoint);
    // The puzzle's completion check, run only by the scheduler.
    void UpdateDesign();

    // Background and puzzle, bar copy, close button and prize (closeup_bar.cpp, collect.cpp)
    void LoadAllItem();
    void AllIcons();
    void CheckIcons();
    void addMenuItem();
    // Flies the revealed prize into its bar slot and records it as collected.
    void OnHome();

    // What the puzzles use of the frame
    void SetCloseEnabled(bool enabled);
    // Runs `step` once after `delay` seconds under the layer's schedule `key`.
    void ScheduleStep(const char* key, std::function<void()> step, double delay);
    // Drops a step scheduled under `key` that has not run yet.
    void CancelStep(const char* key);
    void RepeatUpdateDesign(double interval);
    void UpdateDesignOnce(double delay);
    void StopUpdateDesign();
    // What an item becomes where it is used: the stone's poster, the blue key turning in the meter.
    engine::Sprite& usedLook(Item item) const { return *usedLooks_[static_cast<std::size_t>(item)]; }
    // The sprite no longer slides with the bar.
    void StopSliding(const engine::Sprite& sprite);
    // The finale grows the end panel and its buttons.
    void GrowEndPanel();
    // The window point of a design point on the end panel, which stands at the window's centre
    // and is scaled uniformly.
    engine::Vec2 OnEndPanel(engine::Vec2 p) const;
    // The close button, kept to the bottom-right corner above the bar.
    static constexpr engine::Vec2 kCloseButtonPoint{900, 146};
    // The end panel and its buttons are drawn over the rest of the close-up and the finale.
    static constexpr int kEndPanelZOrder = 200;
    // The progress variable of this close-up's prize; only for a close-up whose row has one.
    int& prizeState() const;

    // Items from the bar (item_use.cpp): the item the touch in progress has picked up, if any.
    std::optional<Item> itemInHand() const;
    // The "does not fit" answer: its sound, and the icon shakes where it lies.
    void DoesNotFit(engine::Sprite& icon);

    // This close-up's row in the definition table; null for a number no close-up has.
    const CloseUpDefinition* definition() const { return definition_; }
    // The puzzle this close-up runs, if it is of kind P.
    template <class P> P* puzzleAs() const { return engine::kindCast<P>(puzzle_.get()); }
    // The puzzle this close-up runs; null for a number no close-up has.
    Puzzle* puzzle() const { return puzzle_.get(); }

    std::shared_ptr<engine::TouchListener> touchListener;
    engine::Vec2 touchPoint; // where the last touch began, in layer space

    // Background, close button, prize and end panel
    SpritePtr backgroundSprite;
    std::shared_ptr<engine::ButtonMenu> closeMenu;
    std::shared_ptr<engine::ImageButton> closeButton;
    SpritePtr itemSprite; // the prize
    SpritePtr slotGlow;   // lights the bar slot of the item in hand
    SpritePtr gameOverPanel;
    std::shared_ptr<engine::ButtonMenu> gameOverMenu;
    std::shared_ptr<engine::ImageButton> replayButton;
    std::shared_ptr<engine::ImageButton> moreGamesButton;

private:
    // The activity the every-frame completion check last looked after; none before its first look.
    std::optional<std::uint64_t> designSeen_;
    // The collect rule: a hit on the revealed prize, while it may be taken, calls OnHome.
    void TouchCollect();

    // The end of a touch, from a finger or from PlayTap: what it holds is let go there.
    void TouchEndedAt(engine::Vec2 point);

    // An item picked up from the bar by the touch in progress (item_use.cpp).
    struct ItemInHand {
        Item item;
        engine::Vec2 touchStart; // where the touch began
        engine::Vec2 iconStart;  // where the icon was, to go back to
        int zOrder = 0;
        float farthest = 0; // how far the touch has gone from where it began
    };
    void CreateSlotGlow();
    void PickUpItem();
    void DragItem(engine::Vec2 point);
    void LetGoOfItem(engine::Vec2 point);
    // Lets go of the item in hand without an answer: it goes back, or stays where the puzzle keeps it.
    void PutItemBack();
    // The glow fades and the puzzle hears that the item was let go.
    void ItemLetGo(Item item);
    // Whether this is the close-up opened last. One opened over another (which only the finale
    // allows: its more-games button gives the room its touches back) leaves the one beneath inert;
    // it still slides its bar.
    bool IsCurrent() const;

    // The tap kept while touch is off for a short move; it is carried out once touch is back.
    void KeepTap(const engine::TouchList& touches);
    void CarryOutKeptTap();

    const CloseUpDefinition* definition_ = nullptr;
    // Hears every touch, before touchListener, so that it can keep one while that is off.
    std::shared_ptr<engine::TouchListener> tapKeeper_;
    bool keepsTap_ = false;
    std::optional<engine::Vec2> keptTap_;
    std::unique_ptr<Puzzle> puzzle_;
    std::array<SpritePtr, kItemCount> usedLooks_;
    std::optional<ItemInHand> inHand_;
};

} // namespace game
