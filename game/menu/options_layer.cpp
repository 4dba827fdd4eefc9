/*
 * Puts a gear button on a screen and, behind it, a panel for the volumes, the language and less
 * motion, with ways to the credits and to a new game. The panel's nodes are built once, hidden, in
 * init(); Open() and Close() show and hide them and also hold and release the parent screen and
 * the play clock. The question and the credits card are made on demand. Place() works out
 * positions and sizes from the window and Refresh() then fits the words, so a new window needs
 * both, in that order. The value buttons write to the settings, and a watch on those settings
 * refreshes the labels.
 */
#include "menu/options_layer.h"

#include "app/autosave.h"
#include "app/layout.h"
#include "app/picture_words.h"
#include "app/play_record.h"
#include "app/scene_manager.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "app/strings.h"

#include <engine/engine.h>

#include <climits>

namespace game {
namespace {

constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
constexpr const char* kGearImage = "BT_Options_1_1-ipad.png";
constexpr const char* kLessImage = "BT_Option_Less_1_1-ipad.png";
constexpr const char* kMoreImage = "BT_Option_More_1_1-ipad.png";
constexpr const char* kWideImage = "BT_Option_Wide_1_1-ipad.png";
constexpr engine::Color kTitleInk{241, 198, 90}, kInk{255, 246, 230};

// The panel's layout, in the panel picture's pixels (640 by 600), y up from its centre: a label on
// the left of each row, its control on the right.
constexpr engine::Vec2 kTitleAt{0, 240}, kCloseAt{280, 262};
// From the top: music, effects, language, less motion.
constexpr float kRowY[] = {150, 70, -10, -90};
constexpr float kLabelLeft = -276, kControlX = 150, kLessX = 70, kMoreX = 230;
constexpr float kBottomY = -200, kCreditsX = -140, kNewGameX = 140;
// The boxes keep neighbours apart: a row label ends at -276 + 250 = -26, while a wide value
// centred on 150 starts at 150 - 114 = 36. A volume's box spans 102 to 198, between the centres of
// its two buttons at 70 and 230.
constexpr TextBox kTitleBox{520, 44}, kRowLabelBox{250, 40}, kValueBox{96, 36}, kWideBox{228, 40};
constexpr float kTitleSize = 32, kLabelSize = 24, kValueSize = 24;
// The question, over the panel, and the height of its smallest words (picture_words.cpp).
constexpr engine::Vec2 kYesOffset{-95, -66}, kNoOffset{95, -66};
constexpr float kQuestionWords = 22;

} // namespace

// The fields are set before init() because init() already reads them: Place() needs the gear's
// point and scale, and the gear's watch is set up only if `hidesGear` is given. Returns null when
// init() fails.
std::shared_ptr<OptionsLayer> OptionsLayer::create(engine::Vec2 gearAt, float gearScale,
                                                   std::function<bool()> hidesGear) {
    auto layer = std::make_shared<OptionsLayer>();
    layer->gearAt_ = gearAt;
    layer->gearScale_ = gearScale;
    layer->hidesGear_ = std::move(hidesGear);
    return layer->init() ? layer : nullptr;
}

bool OptionsLayer::init() {
    if (!Layer::init()) return false;
    window_ = engine::Engine::get().windowSize();
    // A first scale to create the texts with; Place() replaces it before init() ends.
    scale_ = DesignScales::For(window_).scaleMin;

    gearButton = engine::ImageButton::create(kGearImage, kGearImage, [this](engine::ImageButton&) { Open(); });
    gearMenu = engine::ButtonMenu::create({gearButton});
    gearMenu->setPosition({0, 0});
    addChild(gearMenu, 0);

    // Made apart from the panel's buttons, since Place() stretches it over the window instead of
    // scaling it with the panel.
    shade = engine::ImageButton::create("Hint_Shade_1_1-ipad.png", "Hint_Shade_1_1-ipad.png",
                                        [this](engine::ImageButton&) { Close(); });
    panel = engine::Sprite::create("Credits_Card_1_1-ipad.png");

    // Makes a panel button that sounds before it acts, and records its design offset in onPanel_,
    // from which Place() positions and scales it. Actions passed here need no click sound of their
    // own.
    auto button = [&](const char* image, engine::Vec2 at, std::function<void()> act) {
        auto b = engine::ImageButton::create(image, image, [act = std::move(act)](engine::ImageButton&) {
            PlayEffect(kSoundButton);
            act();
        });
        onPanel_.push_back({b, at});
        return b;
    };
    // A button on the panel itself that does nothing, so that a touch on the panel does not reach the shade.
    auto panelButton = button("Credits_Card_1_1-ipad.png", {0, 0}, [] {});
    panelButton->setOpacity(0);
    musicLess = button(kLessImage, {kLessX, kRowY[0]}, [] { SetMusicVolume(MusicVolume() - kVolumeStep); });
    musicMore = button(kMoreImage, {kMoreX, kRowY[0]}, [] { SetMusicVolume(MusicVolume() + kVolumeStep); });
    effectsLess = button(kLessImage, {kLessX, kRowY[1]}, [] { SetEffectsVolume(EffectsVolume() - kVolumeStep); });
    effectsMore = button(kMoreImage, {kMoreX, kRowY[1]}, [] { SetEffectsVolume(EffectsVolume() + kVolumeStep); });
    // Steps through the languages and wraps round: with three of them, index 2 goes to (2 + 1) % 3
    // = 0.
    languageButton = button(kWideImage, {kControlX, kRowY[2]}, [] {
        ChooseLanguage((CurrentLanguageIndex() + 1) % quorvane::strings::kLanguages.size());
    });
    motionButton = button(kWideImage, {kControlX, kRowY[3]}, [] { SetReduceMotion(!ReduceMotion()); });
    creditsButton = button(kWideImage, {kCreditsX, kBottomY}, [this] { OpenCredits(); });
    newGameButton = button(kWideImage, {kNewGameX, kBottomY}, [this] { AskNewGame(); });
    closeButton = button("BT_Hint_Close_1_1-ipad.png", kCloseAt, [this] { Close(); });
    shadeMenu = engine::ButtonMenu::create({shade});
    shadeMenu->setPosition({0, 0});
    addChild(shadeMenu, 1);
    addChild(panel, 2);
    panelMenu = engine::ButtonMenu::create({panelButton, musicLess, musicMore, effectsLess, effectsMore, languageButton,
                                            motionButton, creditsButton, newGameButton, closeButton});
    panelMenu->setPosition({0, 0});
    addChild(panelMenu, 3);

    // Adds a text to labels_ and design_ together, so one index means the same text in both:
    // design_ keeps the panel picture's measures, labels_ the scaled ones. Left texts are anchored
    // at their left edge, so they grow to the right from kLabelLeft. The words stay empty until
    // Refresh().
    auto text = [&](const char* font, float size, engine::Vec2 at, TextBox box, engine::Color ink, bool left) {
        auto t = engine::Text::create(font, size * scale_, "");
        t->setColor(ink);
        if (left) t->setAnchorPoint({0, 0.5f});
        addChild(t, 4);
        labels_.push_back({t, box, size});
        design_.push_back({box, size, at});
        return t;
    };
    // The order of these calls is the index Refresh() uses, 0 for the title to 10 for the new
    // game. A text added in the middle shifts every index after it.
    title = text(kBoldFont, kTitleSize, kTitleAt, kTitleBox, kTitleInk, false);
    musicLabel = text(kBoldFont, kLabelSize, {kLabelLeft, kRowY[0]}, kRowLabelBox, kInk, true);
    musicValue = text(kBoldFont, kValueSize, {kControlX, kRowY[0]}, kValueBox, kInk, false);
    effectsLabel = text(kBoldFont, kLabelSize, {kLabelLeft, kRowY[1]}, kRowLabelBox, kInk, true);
    effectsValue = text(kBoldFont, kValueSize, {kControlX, kRowY[1]}, kValueBox, kInk, false);
    languageLabel = text(kBoldFont, kLabelSize, {kLabelLeft, kRowY[2]}, kRowLabelBox, kInk, true);
    languageValue = text(kBoldFont, kValueSize, {kControlX, kRowY[2]}, kWideBox, kInk, false);
    motionLabel = text(kBoldFont, kLabelSize, {kLabelLeft, kRowY[3]}, kRowLabelBox, kInk, true);
    motionValue = text(kBoldFont, kValueSize, {kControlX, kRowY[3]}, kWideBox, kInk, false);
    creditsValue = text(kBoldFont, kValueSize, {kCreditsX, kBottomY}, kWideBox, kInk, false);
    newGameValue = text(kBoldFont, kValueSize, {kNewGameX, kBottomY}, kWideBox, kInk, false);
    Place();

    for (engine::Node* part : {static_cast<engine::Node*>(shadeMenu.get()), static_cast<engine::Node*>(panel.get()),
                               static_cast<engine::Node*>(panelMenu.get())})
        part->setVisible(false);
    for (const Label& l : labels_)
        l.text->setVisible(false);

    // Escape closes what is open; while the panel is open no key reaches the screen behind.
    keys_ = engine::KeyListener::create();
    // Escape closes one thing a press, the topmost first: credits, then question, then panel.
    // Returning false while closed leaves the key to others.
    keys_->onKeyPressed = [this](engine::Key key) {
        if (!isOpen()) return false;
        if (key == engine::Key::Escape) {
            if (auto open = credits.lock()) {
                open->Close();
            } else if (questionMenu) {
                AnswerNewGame(false);
            } else {
                PlayEffect(kSoundButton);
                Close();
            }
        }
        return true;
    };
    engine::Engine::get().addKeyListener(keys_, this);
    if (hidesGear_) {
        gearMenu->setVisible(!hidesGear_());
        // Fires when the gear's visibility contradicts the predicate: visible while it should
        // hide, or hidden while it should show. An open panel is left out because Open() hides the
        // gear itself.
        watch(
            "Gear", [this] { return !isOpen() && gearMenu->isVisible() == hidesGear_(); },
            [this](float) { gearMenu->setVisible(!hidesGear_()); });
    }
    // The values follow the settings whatever changed them, while the panel is open.
    watch(
        "Refresh", [this] { return isOpen() && Shown() != shown_; },
        [this](float) {
            shown_ = Shown();
            Refresh();
        });
    return true;
}

// A snapshot of the settings on show, compared with shown_ to notice a change. A value added to
// the panel must be added here too, or its label will not follow it while the panel is open.
std::array<int, 4> OptionsLayer::Shown() {
    return {MusicVolume(), EffectsVolume(), static_cast<int>(CurrentLanguageIndex()), ReduceMotion() ? 1 : 0};
}

// Lays out everything for window_, always from the design measures, so repeated calls do not
// accumulate scaling. At scale 0.5 the first "less" button, at {70, 150}, sits 35 right of and 75
// above the centre, and a 24-pixel label in a 250 by 40 box becomes 12 in 125 by 20. The new label
// sizes take effect when Refresh() fits the words.
void OptionsLayer::Place() {
    scale_ = LegibleScale(window_, panel->contentSize(), kLabelSize);
    const engine::Vec2 centre{window_.width / 2, window_.height / 2};
    gearButton->setPosition(gearAt_);
    gearButton->setScale(gearScale_);
    shade->setPosition(centre);
    // Each axis has its own factor, so the shade covers the window whatever its shape.
    shade->setScale(window_.width / shade->contentSize().width, window_.height / shade->contentSize().height);
    panel->setPosition(centre);
    panel->setScale(scale_);
    for (const auto& [node, at] : onPanel_) {
        node->setPosition(centre + at * scale_);
        node->setScale(scale_);
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const Placed& d = design_[i];
        labels_[i].box = {d.box.width * scale_, d.box.height * scale_};
        labels_[i].size = d.size * scale_;
        labels_[i].text->setPosition(centre + d.at * scale_);
    }
    if (questionMenu) {
        // The question has its own scale, from its own picture and smallest words, so it may
        // differ from the panel's.
        const float question = LegibleScale(window_, questionPanel->contentSize(), kQuestionWords);
        questionPanel->setPosition(centre);
        questionPanel->setScale(question);
        yesButton->setScale(question);
        noButton->setScale(question);
        yesButton->setPosition(centre + kYesOffset * question);
        noButton->setPosition(centre + kNoOffset * question);
    }
}

void OptionsLayer::Refit(engine::Size window, engine::Vec2 gearAt, float gearScale) {
    ShowInWindowSpace(*this);
    window_ = window;
    gearAt_ = gearAt;
    gearScale_ = gearScale;
    Place();
    // Forced, because the words are the same but their boxes and sizes have changed.
    Refresh(true);
    if (auto open = credits.lock()) open->Refit(window);
}

// Sets the words of all the labels, refitting just those that need it: new words, or a text taller
// than its label now allows. A text that was shrunk to fit, or that could now be larger, passes
// both tests and is left alone, so growing it takes `again`.
void OptionsLayer::Refresh(bool again) {
    auto set = [again](const Label& l, const std::string& words) {
        if (again || words != l.text->string() || l.text->pixelHeight() > l.size)
            FitText(*l.text, words, l.size, l.box);
    };
    const std::string percent = " %";
    set(labels_[0], Tr("options.title"));
    set(labels_[1], Tr("options.music"));
    set(labels_[2], std::to_string(MusicVolume()) + percent);
    set(labels_[3], Tr("options.effects"));
    set(labels_[4], std::to_string(EffectsVolume()) + percent);
    set(labels_[5], Tr("options.language"));
    set(labels_[6], Tr("language.name"));
    set(labels_[7], Tr("options.reduce_motion"));
    set(labels_[8], Tr(ReduceMotion() ? "options.on" : "options.off"));
    set(labels_[9], Tr("options.credits"));
    set(labels_[10], Tr("options.new_game"));
}

void OptionsLayer::Open() {
    if (isOpen()) return;
    PlayEffect(kSoundButton);
    shadeMenu->setVisible(true);
    panel->setVisible(true);
    panelMenu->setVisible(true);
    gearMenu->setVisible(false);
    const bool newGame = AutoSave::HasGameInProgress();
    newGameButton->setVisible(newGame);
    // The new-game words are a separate node from their button, so both must be hidden when no
    // game is in progress.
    for (const Label& l : labels_)
        l.text->setVisible(l.text != newGameValue || newGame);
    Refresh();
    // The screen behind stands still, and the time played with it; the panel goes on.
    clockRan_ = PlayClockRunning();
    StopPlayClock();
    if (engine::Node* screen = parent()) screen->setPause(engine::Node::Pause::Paused);
    // This layer is a child of the paused screen and would stop with it, so it is set running
    // explicitly. Close() returns both to Inherit.
    setPause(engine::Node::Pause::Running);
}

// The credits and the question go first: answering no also switches the panel's and the shade's
// menus back on, without which the next opening would find them dead.
void OptionsLayer::Close() {
    if (auto open = credits.lock()) open->Close();
    if (questionMenu) AnswerNewGame(false);
    shadeMenu->setVisible(false);
    panel->setVisible(false);
    panelMenu->setVisible(false);
    gearMenu->setVisible(!hidesGear_ || !hidesGear_());
    for (const Label& l : labels_)
        l.text->setVisible(false);
    if (engine::Node* screen = parent()) screen->setPause(engine::Node::Pause::Inherit);
    setPause(engine::Node::Pause::Inherit);
    if (clockRan_) StartPlayClock();
    // Cleared so that another Close() cannot start the clock again.
    clockRan_ = false;
}

// The button that leaves whatever is on top, in the same order as Escape, or null while the panel
// is closed. The layer keeps ownership, and the question's button lasts only as long as the
// question.
engine::ImageButton* OptionsLayer::WayOut() const {
    if (!isOpen()) return nullptr;
    if (auto open = credits.lock()) return open->closeButton.get();
    if (noButton) return noButton.get();
    return closeButton.get();
}

// Looks only among the direct children of the scene's first child, so options nested deeper are
// not found. Null without a scene, a screen or an options layer.
OptionsLayer* OptionsLayer::OfRunningScreen() {
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    for (const auto& child : scene->children().front()->children())
        if (auto* options = engine::kindCast<OptionsLayer>(child.get())) return options;
    return nullptr;
}

void OptionsLayer::OpenCredits() {
    if (!credits.expired()) return;
    auto layer = CreditsLayer::create();
    if (!layer) return;
    // Held weakly: the child list owns the card, so once it is closed and freed the pointer
    // expires and the credits can be opened again.
    credits = layer;
    addChild(layer, INT_MAX);
}

void OptionsLayer::AskNewGame() {
    if (questionMenu) return;
    questionPanel = engine::Sprite::create("Alert_New_Game_1_1-ipad.png");
    addChild(questionPanel, 5);
    AddPictureWords(*questionPanel);
    yesButton = engine::ImageButton::create("BT_Yes_1_1-ipad.png", "BT_Yes_1_1-ipad.png",
                                            [this](engine::ImageButton&) { AnswerNewGame(true); });
    noButton = engine::ImageButton::create("BT_No_1_1-ipad.png", "BT_No_1_1-ipad.png",
                                           [this](engine::ImageButton&) { AnswerNewGame(false); });
    questionMenu = engine::ButtonMenu::create({yesButton, noButton});
    questionMenu->setPosition({0, 0});
    addChild(questionMenu, 6);
    // Place() lays out the question only when questionMenu is set, and then uses the panel and
    // both buttons, so all four must exist by now.
    Place();
    AddPictureWords(*yesButton);
    AddPictureWords(*noButton);
    // Only the question answers until it is answered.
    panelMenu->setEnabled(false);
    shadeMenu->setEnabled(false);
}

// Needs an open question. A no takes it down and resets questionMenu, the mark by which the other
// methods tell whether a question is open.
void OptionsLayer::AnswerNewGame(bool yes) {
    PlayEffect(kSoundButton);
    if (!yes) {
        // Called from one of its buttons: they outlive the call.
        auto keepYes = yesButton, keepNo = noButton;
        questionMenu->removeFromParent(true);
        questionPanel->removeFromParent(true);
        questionMenu.reset();
        questionPanel.reset();
        yesButton.reset();
        noButton.reset();
        panelMenu->setEnabled(true);
        shadeMenu->setEnabled(true);
        return;
    }
    // A second tap while the pack is still arriving would otherwise queue another start.
    questionMenu->setEnabled(false);
    engine::Engine& engine = engine::Engine::get();
    // Captures nothing of this layer, so it can run later even if the layer is gone by then.
    auto start = [] {
        AutoSave::StartNewGame();
        SceneManager::OnLeftRoom();
    };
    // The rooms open only once the whole pack is in (a web page streams it in behind the title).
    if (engine.packComplete()) return start();
    engine.whenPackComplete(start);
}

} // namespace game
