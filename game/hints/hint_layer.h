// The hint button and the hint card, laid over a room and over any close-up open in it. The button
// opens a small card with the hint for the current step (hint_table.h) in three levels, shown one
// after another on request: a nudge, a pointer, and the step itself, whose touch a ring
// highlights on the screen (a second ring where a dragged piece must go) until the step changes.
// While the card is open a shade over the screen takes every touch: a touch outside the card
// closes it, so nothing under it is played by accident. The words are engine text nodes.
#pragma once

#include "hints/hint_guide.h"

#include <engine/button.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <memory>

namespace game {

class HintLayer : public engine::Layer {
public:
    static constexpr int kLevels = 3;

    static std::shared_ptr<HintLayer> create();
    bool init() override;

    void Open();
    void ShowMore();
    void Close();
    bool isOpen() const { return card->isVisible(); }
    // The level the card shows, 1 to 3.
    int level() const;

    std::shared_ptr<engine::ImageButton> hintButton;
    std::shared_ptr<engine::ButtonMenu> hintMenu;
    std::shared_ptr<engine::ImageButton> shade;
    std::shared_ptr<engine::ButtonMenu> shadeMenu;
    std::shared_ptr<engine::Sprite> card;
    std::shared_ptr<engine::Text> title, body, moreLabel;
    std::shared_ptr<engine::ImageButton> moreButton, closeButton;
    std::shared_ptr<engine::ButtonMenu> cardMenu;
    std::shared_ptr<engine::Sprite> ring, dropRing; // the hinted touch, and where a drag ends

private:
    void ShowCard(bool shown);
    void Show(const Hint& hint);
    void Follow(); // every frame: the rings follow the hinted touch
    float scaleMin_ = 1;
    double clock_ = 0;
};

} // namespace game
