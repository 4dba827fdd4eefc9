#include "hints/hint_layer.h"

#include "app/layout.h"
#include "app/play_record.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "app/strings.h"
#include "closeup/ring_alert.h"

#include <engine/engine.h>

#include <array>
#include <cmath>

namespace game {
namespace {

constexpr const char* kFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
constexpr engine::Color kInk{58, 38, 51};
constexpr engine::Color kLabel{255, 246, 230};
// Card layout, in the card picture's pixels (600 by 330), y up from its centre.
constexpr engine::Vec2 kTitleAt{0, 118}, kBodyAt{0, 10}, kMoreAt{0, -112}, kCloseAt{262, 128};
constexpr float kBodyWidth = 520;
// Where the stop button stands while a board is finished for the player, near the hint button.
constexpr engine::Vec2 kStopPoint{175, 734};

// The step the card speaks of and the level shown for it. Both survive screen changes and the
// card's closing; the card chooses its step afresh each time it opens, and a new step starts
// again at the first level.
struct Revealed {
    const HintStep* step = nullptr;
    int level = 0;
};
Revealed& revealed() {
    static Revealed r;
    return r;
}

// The card's words at `level`, led by a line that says why when the close-up in front is not
// where the step is done.
std::string CardText(const HintStep& step, int level, const HintMove& move) {
    std::string text = HintText(step, level, move.words);
    switch (CloseUpInFront(&step)) {
    case InFront::Elsewhere: return Tr("hint.waits_elsewhere") + " " + text;
    case InFront::PrizeWaiting: return Tr("hint.take_prize") + " " + text;
    case InFront::Done: return Tr("hint.nothing_left") + " " + text;
    case InFront::Room:
    case InFront::Own: break;
    }
    return text;
}

bool Done(const HintStep& step) { return *step.progress >= step.reached; }

} // namespace

std::shared_ptr<HintLayer> HintLayer::create() {
    auto layer = std::make_shared<HintLayer>();
    return layer->init() ? layer : nullptr;
}

bool HintLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size window = engine::Engine::get().windowSize();
    window_ = window;
    const WindowMapping mapping = WindowMapping::For(window);
    scaleMin_ = mapping.scale;

    hintButton = engine::ImageButton::create("BT_Hint_1_1-ipad.png", "BT_Hint_1_1-ipad.png",
                                             [this](engine::ImageButton&) { Open(); });
    hintButton->setPosition(mapping.Corner(kHintButtonPoint));
    stopAt_ = mapping.Corner(kStopPoint);
    hintButton->setScale(scaleMin_ * kHintButtonScale);
    hintMenu = engine::ButtonMenu::create({hintButton});
    addChild(hintMenu, 0);

    shade = engine::ImageButton::create("Hint_Shade_1_1-ipad.png", "Hint_Shade_1_1-ipad.png",
                                        [this](engine::ImageButton&) { Close(); });
    shade->setPosition({window.width / 2, window.height / 2});
    shade->setScale(mapping.Cover(shade->contentSize()));
    shade->setFocus(engine::Node::Focus::Barrier); // keyboard play stays on the card
    shadeMenu = engine::ButtonMenu::create({shade});
    shadeMenu->setVisible(false);
    addChild(shadeMenu, 1);

    const engine::Vec2 centre{window.width / 2, window.height * 0.55f};
    card = engine::Sprite::create("Hint_Card_1_1-ipad.png");
    cardScale_ = LegibleScale(window, card->contentSize(), kBodySize);
    card->setPosition(centre);
    card->setScale(cardScale_);
    card->setVisible(false);
    addChild(card, 2);
    auto onCard = [&](engine::Vec2 p) { return centre + p * cardScale_; };

    title = engine::Text::create(kBoldFont, kTitleSize * cardScale_, "");
    title->setColor(kInk);
    title->setPosition(onCard(kTitleAt));
    body = engine::Text::create(kFont, kBodySize * cardScale_, "");
    body->setColor(kInk);
    body->setWrapWidth(kBodyWidth * cardScale_);
    body->setAlignment(engine::TextAlign::Centre);
    body->setPosition(onCard(kBodyAt));
    moreLabel = engine::Text::create(kBoldFont, kLabelSize * cardScale_, "");
    SetLabel(*moreLabel, Tr("hint.show_more"), cardScale_);
    moreLabel->setColor(kLabel);
    moreLabel->setPosition(onCard(kMoreAt));

    moreButton = engine::ImageButton::create("BT_Hint_More_1_1-ipad.png", "BT_Hint_More_1_1-ipad.png",
                                             [this](engine::ImageButton&) { ShowMore(); });
    moreButton->setPosition(onCard(kMoreAt));
    moreButton->setScale(cardScale_);
    closeButton = engine::ImageButton::create("BT_Hint_Close_1_1-ipad.png", "BT_Hint_Close_1_1-ipad.png",
                                              [this](engine::ImageButton&) { Close(); });
    closeButton->setPosition(onCard(kCloseAt));
    closeButton->setScale(cardScale_);
    cardMenu = engine::ButtonMenu::create({moreButton, closeButton});
    cardMenu->setVisible(false);
    addChild(cardMenu, 3);
    for (const auto& text : {title, body, moreLabel}) {
        text->setVisible(false);
        addChild(text, 4);
    }

    for (auto* r : {&ring, &dropRing}) {
        *r = engine::Sprite::create("Hint_Ring_1_1-ipad.png");
        (*r)->setVisible(false);
        addChild(*r, 1); // over the shade but under the card, which would otherwise wear it
    }
    // Looked at in every frame, followed only while something it shows may change: a still screen
    // under a hidden ring has nothing to follow.
    watch(
        "HintFollow", [this] { return FollowDue(); },
        [this](float passed) {
            clock_ += passed;
            Follow();
        });
    return true;
}

void HintLayer::Refit(engine::Size window) {
    ShowInWindowSpace(*this);
    const WindowMapping to = WindowMapping::For(window);
    const engine::Vec2 was{window_.width / 2, window_.height * 0.55f}, now{window.width / 2, window.height * 0.55f};
    const float cardWas = cardScale_;
    window_ = window;
    scaleMin_ = to.scale;
    cardScale_ = LegibleScale(window, card->contentSize(), kBodySize);
    const float stopWas = stopScale_;
    stopScale_ = StopScale();
    hintButton->setPosition(to.Corner(kHintButtonPoint));
    hintButton->setScale(scaleMin_ * kHintButtonScale);
    stopAt_ = to.Corner(kStopPoint);
    if (stopButton) {
        stopButton->setPosition(stopAt_);
        stopButton->setScale(stopScale_);
        stopLabel->setPosition(stopAt_);
        stopLabel->setScale(stopLabel->scaleX() * stopScale_ / stopWas);
    }
    shade->setPosition({window.width / 2, window.height / 2});
    shade->setScale(to.Cover(shade->contentSize()));
    for (engine::Node* part :
         {static_cast<engine::Node*>(card.get()), static_cast<engine::Node*>(title.get()),
          static_cast<engine::Node*>(body.get()), static_cast<engine::Node*>(moreLabel.get()),
          static_cast<engine::Node*>(moreButton.get()), static_cast<engine::Node*>(closeButton.get())})
        game::Refit(*part, was, now, cardScale_ / cardWas);
    inputs_ = {}; // the hint's points are worked out afresh for the new window
}

int HintLayer::level() const { return std::max(1, revealed().level); }

void HintLayer::Open() {
    PlayEffect(kSoundButton);
    const HintStep* step = StepInFront();
    Revealed& r = revealed();
    if (r.step != step) r = {step, 0};
    if (r.level == 0 && step) CountHint();
    r.level = std::max(r.level, 1);
    ShowCard(true);
    Show(HintToward(step));
}

void HintLayer::ShowMore() {
    PlayEffect(kSoundButton);
    if (offersToFinish()) {
        StartSolving();
        return;
    }
    Revealed& r = revealed();
    if (r.level < kLevels) CountHint();
    r.level = std::min(kLevels, r.level + 1);
    Show(HintToward(r.step));
}

void HintLayer::Close() {
    PlayEffect(kSoundButton);
    ShowCard(false);
}

void HintLayer::ShowCard(bool shown) {
    const std::array<engine::Node*, 5> parts = {shadeMenu.get(), card.get(), cardMenu.get(), title.get(), body.get()};
    for (engine::Node* part : parts)
        part->setVisible(shown);
    moreLabel->setVisible(false); // Show() puts it back with its button
    hintMenu->setVisible(!shown && !solving_);
    if (!shown) engine::Engine::get().setSpokenText({});
}

void HintLayer::Speak() const {
    if (!isOpen()) return;
    std::string words = title->string() + ". " + body->string();
    if (moreLabel->isVisible()) words += " " + moreLabel->string() + ".";
    engine::Engine::get().setSpokenText(std::move(words));
}

bool HintLayer::offersToFinish() const {
    const Revealed& r = revealed();
    if (r.level < kLevels || !r.step || Done(*r.step) || CloseUpInFront(r.step) != InFront::Own) return false;
    const RingAlert* a = FrontCloseUp();
    return a && a->puzzle() && a->puzzle()->OffersToFinish();
}

void HintLayer::StartSolving() {
    PlayEffect(kSoundButton);
    CountHint();
    // Made on first use, so that a layer never asked to solve has what it always had.
    if (!stopMenu) {
        const engine::Vec2 at = stopAt_;
        stopButton = engine::ImageButton::create("BT_Hint_More_1_1-ipad.png", "BT_Hint_More_1_1-ipad.png",
                                                 [this](engine::ImageButton&) {
                                                     PlayEffect(kSoundButton);
                                                     StopSolving();
                                                 });
        stopScale_ = StopScale();
        stopButton->setPosition(at);
        stopButton->setScale(stopScale_);
        stopMenu = engine::ButtonMenu::create({stopButton});
        addChild(stopMenu, 0);
        stopLabel = engine::Text::create(kBoldFont, kLabelSize * stopScale_, "");
        SetLabel(*stopLabel, Tr("hint.stop"), stopScale_);
        stopLabel->setColor(kLabel);
        stopLabel->setPosition(at);
        addChild(stopLabel, 4);
    }
    solving_ = true;
    solvingCloseUp_ = AlertIndex;
    nextSolveMove_ = clock_ + kSolvePause;
    ShowCard(false);
    stopMenu->setVisible(true);
    stopLabel->setVisible(true);
}

void HintLayer::StopSolving() {
    solving_ = false;
    if (stopMenu) stopMenu->setVisible(false);
    if (stopLabel) stopLabel->setVisible(false);
    hintMenu->setVisible(!isOpen());
}

void HintLayer::Solve() {
    if (!solving_) return;
    RingAlert* a = FrontCloseUp();
    if (!a || !a->puzzle() || AlertIndex != solvingCloseUp_) {
        StopSolving();
        return;
    }
    Revealed& r = revealed();
    if (!r.step || Done(*r.step)) {
        // A board of more than one step (the stone, then the tiles) goes on with its next one.
        r = {CloseUpStep(AlertIndex), kLevels};
        if (!r.step) StopSolving();
        inputs_ = {};
        return;
    }
    // The board comes to rest (nothing moves, touch is back) before each move, and stays at rest a
    // moment, so that every move is seen.
    const HintMove& move = hint_.move;
    if (move.kind != HintMove::Kind::Tap || !a->touchListener->isEnabled() ||
        engine::Engine::get().endingActionCount()) {
        nextSolveMove_ = std::max(nextSolveMove_, clock_ + kSolvePause);
        return;
    }
    if (clock_ < nextSolveMove_) return;
    a->PlayTap(move.from);
    nextSolveMove_ = clock_ + kSolvePause;
    inputs_ = {}; // the tap changed the board without a touch: work the hint out again
}

const HintStep* HintLayer::step() const { return revealed().step; }

HintLayer::Inputs HintLayer::Inputs::Now(bool cardOrStepShown) {
    engine::Engine& engine = engine::Engine::get();
    Inputs now{.step = revealed().step,
               .window = engine.windowSize(),
               .inputEvents = engine.inputEventCount(),
               .onceTimersRun = engine.scheduler().onceRunCount(),
               .actions = engine.endingActionCount(),
               .timers = engine.scheduler().activeCount(),
               .cardOrStepShown = cardOrStepShown};
    for (std::size_t i = 0; i < now.progress.size(); ++i)
        now.progress[i] = *kProgressVariables[i].value;
    if (engine::Scene* scene = engine.runningScene(); scene && !scene->children().empty()) {
        now.screen = scene->children().front().get();
        now.screenParts = now.screen->children().size();
    }
    return now;
}

void HintLayer::Show(const Hint& hint) {
    const int shown = level();
    SetTitle(Tr("hint.title", {{"level", std::to_string(shown)},
                               {"levels", std::to_string(kLevels)},
                               {"name", Tr("hint.level" + std::to_string(shown))}}));
    SetBody(hint.step ? CardText(*hint.step, shown, hint.move) : Tr("hint.game_over"));
    const bool offer = offersToFinish();
    const bool more = (shown < kLevels && hint.step) || offer;
    moreButton->setVisible(more);
    SetLabel(*moreLabel, Tr(offer ? "hint.solve_for_me" : "hint.show_more"), cardScale_);
    moreLabel->setVisible(more && isOpen());
    Speak();
    hint_ = hint;
    inputs_ = Inputs::Now(true);
    Follow();
}

bool HintLayer::FollowDue() const {
    // The rings pulse while shown; solving plays on; the tests compare every frame.
    if (solving_ || ring->isVisible() || dropRing->isVisible() || keptHintMismatches) return true;
    const Revealed& r = revealed();
    if (isOpen() && r.step && Done(*r.step)) return true;
    // What the hint is worked out from, as Follow() looks at it.
    return !(Inputs::Now(r.level >= kLevels || isOpen()) == inputs_) || inputs_.actions > 0;
}

void HintLayer::SetTitle(const std::string& words) { FitText(*title, words, kTitleSize * cardScale_, titleBox()); }

void HintLayer::SetBody(const std::string& words) {
    if (words == body->string()) return; // worked out again each frame something moves
    FitText(*body, words, kBodySize * cardScale_, bodyBox());
}

void HintLayer::SetLabel(engine::Text& label, const std::string& words, float scale) {
    FitText(label, words, kLabelSize * scale, {kLabelBox.width * scale, kLabelBox.height * scale});
}

float HintLayer::StopScale() const { return std::max(scaleMin_, kLeastTextPoints / kLabelSize); }

void HintLayer::Follow() {
    Revealed& r = revealed();
    // The card keeps its step until it is done; an open card then goes on to the step in front.
    if (isOpen() && r.step && Done(*r.step)) {
        r = {StepInFront(), 1};
        Show(HintToward(r.step));
        return;
    }
    const bool stepShown = r.level >= kLevels;
    // The hint is worked out again only when something it is worked out from may have changed:
    // while anything moves, and in the frame after.
    const Inputs now = Inputs::Now(stepShown || isOpen());
    const bool workOut = !(now == inputs_) || now.actions > 0 || inputs_.actions > 0;
    if (workOut) {
        hint_ = now.cardOrStepShown ? HintToward(r.step) : Hint{};
        inputs_ = now;
    } else if (keptHintMismatches && now.cardOrStepShown && !(HintToward(r.step) == hint_)) {
        ++*keptHintMismatches;
    }
    const Hint& hint = hint_;
    const bool current = stepShown && hint.step == r.step && r.step && !Done(*r.step);
    const bool show = current && hint.move.kind != HintMove::Kind::None;
    // A gentle pulse, so that the ring reads as a mark and not as part of the scene.
    const float pulse = scaleMin_ * (ReduceMotion() ? 0.9f : 0.85f + 0.1f * static_cast<float>(std::sin(clock_ * 5)));
    ring->setVisible(show);
    ring->setPosition(hint.move.from);
    ring->setScale(pulse);
    dropRing->setVisible(show && hint.move.kind == HintMove::Kind::Drag);
    dropRing->setPosition(hint.move.to);
    dropRing->setScale(pulse);
    // Show() wrote the card's words for the hint it was given; a hint worked out since rewrites them.
    if (workOut && isOpen() && current) {
        SetBody(CardText(*hint.step, level(), hint.move));
        Speak();
    }
    Solve();
}

} // namespace game
