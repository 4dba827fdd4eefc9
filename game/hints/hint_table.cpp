#include "hints/hint_table.h"

#include "app/progress.h"
#include "rooms/left_room.h"
#include "rooms/main_room.h"
#include "rooms/right_room.h"

#include <puzzle_data.h>

#include <array>

namespace game {
namespace {

const HintStep kSteps[] = {
    {.progress = &Index_3shape,
     .reached = 1,
     .object = "shapeDesignObject",
     .nudge = "A framed picture in the first room shows shapes worth remembering.",
     .pointer = "Look closely at the framed shapes on the wall of the first room.",
     .step = "Open the framed shapes in the first room, note the three shapes and close the view."},
    {.progress = &Index_6853,
     .reached = 1,
     .object = "digitObject",
     .nudge = "Digits worth noting lie on a table in the first room.",
     .pointer = "Look at the small board with digits on the first room's table.",
     .step = "Open the digit board in the first room, note its four digits and close the view."},
    {.progress = &Index_SkyBall,
     .reached = 1,
     .object = "blueBallObject",
     .nudge = "A ball sits up on a shelf in the first room.",
     .pointer = "The ball on the shelf at the top right of the first room can be taken.",
     .step = "Open the shelf's ball in the first room and tap it to take the sky ball."},
    {.progress = &Index_Dismis,
     .reached = 1,
     .object = "blueObjectsObject",
     .nudge = "The blue board in the first room hides a tool. A tapped moon always goes where the "
              "yellow arrow beside its hole points.",
     .pointer = "Bring each moon to the hole with its number. A hole's yellow arrow turns to its next "
                "path every time a moon leaves it, and on a tap while all its paths are taken (a hollow "
                "arrow). The round button resets the board.",
     .step = "On the moon board, tap {next}."},
    {.progress = &Index_YellowBall,
     .reached = 1,
     .object = "ballObject",
     .nudge = "A ball sits high up in the middle room, above the door.",
     .pointer = "Look at the top left of the middle room.",
     .step = "Open the ball at the top left of the middle room and tap it to take the yellow ball."},
    {.progress = &Index_GreenBall,
     .reached = 1,
     .object = "greenBallObject",
     .nudge = "Something round lies on the floor of the middle room.",
     .pointer = "Look at the floor on the right of the middle room.",
     .step = "Open the green ball on the floor of the middle room and tap it to take it."},
    {.progress = &Index_BlueBall,
     .reached = 1,
     .object = "violetBallObject",
     .nudge = "A ball rests on the small table in the middle room.",
     .pointer = "Look at the middle of the middle room.",
     .step = "Open the ball in the middle of the middle room and tap it to take the blue ball."},
    {.progress = &Index_3Color,
     .reached = 1,
     .object = "threeColourObject",
     .nudge = "A framed picture in the middle room hides a colour code.",
     .pointer = "Look at the three coloured patches on the middle room's wall.",
     .step = "Open the three colours in the middle room, note their order and close the view."},
    {.progress = &Index_Drark_PinkBall,
     .reached = 1,
     .object = "boardBoxObject",
     .nudge = "A panel in the middle room is held by screws.",
     .pointer = "Use the screwdriver from the moon board on the screwed panel in the middle room.",
     .step = "Open the screwed panel in the middle room and tap the screwdriver in the bar."},
    {.progress = &Index_ShatkonRedYellow,
     .reached = 1,
     .object = "clue3Object",
     .nudge = "Something star-shaped lies in the last room.",
     .pointer = "Look at the table in the middle of the last room.",
     .step = "Open the star on the last room's table and tap it to take the hexagram."},
    {.progress = &Index_whiteRedBall,
     .reached = 1,
     .object = "clue33Object",
     .code = puzzle_data::kShapeCode,
     .words = CodeWords::Shapes,
     .nudge = "The shape lock in the last room wants the shapes from the first room's wall.",
     .pointer = "Open the box with three shape dials at the bottom left of the last room.",
     .step = "Turn the dials to {code}, left to right: tap a dial to change its shape."},
    {.progress = &Index_PinkBall,
     .reached = 1,
     .object = "circleObject",
     .nudge = "The round puzzle in the last room comes apart piece by piece.",
     .pointer = "Open the rings at the top right of the last room and cut every piece.",
     .step = "Tap each ring's piece until every one is cut; the highlighted one is next."},
    {.progress = &Index_NiloBall,
     .reached = 1,
     .object = "rClue34Object",
     .code = puzzle_data::kDigitClueCode,
     .words = CodeWords::Digits,
     .nudge = "A four-digit lock in the last room takes the digits from the first room.",
     .pointer = "Open the box with four wheels at the bottom left of the last room.",
     .step = "Set the wheels to {code}: tap a wheel to turn it."},
    {.progress = &Index_NavrangSqr,
     .reached = 1,
     .object = "showCaseObject",
     .code = puzzle_data::kColourCode,
     .words = CodeWords::Colours,
     .nudge = "The showcase in the first room has a colour lock.",
     .pointer = "Set the showcase's colours to the three colours of the middle room.",
     .step = "Turn the showcase's tiles to {code}, left to right: tap a tile to change it."},
    {.progress = &Index_Pattern,
     .reached = 1,
     .object = "clue32Object",
     .nudge = "A lid in the last room has three hollows for things you carry.",
     .pointer = "Drag the white-red ball, the hexagram and the nine-colour square onto the lid.",
     .step = "Open the lid in the last room and drag the highlighted piece from the bar onto its hollow."},
    {.progress = &Index_Pattern,
     .reached = 2,
     .object = "pictureObject",
     .nudge = "The stone from the lid belongs to the picture box in the last room.",
     .pointer = "Open the picture box on the last room's right wall and use the stone there.",
     .step = "In the picture box, tap the stone in the bar."},
    {.progress = &Index_RedBall,
     .reached = 1,
     .object = "pictureObject",
     .nudge = "The poster shows what the tiles of the picture box must show.",
     .pointer = "Tap the poster to see it large, then turn each tile to the picture in the same place.",
     .step = "Tap the highlighted tile until it shows the poster's picture for that place."},
    {.progress = &Index_Hammer,
     .reached = 1,
     .object = "boxObject",
     .nudge = "The box in the middle room has a socket for every ball you found.",
     .pointer = "Place all eight balls in the box, then roll them into the order its lid shows.",
     .step = "In the ball box, tap {next}."},
    {.progress = &Index_6874,
     .reached = 1,
     .object = "mirrorObject",
     .nudge = "Something is hidden behind the mirror in the last room.",
     .pointer = "Use the hammer on the mirror in the last room.",
     .step = "Open the mirror in the last room and tap the hammer in the bar."},
    {.progress = &Index_BlueKey,
     .reached = 1,
     .object = "numberObject",
     .code = puzzle_data::kMirrorCode,
     .words = CodeWords::Digits,
     .nudge = "The four digits behind the mirror open a lock in the first room.",
     .pointer = "Open the four-wheel lock in the middle of the first room.",
     .step = "Set the wheels to {code}: tap a wheel to turn it."},
    {.progress = &Index_65,
     .reached = 1,
     .object = "meterObject",
     .nudge = "The blue key fits the meter in the middle room.",
     .pointer = "Use the blue key on the meter at the bottom of the middle room and read it.",
     .step = "Open the meter in the middle room and tap the blue key in the bar."},
    {.progress = &Index_YellowKey,
     .reached = 1,
     .object = "clueObjectsObject",
     .code = puzzle_data::kMeterCode,
     .words = CodeWords::Digits,
     .nudge = "The meter's two-digit reading opens a lock in the first room.",
     .pointer = "Open the two-wheel lock at the top of the first room.",
     .step = "Set the wheels to {code}: tap a wheel to turn it."},
    {.progress = &Index_Replay,
     .reached = 1,
     .object = "doorSpotObject",
     .nudge = "You have the key to the way out.",
     .pointer = "The exit door is on the left of the middle room.",
     .step = "Open the door on the left of the middle room and tap it to turn the yellow key."},
};

// What the dial pictures show, as the pack draws them (picture number n at n - 1).
constexpr std::array<const char*, 5> kShapeNames = {"circle", "triangle", "square", "star", "diamond"};
constexpr std::array<const char*, 4> kColourNames = {"grey", "red", "yellow", "blue"};

std::string CodeInWords(const HintStep& step) {
    std::string out;
    for (std::size_t i = 0; i < step.code.size(); ++i) {
        const auto n = static_cast<std::size_t>(step.code[i]);
        const bool digits = step.words == CodeWords::Digits;
        if (i > 0) out += digits ? " " : ", ";
        if (digits)
            out += std::to_string(n);
        else if (step.words == CodeWords::Shapes && n >= 1 && n <= kShapeNames.size())
            out += kShapeNames[n - 1];
        else if (step.words == CodeWords::Colours && n >= 1 && n <= kColourNames.size())
            out += kColourNames[n - 1];
    }
    return out;
}

void Replace(std::string& text, std::string_view placeholder, std::string_view with) {
    if (auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), with);
}

} // namespace

std::span<const HintStep> HintSteps() { return kSteps; }

std::span<const RoomSettings* const> HintRooms() {
    static const RoomSettings* const rooms[] = {&LeftRoom::Settings(), &Main_Room::Settings(), &Right_Room::Settings()};
    return rooms;
}

const RoomSettings* HintStep::room() const {
    for (const RoomSettings* room : HintRooms())
        for (const RoomObject& o : room->objects)
            if (std::string_view(o.member) == object) return room;
    return nullptr;
}

int HintStep::closeup() const {
    if (const RoomSettings* in = room())
        for (const RoomObject& o : in->objects)
            if (std::string_view(o.member) == object) return o.closeup;
    return 0;
}

const HintStep* CurrentHintStep() {
    for (const HintStep& step : kSteps)
        if (*step.progress < step.reached) return &step;
    return nullptr;
}

std::string HintText(const HintStep& step, int level, std::string_view next) {
    std::string text = level <= 1 ? step.nudge : level == 2 ? step.pointer : step.step;
    // A board's next tap is known only while that board is open; elsewhere the step is to get there,
    // which the nudge and the pointer say (and the ring shows).
    if (next.empty() && text.find("{next}") != std::string::npos) text = std::string(step.nudge) + " " + step.pointer;
    Replace(text, "{code}", CodeInWords(step));
    Replace(text, "{next}", next);
    return text;
}

} // namespace game
