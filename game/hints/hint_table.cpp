/*
 * Holds the ordered list of steps to the end of the game and turns one of them into words for the
 * hint card. The current step is found by reading the progress variables through the rows'
 * pointers at each call, so nothing here stores how far the player is. A row knows its room object
 * only by name; the room and the close-up are looked up from that name in the room tables. For the
 * text, a key and a level pick an entry of the string table, into which HintText puts the code and
 * the next tap.
 */
#include "hints/hint_table.h"

#include "app/progress.h"
#include "app/strings.h"
#include "rooms/left_room.h"
#include "rooms/main_room.h"
#include "rooms/right_room.h"

#include <puzzle_data.h>
#include <string_table.h>

#include <array>

namespace game {
namespace {

// Two rows may share a variable, and then the lower threshold must stand first. With the rows
// before them done, Index_Pattern at 0 makes the lid row current; at 1 that row is passed and the
// stone row, which needs 2, comes next.
const HintStep kSteps[] = {
    {.progress = &Index_3shape, .reached = 1, .object = "shapeDesignObject", .key = "shapes"},
    {.progress = &Index_6853, .reached = 1, .object = "digitObject", .key = "digits"},
    {.progress = &Index_SkyBall, .reached = 1, .object = "blueBallObject", .key = "sky_ball"},
    {.progress = &Index_Dismis, .reached = 1, .object = "blueObjectsObject", .key = "moon_board"},
    {.progress = &Index_YellowBall, .reached = 1, .object = "ballObject", .key = "yellow_ball"},
    {.progress = &Index_GreenBall, .reached = 1, .object = "greenBallObject", .key = "green_ball"},
    {.progress = &Index_BlueBall, .reached = 1, .object = "violetBallObject", .key = "blue_ball"},
    {.progress = &Index_3Color, .reached = 1, .object = "threeColourObject", .key = "colours"},
    {.progress = &Index_Drark_PinkBall, .reached = 1, .object = "boardBoxObject", .key = "panel"},
    {.progress = &Index_ShatkonRedYellow, .reached = 1, .object = "clue3Object", .key = "hexagram"},
    {.progress = &Index_whiteRedBall,
     .reached = 1,
     .object = "clue33Object",
     .code = puzzle_data::kShapeCode,
     .words = CodeWords::Shapes,
     .key = "shape_lock"},
    {.progress = &Index_PinkBall, .reached = 1, .object = "circleObject", .key = "rings"},
    {.progress = &Index_NiloBall,
     .reached = 1,
     .object = "rClue34Object",
     .code = puzzle_data::kDigitClueCode,
     .words = CodeWords::Digits,
     .key = "digit_lock"},
    {.progress = &Index_NavrangSqr,
     .reached = 1,
     .object = "showCaseObject",
     .code = puzzle_data::kColourCode,
     .words = CodeWords::Colours,
     .key = "showcase"},
    {.progress = &Index_Pattern, .reached = 1, .object = "clue32Object", .key = "lid"},
    {.progress = &Index_Pattern, .reached = 2, .object = "pictureObject", .key = "stone"},
    {.progress = &Index_RedBall, .reached = 1, .object = "pictureObject", .key = "tiles"},
    {.progress = &Index_Hammer, .reached = 1, .object = "boxObject", .key = "ball_box"},
    {.progress = &Index_6874, .reached = 1, .object = "mirrorObject", .key = "mirror"},
    {.progress = &Index_BlueKey,
     .reached = 1,
     .object = "numberObject",
     .code = puzzle_data::kMirrorCode,
     .words = CodeWords::Digits,
     .key = "mirror_lock"},
    {.progress = &Index_65, .reached = 1, .object = "meterObject", .key = "meter"},
    {.progress = &Index_YellowKey,
     .reached = 1,
     .object = "clueObjectsObject",
     .code = puzzle_data::kMeterCode,
     .words = CodeWords::Digits,
     .key = "meter_lock"},
    {.progress = &Index_Replay, .reached = 1, .object = "doorSpotObject", .key = "door"},
};

// What the dial pictures show, as the pack draws them (picture number n at n - 1).
constexpr std::size_t kShapeCount = 5, kColourCount = 4;

// Digits are parted by spaces, so 4 and 2 give "4 2"; shapes and colours are looked up in the
// string table and parted by commas. A row without a code gives an empty string.
std::string CodeInWords(const HintStep& step) {
    std::string out;
    for (std::size_t i = 0; i < step.code.size(); ++i) {
        const auto n = static_cast<std::size_t>(step.code[i]);
        const bool digits = step.words == CodeWords::Digits;
        if (i > 0) out += digits ? " " : ", ";
        if (digits)
            out += std::to_string(n);
        else if (step.words == CodeWords::Shapes && n >= 1 && n <= kShapeCount)
            out += Tr("code.shape" + std::to_string(n));
        else if (step.words == CodeWords::Colours && n >= 1 && n <= kColourCount)
            out += Tr("code.colour" + std::to_string(n));
    }
    return out;
}

} // namespace

std::span<const HintStep> HintSteps() { return kSteps; }

std::span<const RoomSettings* const> HintRooms() {
    // Built at the first call, so the Settings() calls do not run during static initialisation;
    // being static, the array also outlives the span returned.
    static const RoomSettings* const rooms[] = {&LeftRoom::Settings(), &Main_Room::Settings(), &Right_Room::Settings()};
    return rooms;
}

const RoomSettings* HintStep::room() const {
    // The string_view compares characters, where comparing C strings directly would compare
    // addresses. The first room holding the name wins.
    for (const RoomSettings* room : HintRooms())
        for (const RoomObject& o : room->objects)
            if (std::string_view(o.member) == object) return room;
    return nullptr;
}

int HintStep::closeup() const {
    if (const RoomSettings* in = room())
        for (const RoomObject& o : in->objects)
            if (std::string_view(o.member) == object) return o.closeup;
    // Reached when no room table holds the object's name.
    return 0;
}

const HintStep* CurrentHintStep() {
    // Less-than, so a variable that has gone past its threshold still counts as done.
    for (const HintStep& step : kSteps)
        if (*step.progress < step.reached) return &step;
    return nullptr;
}

std::string HintStep::text(int level) const {
    // Levels outside 1 to 3 fall to the nearer end: 0 reads the nudge, 4 the step.
    return Tr("hint." + std::string(key) + (level <= 1 ? ".nudge" : level == 2 ? ".pointer" : ".step"));
}

std::string HintText(const HintStep& step, int level, std::string_view next) {
    std::string text = step.text(level);
    // A board's next tap is known only while that board is open; elsewhere the step is to get there,
    // which the nudge and the pointer say (and the ring shows).
    if (next.empty() && text.find("{next}") != std::string::npos) text = step.text(1) + " " + step.text(2);
    // Filled after the choice above, so a code mark in the replacing texts is filled too.
    text = quorvane::strings::Fill(std::move(text), "code", CodeInWords(step));
    return quorvane::strings::Fill(std::move(text), "next", next);
}

} // namespace game
