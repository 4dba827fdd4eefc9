// The options: a gear button on the title screen and in every room (beside the hint button, clear
// of every target at every window shape), and the panel it opens. The panel sets the music's and
// the effects' volumes apart, in steps, the language and less motion, opens the credits, and asks
// before a new game where there is a game to lose. A shade over the screen takes every touch
// while the panel is open: a touch on it, the close button or Escape closes the panel. The screen
// behind stands still meanwhile (its actions and timers are paused).
#pragma once

#include "app/text_fit.h"
#include "menu/credits_layer.h"

#include <engine/button.h>
#include <engine/keys.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class OptionsLayer : public engine::Layer {
public:
    // The gear at `gearAt` (window point), at `gearScale` times its picture.
    // While `hidesGear` says so, the gear is hidden (in a room: while a close-up is open).
    static std::shared_ptr<OptionsLayer> create(engine::Vec2 gearAt, float gearScale,
                                                std::function<bool()> hidesGear = {});
    bool init() override;

    void Open();
    void Close();
    bool isOpen() const { return panel->isVisible(); }
    void OpenCredits();
    // The button that closes what is open in front (the credits, the question, the panel); null
    // while the panel is closed.
    engine::ImageButton* WayOut() const;
    // The options layer of the running screen, when it has one.
    static OptionsLayer* OfRunningScreen();
    // The new-game question, its answers.
    void AskNewGame();
    void AnswerNewGame(bool yes);

    // The panel's words, in their boxes (window pixels); the tests measure them.
    struct Label {
        std::shared_ptr<engine::Text> text;
        TextBox box; // window pixels
        float size;  // design height, window pixels
    };
    const std::vector<Label>& labels() const { return labels_; }
    // Sets every word of the panel again (after the language changed) and fits them; `again`
    // fits them even where the words stayed the same (after the boxes changed).
    void Refresh(bool again = false);
    // Lays the gear and the panel out again for `window`, in the window's space (the screen
    // behind was laid out again for it): the gear at `gearAt`, `gearScale` times its picture.
    void Refit(engine::Size window, engine::Vec2 gearAt, float gearScale);
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<OptionsLayer>() || engine::Layer::isKind(kind);
    }

    std::shared_ptr<engine::ImageButton> gearButton;
    std::shared_ptr<engine::ButtonMenu> gearMenu;
    std::shared_ptr<engine::ImageButton> shade;
    std::shared_ptr<engine::ButtonMenu> shadeMenu;
    std::shared_ptr<engine::Sprite> panel;
    std::shared_ptr<engine::ImageButton> musicLess, musicMore, effectsLess, effectsMore;
    std::shared_ptr<engine::ImageButton> languageButton, motionButton, creditsButton, newGameButton, closeButton;
    std::shared_ptr<engine::ButtonMenu> panelMenu;
    std::shared_ptr<engine::Text> title, musicLabel, musicValue, effectsLabel, effectsValue, languageLabel,
        languageValue, motionLabel, motionValue, creditsValue, newGameValue;
    // The question before a new game, over the panel while it is asked.
    std::shared_ptr<engine::Sprite> questionPanel;
    std::shared_ptr<engine::ImageButton> yesButton, noButton;
    std::shared_ptr<engine::ButtonMenu> questionMenu;
    std::weak_ptr<CreditsLayer> credits;

private:
    // Every part's place and size for window_.
    void Place();
    struct Placed {
        TextBox box; // in the panel picture's pixels
        float size;
        engine::Vec2 at; // from the panel's centre, in its picture's pixels
    };
    engine::Size window_; // the window the layer is laid out for
    std::vector<std::pair<std::shared_ptr<engine::ImageButton>, engine::Vec2>> onPanel_;
    std::vector<Placed> design_; // one for each of labels_
    engine::Vec2 gearAt_;
    std::function<bool()> hidesGear_;
    float gearScale_ = 1;
    float scale_ = 1; // the panel's, scaleMin
    // The settings as the panel shows them.
    static std::array<int, 4> Shown();
    std::array<int, 4> shown_{};
    bool clockRan_ = false; // the time played was running when the panel opened
    std::vector<Label> labels_;
    std::shared_ptr<engine::KeyListener> keys_;
};

} // namespace game
