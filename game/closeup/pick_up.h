// The pick-up close-ups: an item lies there to be taken. Everything they do is the frame's: the
// prize in their row and the collect rule.
#pragma once

#include "closeup/puzzle.h"

namespace game {

class PickUp : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<PickUp>() || Puzzle::isKind(kind); }
    using Puzzle::Puzzle;
    PuzzleMove NextMove() override;
};

} // namespace game
