// What the three rooms share: the background, the back and next buttons, the inventory bar, the
// banner request as a room comes in, the hit test that opens close-ups, and the visuals that follow
// the progress variables. Each room is only data: its settings, its objects and its visuals.
#pragma once

#include "rooms/inventory_bar.h"

#include <engine/button.h>
#include <engine/sprite.h>
#include <engine/touch.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct RoomObject {
    const char* member; // the object's name in the game's own words
    const char* image;
    engine::Vec2 point;         // design point: GetPosition, at the uniform scale
    bool invisibleArea = false; // drawn at opacity 0: tappable, never seen
    int closeup;                // the close-up a tap opens
    int* condition = nullptr;   // when set, the object opens its close-up only while *condition <= conditionMax
    int conditionMax = 0;
};

// While `*global` has one of the values in `values` (bit v for value v), the room object named
// `object` shows `picture`, or is hidden when `picture` is null.
struct RoomVisual {
    int* global;
    unsigned values;
    const char* object;
    const char* picture = nullptr;
};

constexpr unsigned Values(std::initializer_list<int> vs) {
    unsigned mask = 0;
    for (int v : vs)
        mask |= 1u << v;
    return mask;
}

// Where the next-room button stands, kept to the top-right corner: as far in from the right edge as
// the back buttons stand from the left, so that its whole picture stays inside the window at every
// shape.
inline constexpr engine::Vec2 kNextButtonPoint{988, 720};

struct RoomSettings {
    const char* screenName;
    const char* background;
    const char* backImage;
    engine::Vec2 backPoint; // kept to its corner (AtCorner), like nextPoint
    void (*backTarget)();
    const char* nextImage = nullptr; // null: the room has no next button
    engine::Vec2 nextPoint = {};
    void (*nextTarget)() = nullptr;
    bool pulsingBackButton = false;
    bool logsAlertIndex = false; // the right room also logs AlertIndex after every touch
    std::span<const RoomObject> objects;
    std::span<const RoomVisual> visuals;
};

class HintLayer;
class OptionsLayer;
class ItemCloser;

class Room : public BarLayer {
public:
    explicit Room(const RoomSettings& settings) : settings_(settings) {}
    ~Room() override;

    bool init() override;
    std::string_view ScreenName() const override { return settings_.screenName; }
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<Room>() || BarLayer::isKind(kind); }

    void OnBack(engine::ImageButton& sender);
    void OnNext(engine::ImageButton& sender);
    void TouchEnable(bool enabled) override;
    void Update_Ads();
    void AddItems();
    void AllIcons();
    void CheckIcons();
    void TouchOnSprite();
    void OpenCloseUp(int index);
    void OnRelayout(engine::Vec2 barShift) override;

    void onEnter() override;
    void onExit() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;

    // The pictures a room with these settings shows as it opens, at the progress as it is now:
    // the background first, then its objects and buttons.
    static std::vector<std::string> PicturesOf(const RoomSettings& settings);
    // Has the pictures of where the player may go from here decoded ahead: the rooms the buttons
    // lead to, then the close-ups that the objects shown open.
    void DecodeAhead() const;

    // A room object by its member name; null when the room has none of that name.
    engine::Sprite* object(std::string_view member) const;
    const RoomSettings& settings() const { return settings_; }

    engine::Vec2 touchPoint;
    std::shared_ptr<engine::TouchListener> touchListener;
    std::shared_ptr<engine::Sprite> backgroundSprite;
    std::shared_ptr<engine::ImageButton> backButton;
    std::shared_ptr<engine::ImageButton> nextButton;
    std::shared_ptr<engine::ButtonMenu> navMenu;
    std::vector<std::shared_ptr<engine::Sprite>> objects; // in the order of the room's table
    std::shared_ptr<HintLayer> hintLayer;                 // the hint button and card
    std::shared_ptr<OptionsLayer> optionsLayer;           // the gear and the options panel
    std::shared_ptr<ItemCloser> itemCloser;               // a held item looked at closer
    static constexpr int kHintZOrder = 20;
    static constexpr int kItemCloserZOrder = 25;
    static constexpr int kOptionsZOrder = 30;

private:
    // The item variables as the last CheckIcons found them.
    std::array<int, kItemCount> ItemValues() const;

    const RoomSettings& settings_;
    std::vector<engine::Sprite*> visualObjects_; // the object of each visual, in the table's order
    std::array<int, kItemCount> checkedItems_{};
};

} // namespace game
