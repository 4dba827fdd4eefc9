// Close-up 15: a 5 by 5 grid of picture tiles in a wooden frame, and a poster that shows the
// wanted picture once the stone has been placed. Every tap on a tile turns it to the next of five
// pictures; when the grid shows the poster's picture (and the stone is in place) the tiles slide
// away and uncover the red ball.
#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "app/sounds.h"

#include <engine/actions.h>

#include <puzzle_data.h>

#include <string>

namespace game {
namespace {

using puzzle_data::kTileAnswer; // the picture each tile must show, by tag (1 to 25), as the poster shows
using puzzle_data::kTilePictures;

constexpr double kPosterShownSeconds = 6.5;

} // namespace

void RingAlert::TouchTilePicture() {
    if (Index_Pattern == 3) return;

    // Every sprite of the group that is hit clicks, the frame included; only tiles turn.
    for (const SpritePtr& sprite : patternGroup) {
        if (!Hit(*sprite)) continue;
        PlayEffect(kSoundSelectTool);
        const int tag = sprite->tag();
        if (tag < 1 || tag > 25) continue;
        int& state = tileState[static_cast<std::size_t>(tag - 1)];
        state = state % kTilePictures + 1;
        sprite->setPicture("Picture_Box_Patten_1_" + std::to_string(state) + "-ipad.png");
    }

    engine::Sprite& stone = icon(Item::Stone);
    if (Hit(stone) && PetternShow == 0 && Index_Pattern == 1) {
        PlayEffect(kSoundSelectTool);
        Index_Pattern = 2;
        posterSprite->setVisible(true);
        stone.setVisible(false);
        ScheduleStep("PatternZoom", &RingAlert::PatternZoom, kPosterShownSeconds);
    }

    if (Hit(*posterSprite) && Index_Pattern == 2) {
        PlayEffect(kSoundTrack);
        if (PetternShow == 0) {
            posterSprite->setRotation(0);
            PetternShow = 1;
            posterSprite->runAction(engine::spawn({
                engine::scaleTo(0.8, static_cast<float>(scaleMin * 0.65)),
                engine::rotateBy(0.8, 360),
            }));
            ScheduleStep("PatternZoom", &RingAlert::PatternZoom, kPosterShownSeconds);
        }
    }

    // After the stone rule, so that a grid already right is accepted in the tap that places it.
    if (tileState == kTileAnswer && Index_Pattern == 2) {
        RepeatUpdateDesign(0.001);
        Index_Pattern = 3;
        SetCloseEnabled(false);
    }
}

void RingAlert::PatternZoom() {
    posterSprite->setRotation(0);
    PetternShow = 0;
    posterSprite->runAction(engine::spawn({
        engine::scaleTo(0.8, static_cast<float>(scaleMin * 0.1)),
        engine::rotateBy(0.8, 360),
    }));
}

void RingAlert::UpdateTilePicture() {
    StopUpdateDesign();
    if (Index_Pattern != 3) return;
    TouchEnable(false);
    posterSprite->setVisible(false);
    icon(Item::Stone).setVisible(false);
    itemSprite->runAction(engine::sequence({engine::delay(0.5), engine::fadeIn(1)}));
    for (const SpritePtr& sprite : patternGroup) {
        const engine::Vec2 p = sprite->position();
        sprite->runAction(engine::sequence({
            engine::moveTo(1, {p.x + 550 * scaleX, p.y}),
            engine::callback([this] { TouchEnable(true); }),
        }));
    }
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundExcellent);
}

void RingAlert::PrepareTilePicture() {
    for (const SpritePtr& tile : tileSprites)
        patternGroup.push_back(tile);
    patternGroup.push_back(woodenFrameSprite);
    // A poster placed on an earlier visit shrinks back to its thumbnail.
    if (Index_Pattern == 2) ScheduleStep("PatternZoom", &RingAlert::PatternZoom, 2);
}

} // namespace game
