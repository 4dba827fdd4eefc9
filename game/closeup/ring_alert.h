// The close-up: a full-screen layer that a room lays over itself when the player taps an object,
// showing that object enlarged with its puzzle. One class serves all 22 close-ups; the room picks
// one by writing its number into AlertIndex before it calls create(), and every handler reads
// AlertIndex afresh.
//
// The frame (set-up, close button and item, end panel, touch routing, closing) is ring_alert.cpp;
// what each close-up shows is catalogue.cpp; the close-up's copy of the inventory bar is
// closeup_bar.cpp; collecting a revealed item is collect.cpp. Each puzzle has a file of its own:
// dial_locks.cpp, tile_picture.cpp, ring_cut.cpp, moon_board.cpp, ball_board.cpp, item_use.cpp
// and finale.cpp. A close-up talks to the room under it only through the progress variables.
#pragma once

#include "rooms/inventory_bar.h"

#include <engine/button.h>
#include <engine/sprite.h>
#include <engine/touch.h>

#include <array>
#include <memory>
#include <string_view>

namespace game {

class RingAlert : public BarLayer {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // Builds the close-up for the current AlertIndex; null when the layer's set-up fails.
    static std::shared_ptr<RingAlert> create();
    ~RingAlert() override;

    bool init() override;
    std::string_view ScreenName() const override { return "RingAlert"; }

    // Frame (ring_alert.cpp)
    void TouchEnable(bool enable) override;
    void TouchTrue();
    void OnCancel(engine::ImageButton& sender);
    void OnReplay(engine::ImageButton& sender);
    void OnMoreGame(engine::ImageButton& sender);
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    // The bar handles, then the rules of the open close-up.
    void TouchOnSprite();
    // The completion check and its effects, run only by the scheduler.
    void UpdateDesign();

    // Content, bar, close button and item (catalogue.cpp, closeup_bar.cpp, collect.cpp)
    void LoadAllItem();
    void AllIcons();
    void CheckIcons();
    void addMenuItem();
    // Flies the revealed item into its bar slot and records it as collected.
    void OnHome();

    // Timed steps, each run once by the scheduler
    void PatternZoom();
    void MoonVisibleFalse();
    void DisMisHide();
    void Nat1Hide();
    void Nat2Hide();
    void Nat3Hide();
    void Nat4Hide();
    void BlueKeyHide();
    void LastAnimation();
    void LastAnimationPlist();
    void AnimationLastTukda();

    // Input
    std::shared_ptr<engine::TouchListener> touchListener;
    engine::Vec2 touchPoint;
    int draggedItem = 0; // close-up 14: the icon being dragged, 1 to 3, or 0
    int touchedTag = 0;  // the tag of the token last tapped (moons, balls)

    // Close button, item and end panel
    std::shared_ptr<engine::ButtonMenu> closeMenu;
    std::shared_ptr<engine::ImageButton> closeButton;
    SpritePtr itemSprite;
    SpritePtr gameOverPanel;
    std::shared_ptr<engine::ButtonMenu> gameOverMenu;
    std::shared_ptr<engine::ImageButton> replayButton;
    std::shared_ptr<engine::ImageButton> moreGamesButton;

    // Content (filled by LoadAllItem for the close-up shown)
    SpritePtr backgroundSprite;
    SpritePtr mainObjectSprite;
    std::array<SpritePtr, 3> designSprites;
    SpritePtr overlaySprite1, overlaySprite2;
    std::array<SpritePtr, 4> digitSprites;
    SpritePtr blueCircleSprite;
    std::array<SpritePtr, 11> ringSprites;
    std::array<SpritePtr, 11> pieceSprites;
    SpritePtr connectorSprite;
    // Close-up 7's pin bar: an empty progress bar that is built hidden and never shown, so its
    // picture, hidden, stands in for it.
    SpritePtr pinProgress;
    SpritePtr handToolLowerSprite, handToolMiddleSprite, handToolUpperSprite;
    SpritePtr threeColourSprite;
    SpritePtr moonBaseSprite, moonPanelSprite;
    std::array<SpritePtr, 7> moonSprites;
    std::array<SpritePtr, 11> holeSprites;
    SpritePtr boardSprite, boardCoverSprite;
    std::array<SpritePtr, 3> dropTargets;
    SpritePtr woodenFrameSprite;
    std::array<SpritePtr, 25> tileSprites;
    SpritePtr boardLidSprite;
    std::array<SpritePtr, 4> screwSprites;
    SpritePtr screwdriverSprite;
    SpritePtr boxLidSprite;
    SpritePtr mirrorSprite;
    SpritePtr meterDialSprite, meterNeedleSprite;

    // Made by AllIcons beside the bar, not part of it
    SpritePtr posterSprite;     // close-up 15's poster
    SpritePtr turningKeySprite; // close-up 20's key in the meter

    // Groups the puzzle rules move or test together
    engine::SpriteList patternGroup, puzzleGroup, moonList, holeList, ballIconList;

    // Puzzle state of this visit
    std::array<int, 11> holeFilled{};          // close-up 11: 1 while hole i + 1 holds a moon
    std::array<int, 3> cycleIndex{};           // close-ups 5 and 9: the picture number of each dial
    std::array<int, 4> digitValue{};           // close-ups 13, 19, 21: the number of each digit
    std::array<int, 11> pieceTaken{};          // close-up 7: 1 once piece i is cut
    std::array<int, 25> tileState{};           // close-up 15: the picture number of each tile
    std::array<int, 9> socketFilled{};         // close-up 17: 1 while socket i + 1 holds a ball
    std::array<engine::Vec2, 11> slotPoints{}; // window points of the holes (11) or sockets (17)

    // Helpers of the rules
    bool Hit(const engine::Node& node) const;
    void SetCloseEnabled(bool enabled);
    void ScheduleStep(const char* key, void (RingAlert::*step)(), double delay);
    void RepeatUpdateDesign(double interval);
    void UpdateDesignOnce(double delay);
    void StopUpdateDesign();
    // The collect rule of the open close-up: a hit on the revealed item calls OnHome.
    void TouchCollect();

    // Rules and completion branches, one pair per puzzle
    void TouchDials();
    void TouchDigits();
    void UpdateLock();
    void PrepareDials();
    void TouchTilePicture();
    void UpdateTilePicture();
    void PrepareTilePicture();
    void TouchRingCut();
    void UpdateRingCut();
    void PrepareRingCut();
    void TouchMoonBoard();
    void UpdateMoonBoard();
    void PrepareMoonBoard();
    void TouchBallBoard();
    void UpdateBallBoard();
    void PrepareBallBoard();
    void TouchLid();
    void DragLid(engine::Vec2 point);
    void UpdateLid();
    void PrepareLid();
    void TouchPanel();
    void TouchMirror();
    void UpdateMirror();
    void PrepareMirror();
    void TouchMeter();
    void UpdateMeter();
    void PrepareMeter();
    void TouchExitDoor();
    void UpdateExitDoor();

protected:
    // Every close-up centres its uniform layout in the window, whatever the window's shape.
    bool CentresUniformLayout() const override;
};

} // namespace game
