// The credits, opened from the title screen's credits button and from the options: who made the
// game and under which licence, the licence itself, every third-party work it ships with, and
// every notice of THIRD_PARTY_NOTICES in full (the pack holds copies of both files). The text is
// a page of lines that scrolls: dragged on the card, or a page at a time by the arrows. A shade
// over the screen takes every touch while the card is open; a touch on it, the card's close
// button or Escape closes the card.
#pragma once

#include "app/text_fit.h"

#include <engine/button.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <memory>
#include <string>
#include <vector>

namespace game {

class CreditsLayer : public engine::Layer {
public:
    static std::shared_ptr<CreditsLayer> create();
    bool init() override;
    // Takes the layer off its parent.
    void Close();
    // Lays the card out again for `window`, in the window's space.
    void Refit(engine::Size window);

    // All the lines, wrapped to the card, and the first one shown.
    const std::vector<std::string>& allLines() const { return lines_; }
    std::size_t firstLine() const { return first_; }
    std::size_t linesShown() const { return shown_; }
    // Moves the page by `lines` (down the text for more than 0), within the text.
    void Scroll(float lines);
    void ScrollPage(int pages) { Scroll(static_cast<float>(pages) * static_cast<float>(shown_ - 1)); }
    TextBox bodyBox() const { return bodyBox_; }

    std::shared_ptr<engine::ImageButton> shade;
    std::shared_ptr<engine::ButtonMenu> shadeMenu;
    std::shared_ptr<engine::ImageButton> card;
    std::shared_ptr<engine::ButtonMenu> cardMenu;
    std::shared_ptr<engine::Text> title, body;
    std::shared_ptr<engine::ImageButton> closeButton, upButton, downButton;
    std::shared_ptr<engine::ButtonMenu> closeMenu;

private:
    engine::Size window_; // the window the card is laid out for
    float scale_ = 1;     // the card's, for that window
    void Words();         // the title and the page set and wrapped for the window
    void ShowPage();
    std::vector<std::string> lines_;
    std::size_t first_ = 0, shown_ = 1;
    float offset_ = 0;     // in lines, the drag's fraction kept
    float lineHeight_ = 1; // window pixels
    TextBox bodyBox_;
};

// The credits' text before wrapping: one paragraph a line (a blank one between sections).
std::vector<std::string> CreditsParagraphs();

} // namespace game
