// The hints: one row per step toward the exit, in the order the game is best played, each with
// the progress that marks it done, where it is done, what kind of thing the player does there and
// the three texts of the hint card (a nudge, a pointer, the step). The hint for any moment is the
// first row not yet done; every row's earlier rows are what it needs, so that row can always be
// done next.
#pragma once

#include "rooms/item_catalogue.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

// What the player does inside the step's close-up; each kind has one way of finding the next tap.
enum class HintAction {
    Look,        // read the clue, then close it (closing records it as seen)
    Take,        // tap the item lying there
    DialLock,    // turn the picture dials to the code
    DigitLock,   // turn the digit wheels to the code
    RingCut,     // cut every ring piece
    MoonBoard,   // bring every moon home
    Lid,         // drag the three pieces onto the lid
    PlaceStone,  // tap the stone in the bar
    TilePicture, // turn the tiles into the poster's picture
    UseItem,     // tap an item of the bar there
    BallBoard,   // place the eight balls, then roll them into order
    ExitDoor,    // turn the key in the door, then play again
};

// How a lock's code is told in words.
enum class CodeWords { None, Shapes, Colours, Digits };

struct HintStep {
    int* progress; // the step is done once *progress reaches `reached`
    int reached;
    std::string_view room; // the screen the close-up is opened from
    const char* object;    // the room object that opens it (its member name)
    int closeup;
    HintAction action;
    Item item = Item::YellowBall;   // UseItem: the item to use
    std::span<const int> code = {}; // the locks: the code, in the dials' picture numbers or digits
    CodeWords words = CodeWords::None;
    const char* nudge = "";
    const char* pointer = "";
    const char* step = ""; // "{code}" stands for the code in words, "{next}" for the board's next tap
};

std::span<const HintStep> HintSteps();

// The first step not yet done; null once every step is (the game has been played to its end).
const HintStep* CurrentHintStep();

// The text of level 1 (nudge), 2 (pointer) or 3 (step), with the code and the next tap spelt out.
std::string HintText(const HintStep& step, int level, std::string_view next = {});

} // namespace game
