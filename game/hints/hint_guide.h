// Where the hint leads from the screen as it is now: the step the card speaks of and the one
// touch that moves toward it (walking to the step's room, opening its close-up, the puzzle's own
// next move, taking a revealed prize, leaving a close-up that is not the step's). The hint card
// highlights that touch at its last level.
#pragma once

#include "closeup/puzzle.h"
#include "hints/hint_table.h"

namespace game {

class RingAlert;

using HintMove = PuzzleMove;

struct Hint {
    const HintStep* step = nullptr; // null once the game has been played to its end
    HintMove move{};
    bool operator==(const Hint&) const = default;
};

// How the close-up in front stands to the step a card speaks of.
enum class InFront {
    Room,         // no close-up is open
    Own,          // the step is done in this close-up, and can be done now
    Elsewhere,    // the close-up waits for something found elsewhere; the step leads there
    PrizeWaiting, // solved: its prize is to be taken, and the step is the game's next one
    Done,         // nothing is left to do in it; the step is the game's next one
};

// The close-up open in front of the room, if any.
RingAlert* FrontCloseUp();
// The first step not done of close-up `closeup`; null when it has none left.
const HintStep* CloseUpStep(int closeup);

// The step a card opened now speaks of: with a close-up open, the close-up's own step when its
// puzzle can be played now; when it waits for something found elsewhere, the first step still to
// do on the way to what it waits for; when nothing is left in it, the game's next step. In a room,
// the game's next step.
const HintStep* StepInFront();
InFront CloseUpInFront(const HintStep* step);

// The hint toward `step` from the running screen (the title screen's play button on the menu).
Hint HintToward(const HintStep* step);
// The hint a card opened now shows: HintToward(StepInFront()).
Hint CurrentHint();

} // namespace game
