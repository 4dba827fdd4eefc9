// Close-up 15's puzzle: a 5 by 5 grid of picture tiles in a wooden frame, and a poster that shows
// the wanted picture once the stone has been placed. Every tap on a tile turns it to the next of
// five pictures; when the grid shows the poster's picture (and the stone is in place) the tiles
// slide away and uncover the prize.
#pragma once

#include "closeup/lock_answer.h"
#include "closeup/puzzle.h"

#include <puzzle_data.h>

#include <array>

namespace game {

class TilePicture : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<TilePicture>() || Puzzle::isKind(kind);
    }
    static constexpr std::size_t kTiles = puzzle_data::kTileAnswer.size();

    using Puzzle::Puzzle;

    void Build() override;
    void OnBarBuilt() override;
    bool ShowUsedItem(Item item) override;
    void Tap() override;
    const engine::Node* ItemTarget(Item item) const override;
    void UseItem(Item item, bool dropped) override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;
    bool OffersToFinish() const override { return true; }
    // Whether the stone is in place: the picture is checked only then.
    bool PrerequisiteDone() const;

    const std::array<SpritePtr, kTiles>& tiles() const { return tiles_; }
    const SpritePtr& box() const { return box_; }
    const SpritePtr& woodenFrame() const { return woodenFrame_; }
    // The tiles, then the frame: what slides away once the picture is solved.
    const engine::SpriteList& patternGroup() const { return patternGroup_; }
    // The picture number (1 to 5) of each tile, by tag - 1.
    const std::array<int, kTiles>& tileState() const { return tileState_; }

private:
    void PatternZoom();
    // With the stone placed and the grid right, the picture is solved.
    void CheckPicture();

    SpritePtr box_, woodenFrame_;
    LockAnswer answer_{frame()};
    std::array<SpritePtr, kTiles> tiles_;
    engine::SpriteList patternGroup_; // the tiles, then the frame: what slides away
    std::array<int, kTiles> tileState_ = [] {
        std::array<int, kTiles> all{};
        all.fill(1);
        return all;
    }();
};

} // namespace game
