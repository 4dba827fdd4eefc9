// The hint button and the hint card, laid over a room and over any close-up open in it. The button
// opens a small card with the hint for one step (hint_table.h) in three levels, shown one after
// another on request: a nudge, a pointer, and the step itself, whose touch a ring highlights on
// the screen (a second ring where a dragged piece must go) until the step is done. Opened over a
// close-up, the card speaks of that close-up: of its puzzle when it can be played now, else of
// what it waits for or of the game's next step (hint_guide.h).
// While the card is open a shade over the screen takes every touch: a touch outside the card
// closes it, so nothing under it is played by accident. The words are engine text nodes.
#pragma once

#include "app/progress.h"
#include "app/text_fit.h"
#include "hints/hint_guide.h"

#include <engine/button.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>

namespace game {

class HintLayer : public engine::Layer {
public:
    static constexpr int kLevels = 3;

    static std::shared_ptr<HintLayer> create();
    bool init() override;

    void Open();
    // Lays the button and the card out again for `window`, in the window's space.
    void Refit(engine::Size window);
    // The next level; past the step's level, on a long board, it finishes the board instead.
    void ShowMore();
    void Close();
    // Finishing the long board in front for the player: its own next moves, played one by one
    // through the close-up as taps (so what they sound and show is the board's), until the board
    // is solved, the close-up closes or the stop button is pressed.
    void StartSolving();
    void StopSolving();
    bool isSolving() const { return solving_; }
    // Whether the card offers to finish the board in front: at the step's level, on a long board
    // whose own step it shows.
    bool offersToFinish() const;
    bool isOpen() const { return card->isVisible(); }
    // The level the card shows, 1 to 3, and the step it speaks of (null before it first opens,
    // and once the game has been played to its end).
    int level() const;
    const HintStep* step() const;

    std::shared_ptr<engine::ImageButton> hintButton;
    std::shared_ptr<engine::ButtonMenu> hintMenu;
    std::shared_ptr<engine::ImageButton> shade;
    std::shared_ptr<engine::ButtonMenu> shadeMenu;
    std::shared_ptr<engine::Sprite> card;
    std::shared_ptr<engine::Text> title, body, moreLabel;
    std::shared_ptr<engine::ImageButton> moreButton, closeButton;
    std::shared_ptr<engine::ButtonMenu> cardMenu;
    std::shared_ptr<engine::Sprite> ring, dropRing; // the hinted touch, and where a drag ends
    // Shown in place of the hint button while solving; null until the first solving.
    std::shared_ptr<engine::ImageButton> stopButton;
    std::shared_ptr<engine::ButtonMenu> stopMenu;
    std::shared_ptr<engine::Text> stopLabel;
    // The boxes the card's words stand in, in window pixels (they shrink to fit: text_fit.h).
    // The corner buttons' scale (the window mapping's) and the card's (as large again as its
    // words need on a small window: text_fit.h).
    float scaleMin() const { return scaleMin_; }
    float cardScale() const { return cardScale_; }
    TextBox titleBox() const { return {kTitleBox.width * cardScale_, kTitleBox.height * cardScale_}; }
    TextBox bodyBox() const { return {kBodyBox.width * cardScale_, kBodyBox.height * cardScale_}; }
    TextBox labelBox() const { return {kLabelBox.width * cardScale_, kLabelBox.height * cardScale_}; }
    // The card's words set as the card sets them, fitted to their boxes.
    void SetTitle(const std::string& words);
    void SetBody(const std::string& words);
    void SetLabel(engine::Text& label, const std::string& words, float scale);
    // In the card picture's pixels (600 by 330): the title between the card's top edge and the
    // close button, the body between the title and the more button, a label inside its button.
    static constexpr TextBox kTitleBox{440, 40}, kBodyBox{540, 176}, kLabelBox{206, 44};
    static constexpr float kTitleSize = 30, kBodySize = 24, kLabelSize = 24;

    // The pause before each move played for the player, after the board has come to rest.
    static constexpr double kSolvePause = 0.3;

    // The hint the rings and the card show (a default one while neither shows anything of it).
    const Hint& shownHint() const { return hint_; }
    // For the tests: while set, every frame that keeps the last hint also works it out afresh and
    // counts here the frames where the two differ.
    static inline int* keptHintMismatches = nullptr;

private:
    // What the hint is worked out from besides the scene's nodes and the puzzles' state, with
    // what changes those: touches and keys, one-shot timers and actions that end (a repeat-forever
    // pulse moves nothing a hint points at).
    struct Inputs {
        const HintStep* step = nullptr;
        std::array<int, std::size(kProgressVariables)> progress{};
        engine::Size window;
        const engine::Node* screen = nullptr;
        std::size_t screenParts = 0; // close-ups come and go
        std::uint64_t inputEvents = 0, onceTimersRun = 0;
        std::size_t actions = 0, timers = 0;
        bool cardOrStepShown = false;
        bool operator==(const Inputs&) const = default;
        static Inputs Now(bool cardOrStepShown);
    };

    void ShowCard(bool shown);
    // Hands the open card's words to the engine for a screen reader.
    void Speak() const;
    void Show(const Hint& hint);
    void Follow(); // the rings follow the hinted touch
    // Whether Follow() may change anything in this frame.
    bool FollowDue() const;
    void Solve(); // every frame while solving: the next move once the board has come to rest
    float scaleMin_ = 1, cardScale_ = 1;
    float stopScale_ = 1; // the stop button's: its label is as large as the card's
    float StopScale() const;
    engine::Size window_;   // the window the layer is laid out for
    engine::Vec2 stopAt_{}; // where the stop button goes, laid out with the rest of the layer
    double clock_ = 0;
    bool solving_ = false;
    int solvingCloseUp_ = 0;
    double nextSolveMove_ = 0; // the clock at which a move may be played
    Hint hint_;
    Inputs inputs_;
};

} // namespace game
