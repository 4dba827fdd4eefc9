// What the three rooms share: the background, the back and next buttons, the banner request every
// frame, and the touch handling that hands a tap to the room's hit test. Each room differs only in
// its settings and its objects.
#pragma once

#include "app/layout.h"

#include <engine/button.h>
#include <engine/sprite.h>
#include <engine/touch.h>

#include <memory>

namespace game {

struct RoomSettings {
    const char* screenName;
    const char* background;
    const char* backImage;
    engine::Vec2 backPoint;
    void (*backTarget)();
    const char* nextImage; // null: the room has no next button
    engine::Vec2 nextPoint;
    void (*nextTarget)();
    bool pulsingBackButton;
    bool logsAlertIndex;    // the right room also logs AlertIndex after every touch
};

class Room : public ScreenLayer {
public:
    explicit Room(const RoomSettings& settings) : settings_(settings) {}

    bool init() override;
    std::string_view ScreenName() const override { return settings_.screenName; }

    void OnBack(engine::ImageButton& sender);
    void OnNext(engine::ImageButton& sender);
    void TouchEnable(bool enabled);
    void Update_Ads();
    // Tests touchPoint against the room's objects; the rooms fill it in.
    virtual void TouchOnSprite() {}

    void onTouchesBegan(const engine::TouchList& touches);
    void onTouchesMoved(const engine::TouchList& touches);
    void onTouchesEnded(const engine::TouchList& touches);

    engine::Vec2 touchPoint;
    std::shared_ptr<engine::TouchListener> touchListener;
    std::shared_ptr<engine::Sprite> backgroundSprite;
    std::shared_ptr<engine::ImageButton> backButton;
    std::shared_ptr<engine::ImageButton> nextButton;
    std::shared_ptr<engine::ButtonMenu> navMenu;

private:
    const RoomSettings& settings_;
};

} // namespace game
