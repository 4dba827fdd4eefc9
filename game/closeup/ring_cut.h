// Close-up 7: eleven rings in a puzzle box, each with a cut piece over it. The pieces are drawn
// transparent and serve as tap zones; tapping one cuts it away and shows its ring cut. With all
// eleven cut, the rings vanish and the prize grows in their place.
#pragma once

#include "closeup/puzzle.h"

#include <array>

namespace game {

class RingCut : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<RingCut>() || Puzzle::isKind(kind);
    }
    static constexpr std::size_t kRings = 11;

    using Puzzle::Puzzle;

    void Build() override;
    void Tap() override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;

    const std::array<SpritePtr, kRings>& rings() const { return rings_; }
    const std::array<SpritePtr, kRings>& pieces() const { return pieces_; }
    const SpritePtr& box() const { return box_; }
    const SpritePtr& blueCircle() const { return blueCircle_; }
    const SpritePtr& connector() const { return connector_; }
    // What vanishes when the puzzle is solved.
    const engine::SpriteList& puzzleGroup() const { return puzzleGroup_; }
    const SpritePtr& pinProgress() const { return pinProgress_; }
    const SpritePtr& handToolUpper() const { return handToolUpper_; }
    // Element i is 1 once piece i is cut; element 0 becomes 2 once all are, so the finish starts once.
    const std::array<int, kRings>& pieceTaken() const { return pieceTaken_; }

private:
    SpritePtr box_, blueCircle_, connector_;
    std::array<SpritePtr, kRings> rings_, pieces_;
    // An empty progress bar that is built hidden and never shown, so its picture, hidden, stands in for it.
    SpritePtr pinProgress_;
    SpritePtr handToolLower_, handToolMiddle_, handToolUpper_;
    engine::SpriteList puzzleGroup_; // what vanishes when the puzzle is solved
    std::array<int, kRings> pieceTaken_{};
};

} // namespace game
