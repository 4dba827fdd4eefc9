// Close-up 7: eleven rings in a puzzle box, each with a cut piece over it. The pieces are drawn
// transparent and serve as tap zones; tapping one cuts it away and shows its ring cut. With all
// eleven cut, the rings vanish and the pink ball grows in their place.
#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "app/sounds.h"

#include <engine/actions.h>

#include <algorithm>
#include <string>

namespace game {
namespace {
constexpr int kAllCut = 2; // pieceTaken[0] once every piece is cut, so the finish starts only once
} // namespace

void RingAlert::TouchRingCut() {
    // Only the first visible piece hit is cut.
    for (std::size_t i = 0; i < pieceSprites.size(); ++i) {
        engine::Sprite& piece = *pieceSprites[i];
        if (!Hit(piece) || !piece.isVisible()) continue;
        PlayEffect(kSoundSelectTool);
        pieceTaken[i] = 1;
        piece.setVisible(false);
        ringSprites[i]->setPicture("Circle_Ring_" + std::to_string(i + 1) + "_2-ipad.png");
        break;
    }
    if (std::all_of(pieceTaken.begin(), pieceTaken.end(), [](int t) { return t == 1; })) {
        pieceTaken[0] = kAllCut;
        TouchEnable(false);
        RepeatUpdateDesign(0.01);
    }
}

void RingAlert::UpdateRingCut() {
    Index_PinkBall = 1;
    StopUpdateDesign();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundFantastic);
    TouchEnable(false);
    for (const SpritePtr& sprite : puzzleGroup)
        sprite->setVisible(false);
    pinProgress->setVisible(false);
    itemSprite->runAction(engine::sequence({
        engine::scaleTo(1, scaleMin),
        engine::callback([this] { TouchEnable(true); }),
    }));
    SetCloseEnabled(false);
}

void RingAlert::PrepareRingCut() {
    puzzleGroup.push_back(blueCircleSprite);
    for (const SpritePtr& ring : ringSprites)
        puzzleGroup.push_back(ring);
    for (const SpritePtr& piece : pieceSprites)
        puzzleGroup.push_back(piece);
    puzzleGroup.push_back(connectorSprite);
    puzzleGroup.push_back(handToolLowerSprite);
    puzzleGroup.push_back(handToolMiddleSprite);
    puzzleGroup.push_back(handToolUpperSprite);
}

} // namespace game
