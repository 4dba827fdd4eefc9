#include "closeup/ring_alert.h"
#include "app/picture_words.h"
#include "app/play_record.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"
#include "app/sounds.h"
#include "bridge/interface_jni.h"
#include "closeup/closeup_table.h"

#include <engine/actions.h>
#include <engine/engine.h>
#include <engine/log.h>

namespace game {
namespace {

// The close button's opacity while a solve plays out and it cannot be pressed.
constexpr int kWaitingCloseOpacity = 110;

} // namespace

std::shared_ptr<RingAlert> RingAlert::create() { return CreateScreen<RingAlert>(); }

// The sprites are children of the layer; the puzzle and the lists only hold extra references.
RingAlert::~RingAlert() {
    // The puzzle holds a reference to this frame, so it goes first, while the frame's members
    // still exist.
    puzzle_.reset();
    barSprites.clear();
}

bool RingAlert::init() {
    if (!ScreenLayer::init()) return false;
    engine::Engine& e = engine::Engine::get();
    definition_ = FindCloseUp(AlertIndex);
    // Laid out for the screen it opens over, which keeps the size it was made for when the
    // window changes under it.
    windowSize = e.sceneSize();
    setContentSize(windowSize);
    // Keyboard play stays inside the close-up: the room under it takes no touch either.
    setFocus(engine::Node::Focus::Barrier);

    // The moon board's turn counters live only as long as one opening of any close-up.
    for (int hole = 1; hole <= kMoonTagKeys; ++hole)
        e.store().setInteger(MoonCounterKey(hole), 0);
    ObjectMove = 0;

    // Listeners of one node hear a touch in the order they were added: the keeper first, while
    // touchListener still shows whether the touch reaches the close-up.
    tapKeeper_ = engine::TouchListener::create();
    tapKeeper_->onBegan = [this](const engine::TouchList& touches) { KeepTap(touches); };
    e.addTouchListener(tapKeeper_, this);
    touchListener = ListenToTouches();

    barHidden = 0;
    ComputeScales();

    LoadAllItem();
    SetTab();
    AllIcons();
    addMenuItem();
    CheckIcons();

    // The end panel exists in every close-up, at zero size until the finale grows it. It and its
    // buttons are drawn over everything the finale adds, the falling pieces included.
    gameOverPanel = engine::Sprite::create("Alert_1_2-ipad.png");
    gameOverPanel->setPosition(GetPosition({512, 384}));
    gameOverPanel->setScale(scaleMin * 0);
    gameOverPanel->setVisible(true);
    addChild(gameOverPanel, kEndPanelZOrder);
    AddPictureWords(*gameOverPanel);

    replayButton = engine::ImageButton::create("BT_Play_Agin_1_1-ipad.png", "BT_Play_Agin_1_1-ipad.png",
                                               [this](engine::ImageButton& b) { OnReplay(b); });
    replayButton->setScale(scaleMin * 0);
    moreGamesButton = engine::ImageButton::create("BT_More_Games_2_2-ipad.png", "BT_More_Games_2_2-ipad.png",
                                                  [this](engine::ImageButton& b) { OnMoreGame(b); });
    moreGamesButton->setScale(scaleMin * 0);
    // The buttons keep their places on the panel, which is scaled uniformly, whatever the window.
    replayButton->setPosition(OnEndPanel({512, 380}));
    moreGamesButton->setPosition(OnEndPanel({512, 260}));
    replayButton->setVisible(false);
    moreGamesButton->setVisible(false);
    gameOverMenu = engine::ButtonMenu::create({replayButton, moreGamesButton});
    gameOverMenu->setPosition({0, 0});
    addChild(gameOverMenu, kEndPanelZOrder);
    AddPictureWords(*replayButton);
    AddPictureWords(*moreGamesButton);
    return true;
}

void RingAlert::LoadAllItem() {
    if (!definition_) return;
    backgroundSprite = AddBackdrop(definition_->background);

    puzzle_ = definition_->puzzle(*this);
    puzzle_->Build();
}

engine::Vec2 RingAlert::OnEndPanel(engine::Vec2 p) const {
    constexpr engine::Vec2 kPanelCentre{512, 384};
    return GetPosition(kPanelCentre) + (p - kPanelCentre) * scaleMin;
}

// Also guards the uses of puzzle_, which stays null without a row. A frame opened for 16 answers
// false once AlertIndex holds 7, and true again if it returns to 16.
bool RingAlert::IsCurrent() const { return definition_ && definition_->number == AlertIndex; }

void RingAlert::TouchEnable(bool enable) {
    // A touch that cannot end any more lets go of what it holds.
    if (!enable && inHand_) PutItemBack();
    touchListener->setEnabled(enable);
    keepsTap_ = false;
    if (!enable) keptTap_.reset();
    if (enable && keptTap_)
        ScheduleStep(
            "KeptTap", [this] { CarryOutKeptTap(); }, 0);
    if (IsCurrent()) puzzle_->OnTouchSwitched(enable);
}

void RingAlert::OnRelayout(engine::Vec2 barShift) {
    BarLayer::OnRelayout(barShift);
    if (slotGlow) slotGlow->setPosition(slotGlow->position() + barShift);
}

void RingAlert::TouchOffKeepingTap() {
    TouchEnable(false);
    keepsTap_ = true;
}

void RingAlert::KeepTap(const engine::TouchList& touches) {
    if (touchListener->isEnabled() || !keepsTap_ || keptTap_ || !IsCurrent()) return;
    keptTap_ = convertTouchToNodeSpace(*touches.front());
}

void RingAlert::CarryOutKeptTap() {
    // Touch may have gone off again since (the board solved): the tap goes with it.
    if (!keptTap_ || !touchListener->isEnabled()) return;
    touchPoint = *keptTap_;
    keptTap_.reset();
    engine::log("X=%f ,Y=%f", touchPoint.x, touchPoint.y);
    TouchOnSprite();
    // A kept tap is a whole tap: an item it picked up is used at once.
    TouchEndedAt(touchPoint);
}

void RingAlert::TouchTrue() { TouchEnable(true); }

void RingAlert::OnCancel(engine::ImageButton&) {
    ObjectMove = 0;
    if (IsCurrent() && definition_->clueSeen) *definition_->clueSeen = 1;
    IS_ALERTOPEN = 0;
    engine::Engine::get().startAnimation();
    PlayEffect(kSoundButton);
    // Comes last, since leaving the parent may release the frame.
    removeFromParent(true);
}

bool RingAlert::OnKey(engine::Key key) {
    if (key != engine::Key::Escape) return ScreenLayer::OnKey(key);
    if (closeButton) closeButton->tap();
    return true;
}

void RingAlert::OnReplay(engine::ImageButton&) {
    PlayEffect(kSoundButton);
    IS_ALERTOPEN = 0;
    Index_Replay = 1;
    TouchEnable(true);
    SceneManager::OnMainMenu();
}

void RingAlert::OnMoreGame(engine::ImageButton&) {
    PlayEffect(kSoundButton);
    TouchEnable(true);
    IS_ALERTOPEN = 0;
    InterfaceJNI::MoreGame();
}

void RingAlert::onTouchesBegan(const engine::TouchList& touches) {
    const engine::Vec2 local = convertTouchToNodeSpace(*touches.front());
    engine::log("X=%f ,Y=%f", local.x, local.y);
    // Stored before routing because Puzzle::Hit() reads it. Drags do not update it, so hits during
    // a drag still test where the touch began.
    touchPoint = local;
    TouchOnSprite();
}

void RingAlert::onTouchesMoved(const engine::TouchList& touches) {
    if (!IsCurrent()) return;
    const engine::Vec2 point = convertTouchToNodeSpace(*touches.front());
    DragItem(point);
    puzzle_->Drag(point);
}

void RingAlert::onTouchesEnded(const engine::TouchList& touches) {
    TouchEndedAt(convertTouchToNodeSpace(*touches.front()));
}

void RingAlert::TouchEndedAt(engine::Vec2 point) {
    if (!IsCurrent()) return;
    LetGoOfItem(point);
    puzzle_->TouchEnded();
}

bool RingAlert::PlayTap(engine::Vec2 scenePoint) {
    if (!touchListener->isEnabled()) return false;
    const engine::Vec2 local = convertToNodeSpace(scenePoint);
    engine::log("X=%f ,Y=%f", local.x, local.y);
    touchPoint = local;
    TouchOnSprite();
    TouchEndedAt(local);
    return true;
}

void RingAlert::TouchOnSprite() {
    const bool onBarHandle = TouchBarHandles(touchPoint);
    if (!IsCurrent() || (onBarHandle && !definition_->barTapReachesPuzzle)) return;
    PickUpItem();
    puzzle_->Tap();
    if (definition_->prize) TouchCollect();
}

void RingAlert::UpdateDesign() {
    if (IsCurrent()) puzzle_->UpdateDesign();
}

void RingAlert::SetCloseEnabled(bool enabled) {
    if (!closeButton) return;
    closeButton->setEnabled(enabled);
    // While a solve plays out the button is faded, so a tap on it that does nothing is no surprise.
    closeButton->setOpacity(enabled ? 255 : kWaitingCloseOpacity);
}

void RingAlert::ScheduleStep(const char* key, std::function<void()> step, double delay) {
    scheduleOnce(
        key, [step = std::move(step)](float) { step(); }, delay);
}

void RingAlert::CancelStep(const char* key) { unschedule(key); }

void RingAlert::RepeatUpdateDesign(double interval) {
    engine::Engine& e = engine::Engine::get();
    if (interval > e.animationInterval()) {
        schedule(
            "UpdateDesign", [this](float) { UpdateDesign(); }, interval);
        return;
    }
    // A check of every frame: what it reads changes only through touches, timers and actions, so
    // it looks again in each frame after one of those, and in the next frame whatever happened.
    designSeen_.reset();
    watch(
        "UpdateDesign", [this] { return designSeen_ != engine::Engine::get().activityCount(); },
        [this](float) {
            UpdateDesign();
            designSeen_ = engine::Engine::get().activityCount();
        });
}

void RingAlert::UpdateDesignOnce(double delay) {
    scheduleOnce(
        "UpdateDesign", [this](float) { UpdateDesign(); }, delay);
}

void RingAlert::StopUpdateDesign() { unschedule("UpdateDesign"); }

void RingAlert::StopSliding(const engine::Sprite& sprite) {
    // Matches by address and drops just the list's reference; a sprite not in the list changes
    // nothing.
    std::erase_if(barSprites, [&](const SpritePtr& s) { return s.get() == &sprite; });
}

void RingAlert::GrowEndPanel() {
    FinishPlayClock(); // the time the end panel tells

    for (const auto& button : {replayButton, moreGamesButton})
        button->runAction(engine::sequence({engine::delay(1), engine::scaleTo(0.9, scaleMin)}));
    gameOverPanel->runAction(engine::scaleTo(0.8, scaleMin));
    replayButton->setVisible(true);
    // MORE GAMES only where a host opens the page; elsewhere PLAY AGAIN stands alone in the middle
    // of the panel.
    if (InterfaceJNI::HasHost()) {
        moreGamesButton->setVisible(true);
    } else {
        replayButton->setPosition(gameOverPanel->position());
    }
}

} // namespace game
