// The close-ups, one row each: what the frame needs to know of a close-up, and the puzzle it runs.
// A row names only what differs from the defaults. The frame looks its row up once, by AlertIndex,
// when it opens; nothing else picks behaviour by a close-up's number.
#pragma once

#include "app/progress.h"
#include "closeup/puzzle.h"
#include "rooms/item_catalogue.h"

#include <engine/geometry.h>

#include <optional>
#include <span>

namespace game {

// How the prize lies in its close-up before the player may take it.
enum class PrizeStart { Shown, Invisible, Transparent };

// When the collect sequence marks the prize as held; puzzles mark theirs when solved.
enum class MarksHeld { No, BeforeTheJump, AfterTheJump };

// The item a close-up gives: where it lies, when a tap takes it, and how it flies to the bar.
struct Prize {
    Item item;
    engine::Vec2 at;      // design point
    bool uniform = false; // placed with GetPositionMin instead of GetPosition
    double scale = 1;     // times scaleMin, in double precision; 0 until the puzzle grows it
    PrizeStart start = PrizeStart::Shown;
    int* condition = nullptr; // it can be taken while *condition == conditionValue; null: the item's variable
    int conditionValue = ItemState::kHeld;
    bool oncePerVisit = true; // taking it sets ObjectMove, and ObjectMove blocks a second take
    MarksHeld marksHeld = MarksHeld::No;
    float jumpHeight = 50; // times scaleMin
};

struct CloseUpDefinition {
    int number = 0;                            // the AlertIndex that opens it
    const char* background = nullptr;          // the backdrop behind everything (AddBackdrop)
    bool barTapReachesPuzzle = true;           // a tap on the bar's handle also reaches the puzzle
    int* clueSeen = nullptr;                   // closing the close-up sets this to 1
    std::optional<Prize> prize = std::nullopt; // the item it gives, if any
    PuzzleMaker puzzle = nullptr;
};

// Every close-up, in the order of their numbers.
std::span<const CloseUpDefinition> CloseUps();
// The largest close-up number in the table, extra rows included.
int HighestCloseUpNumber();
// The row of close-up `number`, or null when no close-up has that number.
const CloseUpDefinition* FindCloseUp(int number);

// A row after the game's own for as long as this lives, so that a test can add a close-up of its
// own that every walk over CloseUps() then covers. Close its close-ups before it goes.
class ExtraCloseUp {
public:
    explicit ExtraCloseUp(CloseUpDefinition row);
    ~ExtraCloseUp();
    ExtraCloseUp(const ExtraCloseUp&) = delete;
    ExtraCloseUp& operator=(const ExtraCloseUp&) = delete;
};

} // namespace game
