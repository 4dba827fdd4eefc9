/*
 * Builds the ring board, cuts one ring per tap and brings out the prize after the last. Index i
 * ties together a tap zone, its ring, its file number and its taken flag. The last cut turns touch
 * off and starts the repeating design update; UpdateDesign ends that repeat, clears the board and
 * gives touch back once the prize has grown. NextMove reads the same flags to point at a piece
 * still uncut.
 */
#include "closeup/ring_cut.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/design_point.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

#include <algorithm>
#include <string>

namespace game {
namespace {

constexpr int kAllCut = 2; // pieceTaken[0] once every piece is cut

// Each piece lies where its ring is cut (the shared points the rings are drawn around), turned
// like the cut.
constexpr float kPieceRotation[RingCut::kRings] = {0, 0, 0, 0, 0, 0, 8, 180, 180, 0, 0};
constexpr engine::Vec2 kCentre = Design(puzzle_data::kRingBoxCentre);

// Files count from 1 and indices from 0, so callers pass i + 1: index 0 gives
// Circle_Ring_1_1-ipad.png whole and Circle_Ring_1_2-ipad.png cut.
std::string Numbered(const char* prefix, std::size_t n, const char* suffix) {
    return prefix + std::to_string(n) + suffix;
}

} // namespace

void RingCut::Build() {
    box_ = Place({.file = "Pazzle_Box_1_1-ipad.png", .at = kCentre, .map = Mapping::Centred});
    blueCircle_ = Place({.file = "Blue_Circle_3_6_1-ipad.png", .at = kCentre, .map = Mapping::Centred});
    for (std::size_t i = 0; i < kRings; ++i) {
        const std::string file = Numbered("Circle_Ring_", i + 1, "_1-ipad.png");
        // SpriteRow holds only a raw pointer, so the string must live until Place returns.
        rings_[i] = Place({.file = file.c_str(), .at = kCentre, .map = Mapping::Centred});
    }
    connector_ = Place({.file = "Middle_Connector_1_1-ipad.png", .at = kCentre});
    for (std::size_t i = 0; i < kRings; ++i) {
        const std::string file = Numbered("Cut_Obj_1_", i + 1, "-ipad.png");
        // Zero opacity leaves isVisible() true, which Tap and NextMove read as not yet cut.
        pieces_[i] = Place({.file = file.c_str(),
                            .at = Design(puzzle_data::kRingPieces[i]),
                            .map = Mapping::Centred,
                            .opacity = 0,
                            .rotation = kPieceRotation[i]});
        pieces_[i]->setFocus(engine::Node::Focus::Target);
    }
    pinProgress_ =
        Place({.file = "Pin_Connector_1_1-ipad.png", .at = kCentre, .map = Mapping::Centred, .visible = false});
    handToolLower_ =
        Place({.file = "Hand_Tool_Lower_1_1-ipad.png", .at = kCentre, .map = Mapping::Centred, .visible = false});
    handToolMiddle_ =
        Place({.file = "Hand_Tool_Middle_1_1-ipad.png", .at = kCentre, .map = Mapping::Centred, .visible = false});
    handToolUpper_ =
        Place({.file = "Hand_Tool_Upper_1_1-ipad.png", .at = kCentre, .map = Mapping::Centred, .visible = false});

    // box_ is left out, so it stays on screen when the rings go.
    puzzleGroup_.push_back(blueCircle_);
    for (const SpritePtr& ring : rings_)
        puzzleGroup_.push_back(ring);
    for (const SpritePtr& piece : pieces_)
        puzzleGroup_.push_back(piece);
    puzzleGroup_.push_back(connector_);
    puzzleGroup_.push_back(handToolLower_);
    puzzleGroup_.push_back(handToolMiddle_);
    puzzleGroup_.push_back(handToolUpper_);
}

void RingCut::Tap() {
    // Only the first visible piece hit is cut.
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        engine::Sprite& piece = *pieces_[i];
        // Cut pieces are passed over, so where zones overlap the tap reaches the next uncut one.
        if (!Hit(piece) || !piece.isVisible()) continue;
        PlayEffect(kSoundSelectTool);
        pieceTaken_[i] = 1;
        piece.setVisible(false);
        rings_[i]->setPicture(Numbered("Circle_Ring_", i + 1, "_2-ipad.png"));
        break;
    }
    // Runs after misses too; once element 0 is 2 the test fails, even with the other ten at 1.
    if (std::all_of(pieceTaken_.begin(), pieceTaken_.end(), [](int t) { return t == 1; })) {
        pieceTaken_[0] = kAllCut;
        frame().TouchEnable(false);
        frame().RepeatUpdateDesign(0.01);
    }
}

void RingCut::UpdateDesign() {
    RingAlert& f = frame();
    f.prizeState() = ItemState::kHeld;
    // Another round of the repeat would replay the sounds and restart the prize's growth.
    f.StopUpdateDesign();
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundFantastic);
    f.TouchEnable(false);
    for (const SpritePtr& sprite : puzzleGroup_)
        sprite->setVisible(false);
    pinProgress_->setVisible(false);
    // The callback's f refers to the RingAlert itself, so it can run after this function has
    // returned.
    f.itemSprite->runAction(engine::sequence({
        engine::scaleTo(1, f.scaleMin),
        engine::callback([&f] { f.TouchEnable(true); }),
    }));
    f.SetCloseEnabled(false);
}

PuzzleMove RingCut::NextMove() {
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        if (pieceTaken_[i] == 0 && pieces_[i]->isVisible()) return TapOn(*pieces_[i]);
    return {};
}

} // namespace game
