// The hints: one row per step toward the exit, in the order the game is best played, each with
// the progress that marks it done, the room object whose close-up it is done in (the room tables
// say which room that is and which close-up it opens) and the key of the three texts of the hint
// card in the string table ("hint.KEY.nudge", ".pointer", ".step"). What to touch in the close-up is its puzzle's next
// move. The hint for any moment is the first row not yet done; every row's earlier rows are what it needs, so that row
// can always be done next.
#pragma once

#include "rooms/room.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

// How a lock's code is told in words.
enum class CodeWords { None, Shapes, Colours, Digits };

struct HintStep {  // NOLINT(clang-analyzer-optin.performance.Padding): a table row, in reading order
    int* progress; // the step is done once *progress reaches `reached`
    int reached;
    const char* object;             // the room object that opens the step's close-up (its member name)
    std::span<const int> code = {}; // the locks: the code, in the dials' picture numbers or digits
    CodeWords words = CodeWords::None;
    const char* key = ""; // its texts in the string table
    // The text of level 1 (nudge), 2 (pointer) or 3 (step), as the table has it: in the step,
    // "{code}" stands for the code in words, "{next}" for the board's next tap.
    std::string text(int level) const;

    // The room whose table holds the object (null when none does), and the close-up it opens.
    const RoomSettings* room() const;
    int closeup() const;
};

std::span<const HintStep> HintSteps();

// The rooms, in the order their back and next buttons walk them.
std::span<const RoomSettings* const> HintRooms();

// The first step not yet done; null once every step is (the game has been played to its end).
const HintStep* CurrentHintStep();

// The text of level 1 (nudge), 2 (pointer) or 3 (step), with the code and the next tap spelt out.
std::string HintText(const HintStep& step, int level, std::string_view next = {});

} // namespace game
