#include "closeup/clue.h"

#include "closeup/ring_alert.h"

namespace game {

void Clue::Build() {
    for (const SpriteRow& row : rows_)
        pictures_.push_back(Place(row));
}

// A clue is read by looking at it and closing it.
PuzzleMove Clue::NextMove() {
    const auto& close = frame().closeButton;
    return close && close->isEnabled() ? TapOn(*close) : PuzzleMove{};
}

} // namespace game
