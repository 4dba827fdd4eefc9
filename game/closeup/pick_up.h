// The pick-up close-ups: an item lies there to be taken, on the piece of the room it was found on
// (a shelf, a table, a rug), which is a picture of its own under it. Everything else they do is
// the frame's: the prize in their row and the collect rule.
#pragma once

#include "closeup/puzzle.h"

namespace game {

class PickUp : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<PickUp>() || Puzzle::isKind(kind); }
    // `place`: the furniture the item lies on, in the item's own mapping.
    PickUp(RingAlert& frame, const SpriteRow& place) : Puzzle(frame), placeRow_(place) {}

    void Build() override { place_ = Place(placeRow_); }
    PuzzleMove NextMove() override;

    const SpritePtr& place() const { return place_; }

private:
    const SpriteRow& placeRow_;
    SpritePtr place_;
};

} // namespace game
