// The credits, opened from the title screen's credits button: the game's name, version and
// licence, and every third-party work it ships with (the sections of THIRD_PARTY_NOTICES, whose
// full texts are installed beside the game). A shade over the screen takes every touch while the
// card is open; a touch on it, the card's close button or Escape closes the card.
#pragma once

#include <engine/button.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <memory>

namespace game {

class CreditsLayer : public engine::Layer {
public:
    static std::shared_ptr<CreditsLayer> create();
    bool init() override;
    // Takes the layer off its parent.
    void Close();
    // Lays the card out again for `window`, in the window's space.
    void Refit(engine::Size window);

    std::shared_ptr<engine::ImageButton> shade;
    std::shared_ptr<engine::ButtonMenu> shadeMenu;
    std::shared_ptr<engine::ImageButton> card;
    std::shared_ptr<engine::ButtonMenu> cardMenu;
    std::shared_ptr<engine::Text> title, body;
    std::shared_ptr<engine::ImageButton> closeButton;
    std::shared_ptr<engine::ButtonMenu> closeMenu;

private:
    engine::Size window_; // the window the card is laid out for
};

} // namespace game
