#include "rooms/room.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "bridge/interface_jni.h"

#include <engine/actions.h>
#include <engine/engine.h>
#include <engine/log.h>

namespace game {

bool Room::init() {
    if (!ScreenLayer::init()) return false;
    engine::Engine& e = engine::Engine::get();

    touchListener = engine::TouchListener::create();
    touchListener->onBegan = [this](const engine::TouchList& t) { onTouchesBegan(t); };
    touchListener->onMoved = [this](const engine::TouchList& t) { onTouchesMoved(t); };
    touchListener->onEnded = [this](const engine::TouchList& t) { onTouchesEnded(t); };
    e.addTouchListener(touchListener, this);

    ComputeScales();

    backgroundSprite = engine::Sprite::create(settings_.background);
    backgroundSprite->setScale(scaleX, scaleY);
    backgroundSprite->setPosition({windowSize.width / 2, windowSize.height / 2});
    addChild(backgroundSprite);

    backButton = engine::ImageButton::create(settings_.backImage, settings_.backImage,
                                             [this](engine::ImageButton& b) { OnBack(b); });
    backButton->setScale(scaleMin);
    backButton->setPosition(GetPosition(settings_.backPoint));
    navMenu = engine::ButtonMenu::create({backButton});
    if (settings_.nextImage) {
        nextButton = engine::ImageButton::create(settings_.nextImage, settings_.nextImage,
                                                 [this](engine::ImageButton& b) { OnNext(b); });
        nextButton->setScale(scaleMin);
        nextButton->setPosition(GetPosition(settings_.nextPoint));
        navMenu->addButton(nextButton);
    }
    // Not scaled: the buttons sit two points above their mapped points.
    navMenu->setPosition({0, 2});
    addChild(navMenu);

    if (settings_.pulsingBackButton) {
        backButton->runAction(engine::repeatForever(engine::sequence({
            engine::scaleTo(0.7, scaleMin * 0.85f),
            engine::scaleTo(0.7, scaleMin),
        })));
    }

    Update_Ads();
    schedule("Update_Ads", [this](float) { Update_Ads(); }, 0.001);
    return true;
}

void Room::OnBack(engine::ImageButton&) {
    if (IS_ALERTOPEN != 0) return;
    PlayEffect(kSoundButton);
    settings_.backTarget();
}

void Room::OnNext(engine::ImageButton&) {
    if (IS_ALERTOPEN != 0 || !settings_.nextTarget) return;
    PlayEffect(kSoundButton);
    settings_.nextTarget();
}

void Room::TouchEnable(bool enabled) { touchListener->setEnabled(enabled); }

void Room::Update_Ads() { InterfaceJNI::BannerHide(); }

void Room::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Touch& touch = *touches.front();
    engine::Vec2 local = convertTouchToNodeSpace(touch);
    engine::log("X=%f ,Y=%f", touch.location.x, touch.location.y);
    if (IS_ALERTOPEN == 0) {
        touchPoint = local;
        TouchOnSprite();
    }
    if (settings_.logsAlertIndex) engine::log("AlertIndex=%d", AlertIndex);
}

void Room::onTouchesMoved(const engine::TouchList& touches) { (void)convertTouchToNodeSpace(*touches.front()); }

void Room::onTouchesEnded(const engine::TouchList& touches) { (void)convertTouchToNodeSpace(*touches.front()); }

} // namespace game
