// The clue close-ups: pictures to look at. Closing one marks its clue as seen (the row's clueSeen),
// which lets the lock it belongs to accept its answer.
#pragma once

#include "closeup/puzzle.h"

#include <span>
#include <vector>

namespace game {

class Clue : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<Clue>() || Puzzle::isKind(kind); }
    // The pictures, in drawing order.
    Clue(RingAlert& frame, std::span<const SpriteRow> pictures) : Puzzle(frame), rows_(pictures) {}

    void Build() override;
    PuzzleMove NextMove() override;

    const std::vector<SpritePtr>& pictures() const { return pictures_; }

private:
    std::span<const SpriteRow> rows_;
    std::vector<SpritePtr> pictures_;
};

} // namespace game
