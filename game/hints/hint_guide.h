// Where the hint leads from the screen as it is now: the current step of the hint table and the
// one touch that moves toward it (walking to the step's room, opening its close-up, the puzzle's
// next move, taking a revealed prize, leaving a close-up that is not the step's). The hint card
// highlights that touch at its last level.
#pragma once

#include "hints/hint_table.h"

#include <engine/geometry.h>

#include <string>

namespace game {

struct HintMove {
    enum class Kind { None, Tap, Drag };
    Kind kind = Kind::None;    // None: nothing to do but wait (an animation runs, touch is locked)
    engine::Vec2 from{}, to{}; // window points; `to` only for a drag
    std::string next{};        // the board's next tap in words, for the step's text
    bool working = false;      // the board's next tap is still being worked out (a search runs)
    bool operator==(const HintMove&) const = default;
};

struct Hint {
    const HintStep* step = nullptr; // null once the game has been played to its end
    HintMove move{};
    bool operator==(const Hint&) const = default;
};

// The hint for the running screen. The moon and ball boards' next taps come from searches over
// their rules from the board as it stands; a plan is kept while the player follows it. The moon
// board's search is long, so each call runs only a slice of it: until it has ended the move is
// `working` and highlights nothing.
Hint CurrentHint();

} // namespace game
