#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"
#include "app/sounds.h"
#include "bridge/interface_jni.h"

#include <engine/engine.h>
#include <engine/log.h>

#include <string>

namespace game {
namespace {

// What a tap and the completion check do in each close-up, by AlertIndex. `collects` adds the
// collect rule after the close-up's own rules.
struct CloseUpRules {
    void (RingAlert::*touch)();
    void (RingAlert::*update)();
    bool collects;
};

constexpr CloseUpRules kRules[] = {
    {nullptr, nullptr, false},                                           // 0: no close-up
    {nullptr, nullptr, true},                                            // 1: yellow ball
    {nullptr, nullptr, true},                                            // 2: green ball
    {nullptr, nullptr, true},                                            // 3: blue ball
    {nullptr, nullptr, false},                                           // 4: clue, three shapes
    {&RingAlert::TouchDials, &RingAlert::UpdateLock, true},              // 5: shape dials
    {nullptr, nullptr, true},                                            // 6: hexagram
    {&RingAlert::TouchRingCut, &RingAlert::UpdateRingCut, true},         // 7: ring cut
    {nullptr, nullptr, false},                                           // 8: clue, three colours
    {&RingAlert::TouchDials, &RingAlert::UpdateLock, true},              // 9: colour dials
    {nullptr, nullptr, true},                                            // 10: sky ball
    {&RingAlert::TouchMoonBoard, &RingAlert::UpdateMoonBoard, true},     // 11: moon board
    {nullptr, nullptr, false},                                           // 12: clue, digits
    {&RingAlert::TouchDigits, &RingAlert::UpdateLock, true},             // 13: four digits
    {&RingAlert::TouchLid, &RingAlert::UpdateLid, true},                 // 14: three items on a lid
    {&RingAlert::TouchTilePicture, &RingAlert::UpdateTilePicture, true}, // 15: poster and tiles
    {&RingAlert::TouchPanel, nullptr, true},                             // 16: screwdriver
    {&RingAlert::TouchBallBoard, &RingAlert::UpdateBallBoard, true},     // 17: ball board
    {&RingAlert::TouchMirror, &RingAlert::UpdateMirror, false},          // 18: hammer and mirror
    {&RingAlert::TouchDigits, &RingAlert::UpdateLock, true},             // 19: four digits
    {&RingAlert::TouchMeter, &RingAlert::UpdateMeter, false},            // 20: blue key and meter
    {&RingAlert::TouchDigits, &RingAlert::UpdateLock, true},             // 21: two digits
    {&RingAlert::TouchExitDoor, &RingAlert::UpdateExitDoor, false},      // 22: exit door
};
constexpr int kCloseUps = 22;

const CloseUpRules& RulesOf(int index) { return kRules[index >= 1 && index <= kCloseUps ? index : 0]; }

// Closing one of these marks its clue as seen.
struct ClueFlag {
    int closeup;
    int* flag;
};
const ClueFlag kClueFlags[] = {{4, &Index_3shape}, {8, &Index_3Color}, {12, &Index_6853}};

} // namespace

std::shared_ptr<RingAlert> RingAlert::create() { return CreateScreen<RingAlert>(); }

// The sprites are children of the layer; the lists only hold extra references.
RingAlert::~RingAlert() {
    patternGroup.clear();
    puzzleGroup.clear();
    moonList.clear();
    holeList.clear();
    ballIconList.clear();
    barSprites.clear();
}

bool RingAlert::init() {
    if (!ScreenLayer::init()) return false;
    engine::Engine& e = engine::Engine::get();

    // The moon board's turn counters live only as long as one opening of a close-up.
    for (int i = 1; i <= kMoonTagKeys; ++i)
        e.store().setInteger("Tag" + std::to_string(i), 0);
    tileState.fill(1);
    ObjectMove = 0;

    touchListener = ListenToTouches();

    barHidden = 0;
    cycleIndex.fill(1);
    ComputeScales();

    LoadAllItem();
    SetTab();
    AllIcons();
    addMenuItem();
    CheckIcons();

    // The end panel exists in every close-up, at zero size until the finale grows it.
    gameOverPanel = engine::Sprite::create("Alert_1_2-ipad.png");
    gameOverPanel->setPosition(GetPosition({512, 384}));
    gameOverPanel->setScale(scaleMin * 0);
    gameOverPanel->setVisible(true);
    addChild(gameOverPanel);

    replayButton = engine::ImageButton::create("BT_Play_Agin_1_1-ipad.png", "BT_Play_Agin_1_1-ipad.png",
                                               [this](engine::ImageButton& b) { OnReplay(b); });
    replayButton->setScale(scaleMin * 0);
    moreGamesButton = engine::ImageButton::create("BT_More_Games_2_2-ipad.png", "BT_More_Games_2_2-ipad.png",
                                                  [this](engine::ImageButton& b) { OnMoreGame(b); });
    moreGamesButton->setScale(scaleMin * 0);
    replayButton->setPosition(GetPosition({512, 380}));
    moreGamesButton->setPosition(GetPosition({512, 260}));
    replayButton->setVisible(false);
    moreGamesButton->setVisible(false);
    gameOverMenu = engine::ButtonMenu::create({replayButton, moreGamesButton});
    gameOverMenu->setPosition({0, 0});
    addChild(gameOverMenu);
    return true;
}

bool RingAlert::CentresUniformLayout() const { return true; }

void RingAlert::TouchEnable(bool enable) {
    touchListener->setEnabled(enable);
    // The mirror's close-up ties its close button and its praise to every switch of touch.
    if (AlertIndex == 18) {
        if (Index_Hammer == 2) PlayEffect(kSoundWellDone);
        SetCloseEnabled(true);
    }
}

void RingAlert::TouchTrue() { TouchEnable(true); }

void RingAlert::OnCancel(engine::ImageButton&) {
    ObjectMove = 0;
    for (const ClueFlag& c : kClueFlags)
        if (AlertIndex == c.closeup) *c.flag = 1;
    IS_ALERTOPEN = 0;
    engine::Engine::get().startAnimation();
    PlayEffect(kSoundButton);
    removeFromParent(true);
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
    touchPoint = local;
    TouchOnSprite();
}

void RingAlert::onTouchesMoved(const engine::TouchList& touches) {
    if (AlertIndex == 14) DragLid(convertTouchToNodeSpace(*touches.front()));
}

void RingAlert::onTouchesEnded(const engine::TouchList& touches) {
    (void)convertTouchToNodeSpace(*touches.front());
    draggedItem = 0;
}

void RingAlert::TouchOnSprite() {
    const bool onBarHandle = TouchBarHandles(touchPoint);
    // Close-ups 1 to 6 stop at the bar; from 7 on, the same tap also reaches the close-up's rules.
    if (onBarHandle && AlertIndex < 7) return;
    const CloseUpRules& rules = RulesOf(AlertIndex);
    if (rules.touch) (this->*rules.touch)();
    if (rules.collects) TouchCollect();
}

void RingAlert::UpdateDesign() {
    const CloseUpRules& rules = RulesOf(AlertIndex);
    if (rules.update) (this->*rules.update)();
}

bool RingAlert::Hit(const engine::Node& node) const { return node.boundingBox().contains(touchPoint); }

void RingAlert::SetCloseEnabled(bool enabled) {
    if (closeButton) closeButton->setEnabled(enabled);
}

void RingAlert::ScheduleStep(const char* key, void (RingAlert::*step)(), double delay) {
    scheduleOnce(
        key, [this, step](float) { (this->*step)(); }, delay);
}

void RingAlert::RepeatUpdateDesign(double interval) {
    schedule(
        "UpdateDesign", [this](float) { UpdateDesign(); }, interval);
}

void RingAlert::UpdateDesignOnce(double delay) {
    scheduleOnce(
        "UpdateDesign", [this](float) { UpdateDesign(); }, delay);
}

void RingAlert::StopUpdateDesign() { unschedule("UpdateDesign"); }

} // namespace game
