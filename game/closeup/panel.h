// Close-up 16: a panel held by four screws over the prize. The screwdriver from the bar goes to
// the first screw and undoes the four in turn; the panel slides off and the prize grows.
#pragma once

#include "closeup/puzzle.h"

#include <array>

namespace game {

class Panel : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<Panel>() || Puzzle::isKind(kind); }
    using Puzzle::Puzzle;

    void Build() override;
    PuzzleMove NextMove() override;
    const engine::Node* ItemTarget(Item item) const override;
    const char* PickUpSound(Item item) const override;
    void UseItem(Item item, bool dropped) override;

    const SpritePtr& box() const { return box_; }
    const SpritePtr& lid() const { return lid_; }
    const std::array<SpritePtr, 4>& screws() const { return screws_; }
    const SpritePtr& screwdriver() const { return screwdriver_; }

private:
    void DisMisHide();
    void Nat4Hide();

    SpritePtr box_, lid_;
    std::array<SpritePtr, 4> screws_;
    SpritePtr screwdriver_;
};

} // namespace game
