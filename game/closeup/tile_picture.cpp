#include "closeup/tile_picture.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

#include <string>

namespace game {
namespace {

// Delay before PatternZoom shrinks the poster, both after the stone is placed and after a tap
// enlarges the poster.
constexpr double kPosterShownSeconds = 6.5;

} // namespace

void TilePicture::Build() {
    box_ = Place(
        {.file = "Shape_Box_2_1-ipad.png", .at = Design(puzzle_data::kPictureBoxCentre), .map = Mapping::Centred});
    woodenFrame_ = Place({.file = "Pazzle_Wooden_1_1-ipad.png",
                          .at = Design(puzzle_data::kTileTrayCentre),
                          .map = Mapping::Centred,
                          .sx = 1.05,
                          .sy = 1.05});
    // Five rows of five on the tray's seats, from the top left.
    for (std::size_t i = 0; i < kTiles; ++i)
        tiles_[i] = Place({.file = "Picture_Box_Patten_1_1-ipad.png",
                           .at = Design(puzzle_data::TileSeat(static_cast<int>(i))),
                           .map = Mapping::Centred,
                           .tag = static_cast<int>(i) + 1});
    for (const SpritePtr& tile : tiles_) {
        tile->setFocus(engine::Node::Focus::Target);
        patternGroup_.push_back(tile);
    }
    patternGroup_.push_back(woodenFrame_);
    // A poster placed on an earlier visit shrinks back to its thumbnail.
    if (Index_Pattern == StoneState::kStonePlaced)
        frame().ScheduleStep(
            "PatternZoom", [this] { PatternZoom(); }, 2);
}

void TilePicture::OnBarBuilt() {
    // The stone, held but not yet placed, calls attention to itself at the poster's frame.
    if (PetternShow == 0 && Index_Pattern == StoneState::kStoneHeld) {
        // One pulse lasts a second: half a second down to 85% of scaleMin and half a second back.
        const float scaleMin = frame().scaleMin;
        frame()
            .icon(Item::Stone)
            .runAction(engine::repeatForever(engine::sequence({
                engine::scaleTo(0.5, scaleMin * 0.85f),
                engine::scaleTo(0.5, scaleMin),
            })));
    }
}

// The placed stone shows as its poster.
bool TilePicture::ShowUsedItem(Item item) {
    // Other items are left untouched and reported as not handled here.
    if (item != Item::Stone) return false;
    frame().icon(Item::Stone).setVisible(false);
    frame().usedLook(Item::Stone).setVisible(true);
    return true;
}

void TilePicture::Tap() {
    if (Index_Pattern == StoneState::kPictureSolved) return;
    RingAlert& f = frame();
    engine::Sprite& poster = f.usedLook(Item::Stone);

    // Every sprite of the group that is hit clicks, the frame included; only tiles turn.
    bool turned = false;
    for (const SpritePtr& sprite : patternGroup_) {
        if (!Hit(*sprite)) continue;
        PlayEffect(kSoundSelectTool);
        const int tag = sprite->tag();
        if (tag < 1 || tag > static_cast<int>(kTiles)) continue;
        int& state = tileState_[static_cast<std::size_t>(tag - 1)];
        state = state % puzzle_data::kTilePictures + 1;
        sprite->setPicture("Picture_Box_Patten_1_" + std::to_string(state) + "-ipad.png");
        turned = true;
    }
    // A picture set right before the stone is in place is not taken yet. A wrong picture says
    // nothing: with twenty-five tiles, a "no" after every pause would only nag.
    if (turned && tileState_ == puzzle_data::kTileAnswer) {
        engine::SpriteList parts = patternGroup_;
        parts.push_back(box_);
        answer_.Turned(true, PrerequisiteDone(), false, parts);
    }

    if (Hit(poster) && Index_Pattern == StoneState::kStonePlaced) {
        PlayEffect(kSoundTrack);
        if (PetternShow == 0) {
            poster.setRotation(0);
            PetternShow = 1;
            poster.runAction(engine::spawn({
                engine::scaleTo(0.8, static_cast<float>(f.scaleMin * 0.65)),
                engine::rotateBy(0.8, 360),
            }));
            f.ScheduleStep(
                "PatternZoom", [this] { PatternZoom(); }, kPosterShownSeconds);
        }
    }

    CheckPicture();
}

const engine::Node* TilePicture::ItemTarget(Item item) const {
    if (item != Item::Stone || PetternShow != 0 || Index_Pattern != StoneState::kStoneHeld) return nullptr;
    return box_.get();
}

// The stone opens the poster, from the bar or from wherever it was brought onto the picture box.
void TilePicture::UseItem(Item, bool) {
    RingAlert& f = frame();
    Index_Pattern = StoneState::kStonePlaced;
    f.usedLook(Item::Stone).setVisible(true);
    f.icon(Item::Stone).setVisible(false);
    f.ScheduleStep(
        "PatternZoom", [this] { PatternZoom(); }, kPosterShownSeconds);
    // A grid already right is accepted as the stone goes in.
    CheckPicture();
}

void TilePicture::CheckPicture() {
    if (tileState_ != puzzle_data::kTileAnswer || Index_Pattern != StoneState::kStonePlaced) return;
    RingAlert& f = frame();
    f.RepeatUpdateDesign(0.001);
    Index_Pattern = StoneState::kPictureSolved;
    f.SetCloseEnabled(false);
}

bool TilePicture::PrerequisiteDone() const { return Index_Pattern >= StoneState::kStonePlaced; }

void TilePicture::PatternZoom() {
    engine::Sprite& poster = frame().usedLook(Item::Stone);
    poster.setRotation(0);
    // Cleared as the shrinking starts, not when it ends, so a tap during those 0.8 seconds can
    // enlarge the poster again.
    PetternShow = 0;
    poster.runAction(engine::spawn({
        engine::scaleTo(0.8, static_cast<float>(frame().scaleMin * 0.1)),
        engine::rotateBy(0.8, 360),
    }));
}

void TilePicture::UpdateDesign() {
    RingAlert& f = frame();
    f.StopUpdateDesign();
    if (Index_Pattern != StoneState::kPictureSolved) return;
    answer_.Settle();
    f.TouchEnable(false);
    f.usedLook(Item::Stone).setVisible(false);
    f.icon(Item::Stone).setVisible(false);
    f.itemSprite->runAction(engine::sequence({engine::delay(0.5), engine::fadeIn(1)}));
    // The tiles and their tray slide off to the right, wholly out of the window.
    SlideOutOfWindow(patternGroup_, Edge::Right, 1, [&f] { f.TouchEnable(true); });
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundExcellent);
}

// The stone onto the poster's frame, then the first tile that does not show the poster's picture.
PuzzleMove TilePicture::NextMove() {
    switch (Index_Pattern) {
    case StoneState::kStoneNotFound: return Needs(Index_Pattern, StoneState::kStoneHeld);
    case StoneState::kStoneHeld: return TapIcon(Item::Stone);
    case StoneState::kStonePlaced:
        for (std::size_t t = 0; t < tiles_.size(); ++t)
            if (tileState_[t] != puzzle_data::kTileAnswer[t]) return TapOn(*tiles_[t]);
        return {};
    default: return {};
    }
}

} // namespace game
