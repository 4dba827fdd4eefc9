// The title screen: splash, falling title, character, pulsing play button, sound button and
// recurring star bursts. Input is locked for the first two seconds. Play continues a game in
// progress; while there is one, a small new-game button asks once for confirmation and then starts
// over. Where the pack is still arriving (a web page streams it in behind this screen), play and
// the new game wait for it with their buttons off; the sound button works meanwhile.
#pragma once

#include "app/layout.h"
#include "menu/credits_layer.h"
#include "menu/options_layer.h"

#include <engine/button.h>
#include <engine/sprite.h>
#include <engine/touch.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class MainMenu : public ScreenLayer {
public:
    static std::shared_ptr<MainMenu> create();
    // The pictures the menu shows as it opens, biggest first.
    static std::vector<std::string> Pictures();

    bool init() override;
    std::string_view ScreenName() const override { return "MainMenu"; }
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<MainMenu>() || ScreenLayer::isKind(kind);
    }

    void OnPlay(engine::ImageButton& sender);
    void OnSound(engine::ImageButton& sender);
    void OnNewGame(engine::ImageButton& sender);
    void OnCredits(engine::ImageButton& sender);
    void OnConfirmNewGame(engine::ImageButton& sender);
    void OnCancelNewGame(engine::ImageButton& sender);
    // Runs `leave` now when the files of `room` (the screen it opens) are in, else once they are,
    // with the ways out switched off.
    void LeaveWhenRoomIsIn(const std::string& room, std::function<void()> leave);
    bool OnKey(engine::Key key) override;
    void SoundCheck();
    void Update_Ads();
    void ShiningEffect();
    void ScaleEffect();
    void TouchEnable(bool enabled);
    void TrueAll();
    // The credits card, when open, is fitted to the new window.
    void OnRelayout(engine::Vec2 barShift) override;
    // The falling title and the star bursts move in the layer's own space, which a new window
    // moves whole: only the rest must be at rest.
    bool AtRest() const override;

    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;

    std::shared_ptr<engine::Sprite> backgroundSprite;
    std::shared_ptr<engine::Sprite> titleSprite;
    std::shared_ptr<engine::Sprite> characterSprite;
    std::shared_ptr<engine::ImageButton> playButton;
    std::shared_ptr<engine::ImageButton> soundButton;
    std::shared_ptr<engine::ImageButton> creditsButton;
    std::shared_ptr<engine::ButtonMenu> buttonMenu;
    std::shared_ptr<engine::ImageButton> newGameButton; // shown only while a game is in progress
    std::shared_ptr<engine::Sprite> confirmPanel;       // the question, with its two buttons
    std::shared_ptr<engine::ImageButton> confirmYesButton;
    std::shared_ptr<engine::ImageButton> confirmNoButton;
    std::shared_ptr<engine::ButtonMenu> confirmMenu;
    std::weak_ptr<CreditsLayer> credits; // while the credits are open
    std::shared_ptr<OptionsLayer> optionsLayer;
    std::shared_ptr<engine::TouchListener> touchListener;
    engine::Vec2 touchPoint;
    int shineStep = 0;

    static constexpr int kStarCount = 14;
    static constexpr int kStarZOrder = 110;
};

} // namespace game
