// The close-ups, one row each, and the settings of the puzzle kinds that several close-ups share
// (the clues and the locks). The rows keep the order of their numbers.
#include "closeup/closeup_table.h"

#include "app/sounds.h"
#include "closeup/ball_board.h"
#include "closeup/clue.h"
#include "closeup/design_point.h"
#include "closeup/dial_lock.h"
#include "closeup/digit_lock.h"
#include "closeup/exit_door.h"
#include "closeup/lid.h"
#include "closeup/meter.h"
#include "closeup/mirror.h"
#include "closeup/moon_board.h"
#include "closeup/panel.h"
#include "closeup/pick_up.h"
#include "closeup/ring_cut.h"
#include "closeup/tile_picture.h"

#include <puzzle_data.h>

#include <algorithm>
#include <vector>

namespace game {
namespace {

// The clues' pictures, framed as their rooms show them, in one centred mapping so that the
// designs stay in their frame and the slate on its table.
constexpr SpriteRow kThreeShapes[] = {
    {.file = "Clue_Frame_Shapes-ipad.png", .at = Design(puzzle_data::kShapesFrameCentre), .map = Mapping::Centred},
    {.file = "Shape_Design_1_2-ipad.png", .at = {290, 384}, .map = Mapping::Centred},
    {.file = "Shape_Design_1_3-ipad.png", .at = {512, 384}, .map = Mapping::Centred},
    {.file = "Shape_Design_1_4-ipad.png", .at = {734, 384}, .map = Mapping::Centred},
};
// A Clue keeps a span over its rows, not a copy, so the rows must live as long as the close-up
// does; at namespace scope they last for the whole run. A single picture is still an array,
// because the clue takes a span.
constexpr SpriteRow kThreeColours[] = {
    {.file = "Three_Colour_1_2-ipad.png", .at = {502, 368}, .map = Mapping::Centred}};
// Clue::Build places the rows from first to last, and that is the drawing order: the table has to
// come before the digits or it would cover them.
constexpr SpriteRow kDigits[] = {
    {.file = "Clue_Table_Digits-ipad.png", .at = Design(puzzle_data::kSlateTablePlace), .map = Mapping::Centred},
    {.file = "Digit_1_2-ipad.png", .at = {512, 384}, .map = Mapping::Centred},
};

// The lock pictures and their parts share one centred mapping, so that every part stays on the
// seat drawn for it. The first dial starts on the first picture of its cycle, the others blank.
const DialLockSettings kShapeLock = {
    .panel = {.file = "Clue_3_3_4-ipad.png", .at = Design(puzzle_data::kPatternLockCentre), .map = Mapping::Centred},
    .window = {.file = "Clue_3_3_7-ipad.png", .at = Design(puzzle_data::kPatternLockCentre), .map = Mapping::Centred},
    .dials = {{
        {.file = "Black_Patten_1_1-ipad.png", .at = Design(puzzle_data::kPatternDialSeats[0]), .map = Mapping::Centred},
        {.file = "Black_Patten_1_6-ipad.png", .at = Design(puzzle_data::kPatternDialSeats[1]), .map = Mapping::Centred},
        {.file = "Black_Patten_1_6-ipad.png", .at = Design(puzzle_data::kPatternDialSeats[2]), .map = Mapping::Centred},
    }},
    .dialPicture = "Black_Patten_1_",
    .last = 5,
    .wrapTo = 1,
    .clueSeen = &Index_3shape,
    .answer = puzzle_data::kShapeCode,
    .praise = kSoundSuperb,
    .openWindow = "Clue_3_3_5-ipad.png",
};

// All three dials start on picture 1, which lies outside the range from wrapTo to last, 2 to 4;
// the shape lock differs, as its range starts at 1. The window row is hidden at the start and no
// openWindow is named. Index_3Color is the variable that closing close-up 8 sets to 1, so that row
// and this lock must go on naming the same one.
const DialLockSettings kColourLock = {
    .panel = {.file = "Ani_ShowCase_1_2-ipad.png", .at = Design(puzzle_data::kShowcaseCentre), .map = Mapping::Centred},
    .window = {.file = "Ani_ShowCase_1_4-ipad.png",
               .at = Design(puzzle_data::kShowcaseCentre),
               .map = Mapping::Centred,
               .visible = false},
    .dials = {{
        {.file = "Colour_1_1-ipad.png", .at = Design(puzzle_data::kShowcaseTileSeats[0]), .map = Mapping::Centred},
        {.file = "Colour_1_1-ipad.png", .at = Design(puzzle_data::kShowcaseTileSeats[1]), .map = Mapping::Centred},
        {.file = "Colour_1_1-ipad.png", .at = Design(puzzle_data::kShowcaseTileSeats[2]), .map = Mapping::Centred},
    }},
    .dialPicture = "Colour_1_",
    .last = 4,
    .wrapTo = 2,
    .clueSeen = &Index_3Color,
    .answer = puzzle_data::kColourCode,
    .praise = kSoundExcellent,
};

// A digit lock's body is a picture of its own; it, its wheels and what opens share one centred
// mapping, so that the wheels stay on their windows whatever the window's shape.
constexpr SpriteRow Centred(const char* file, puzzle_data::Point at, double scale = 1) {
    // The one factor goes to both axes, so a scaled part keeps its proportions. It changes the
    // size alone: the seat stays at the point the puzzle data gives.
    return {.file = file, .at = Design(at), .map = Mapping::Centred, .sx = scale, .sy = scale};
}
// Makes one row for each seat, all with the same starting picture. N is deduced from the seat
// array, so the number of wheels follows the puzzle data and is not repeated here. Being
// constexpr, it lets the wheel rows below be worked out at compile time.
template <std::size_t N>
constexpr std::array<SpriteRow, N> Wheels(const char* file, const std::array<puzzle_data::Point, N>& seats,
                                          double scale = 1) {
    // A constexpr function may leave a local without an initialiser since C++20; the loop then
    // assigns each of the N elements before the array is returned.
    std::array<SpriteRow, N> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = Centred(file, seats[i], scale);
    return rows;
}

// The wheels are drawn at 0.65 of their picture's size, but their seats are not scaled: moving a
// wheel means changing the puzzle data, resizing it means changing this factor.
constexpr auto kDrawerWheels = Wheels("Room_3_Number_0_10-ipad.png", puzzle_data::kDrawerLockWheels, 0.65);
// The cover's starting look goes with the way the lock opens: here a width of 0 with Slide, in the
// two locks below an opacity of 0 with Fade. Change both together, or the cover may be in sight
// before the lock is solved. Index_6853 is set by closing close-up 12.
const DigitLockSettings kDrawerLock = {
    .body = Centred("Lock_3_4_1-ipad.png", puzzle_data::kDrawerLockCentre),
    .cover = {.file = "R_Clue_3_4_4-ipad.png",
              .at = Design(puzzle_data::kDrawerCentre),
              .map = Mapping::Centred,
              .sx = 0},
    .wheels = kDrawerWheels,
    .wheelPicture = "Room_3_Number_0_",
    .clueSeen = &Index_6853,
    .answer = puzzle_data::kDigitClueCode,
    .praise = kSoundFantastic,
    .opening = DigitLockOpening::Slide,
};

constexpr auto kKeyBoxWheels = Wheels("Clue_2_6_Number_0_10-ipad.png", puzzle_data::kStairLockWheels);
// No row of the table has Index_6874 as its clueSeen, so closing a close-up does not set it by way
// of its row, unlike the variables of the shape, colour and drawer locks.
const DigitLockSettings kKeyBoxLock = {
    .body = Centred("Lock_2_6-ipad.png", puzzle_data::kStairLockCentre),
    .cover = {.file = "Box_Shape_1_1-ipad.png",
              .at = Design(puzzle_data::kStairLockBoxCentre),
              .map = Mapping::Centred,
              .opacity = 0},
    .wheels = kKeyBoxWheels,
    .wheelPicture = "Clue_2_6_Number_0_",
    .clueSeen = &Index_6874,
    .answer = puzzle_data::kMirrorCode,
    .praise = kSoundSuperb,
    .opening = DigitLockOpening::Fade,
};

constexpr auto kTwoDigitWheels = Wheels("Number_0_10-ipad.png", puzzle_data::kTwoDigitLockWheels);
// Body and cover share one centre, so the cover lies right over the body; the other two digit
// locks give each its own point. As with the key box, no row has this lock's Index_65 as its
// clueSeen.
const DigitLockSettings kTwoDigitLock = {
    .body = Centred("Lock_2_5-ipad.png", puzzle_data::kTwoDigitBoxCentre),
    .cover = {.file = "Clue_Objects_1_4-ipad.png",
              .at = Design(puzzle_data::kTwoDigitBoxCentre),
              .map = Mapping::Centred,
              .opacity = 0},
    .wheels = kTwoDigitWheels,
    .wheelPicture = "Number_0_",
    .clueSeen = &Index_65,
    .answer = puzzle_data::kMeterCode,
    .praise = kSoundExcellent,
    .opening = DigitLockOpening::Fade,
};

// What each pick-up lies on: the piece of its room, centred like the pick-up at the middle of the
// view, so that it holds the pick-up at every window shape.
constexpr SpriteRow kDoorShelf = Centred("Place_Shelf_Door-ipad.png", puzzle_data::kDoorShelfPlace);
constexpr SpriteRow kMiddleRug = Centred("Place_Rug_Middle-ipad.png", puzzle_data::kMiddleRugPlace);
constexpr SpriteRow kMiddleTable = Centred("Place_Table_Middle-ipad.png", puzzle_data::kMiddleTablePlace);
constexpr SpriteRow kRightTable = Centred("Place_Table_Right-ipad.png", puzzle_data::kRightTablePlace);
constexpr SpriteRow kLeftShelf = Centred("Place_Shelf_Left-ipad.png", puzzle_data::kLeftShelfPlace);

// A pick-up's prize: it lies shown, can be taken while not found, and is marked held by the take.
Prize PickUpPrize(Item item, engine::Vec2 at, MarksHeld marksHeld, float jumpHeight) {
    // With no condition given, TouchCollect tests the item's own variable, here against kNotFound.
    // As oncePerVisit is false, ObjectMove neither blocks the take nor is set by it, so the only
    // guard against a second take is that the first one changes the variable. Callers must
    // therefore pass BeforeTheJump or AfterTheJump; with No, the variable would stay kNotFound and
    // another tap would take the item again.
    return {.item = item,
            .at = at,
            .conditionValue = ItemState::kNotFound,
            .oncePerVisit = false,
            .marksHeld = marksHeld,
            .jumpHeight = jumpHeight};
}

// Adds the game's own rows, numbered 1 to 22 without a gap. Lookups compare the number and do not
// use it as an index, but CloseUps() promises the rows in this order, so a new row belongs at its
// number's place.
std::vector<CloseUpDefinition> BuildCloseUps() {
    using enum MarksHeld;
    std::vector<CloseUpDefinition> rows;
    // Rows 1 to 6 keep a tap on the bar's handle from the puzzle; from row 7 on the default lets
    // it through.
    rows.push_back({.number = 1,
                    .background = "BG_Clue_1_1-ipad.jpg",
                    .barTapReachesPuzzle = false,
                    .prize = PickUpPrize(Item::YellowBall, Design(puzzle_data::kPickUpSeat), BeforeTheJump, 50),
                    .puzzle = Runs<PickUp>(kDoorShelf)});
    rows.push_back({.number = 2,
                    .background = "BG_Clue_2_1-ipad.jpg",
                    .barTapReachesPuzzle = false,
                    .prize = PickUpPrize(Item::GreenBall, Design(puzzle_data::kPickUpSeat), BeforeTheJump, 50),
                    .puzzle = Runs<PickUp>(kMiddleRug)});
    rows.push_back({.number = 3,
                    .background = "BG_Clue_4_1-ipad.jpg",
                    .barTapReachesPuzzle = false,
                    .prize = PickUpPrize(Item::BlueBall, Design(puzzle_data::kPickUpSeat), BeforeTheJump, 50),
                    .puzzle = Runs<PickUp>(kMiddleTable)});
    // Gives no prize, so addMenuItem stops after the close button. Closing it sets Index_3shape,
    // the variable the lock of close-up 5 names.
    rows.push_back({.number = 4,
                    .background = "BG_L_Room_1_1-ipad.jpg",
                    .barTapReachesPuzzle = false,
                    .clueSeen = &Index_3shape,
                    .puzzle = Runs<Clue>(kThreeShapes)});
    // The prize keeps the default condition: the ball's own variable must be kHeld before a tap
    // takes it, so solving the lock marks it and the take does not. That test matters even while
    // the ball is invisible, because TouchCollect looks only at the sprite's box and not at
    // whether it can be seen.
    rows.push_back({.number = 5,
                    .background = "BG_Room_3_3-ipad.jpg",
                    .barTapReachesPuzzle = false,
                    .prize = Prize{.item = Item::WhiteRedBall,
                                   .at = Design(puzzle_data::kPatternBallSeat),
                                   .uniform = true,
                                   .scale = 0.7,
                                   .start = PrizeStart::Invisible},
                    .puzzle = Runs<DialLock>(kShapeLock)});
    // AfterTheJump means after the jump has been started, not after the landing: OnHome sets the
    // variable as its last step, while the flight is still to run. Both settings thus take effect
    // within the same call.
    rows.push_back({.number = 6,
                    .background = "BG_Room_3_1-ipad.jpg",
                    .barTapReachesPuzzle = false,
                    .prize = PickUpPrize(Item::Hexagram, Design(puzzle_data::kPickUpSeat), AfterTheJump, 50),
                    .puzzle = Runs<PickUp>(kRightTable)});
    // A scale of 0 gives the prize sprite no size until the puzzle grows it, so there is nothing
    // to see or hit before then.
    rows.push_back({.number = 7,
                    .background = "BG_Room_3_6_1-ipad.jpg",
                    .prize = Prize{.item = Item::PinkBall, .at = {496, 340}, .uniform = true, .scale = 0},
                    .puzzle = Runs<RingCut>()});
    rows.push_back({.number = 8,
                    .background = "BG_Clue_3_1-ipad.jpg",
                    .clueSeen = &Index_3Color,
                    .puzzle = Runs<Clue>(kThreeColours)});
    // The jump height is multiplied by scaleMin: at a scaleMin of 0.5, 95 gives a jump of 47.5.
    rows.push_back({.number = 9,
                    .background = "BG_L_Room_2_4-ipad.jpg",
                    .prize = Prize{.item = Item::NineColourSquare,
                                   .at = Design(puzzle_data::kShowcaseItemSeat),
                                   .uniform = true,
                                   .scale = 0.85,
                                   .start = PrizeStart::Invisible,
                                   .jumpHeight = 95},
                    .puzzle = Runs<DialLock>(kColourLock)});
    rows.push_back({.number = 10,
                    .background = "BG_L_Room_2_3-ipad.jpg",
                    .prize = PickUpPrize(Item::SkyBall, Design(puzzle_data::kPickUpSeat), AfterTheJump, 60),
                    .puzzle = Runs<PickUp>(kLeftShelf)});
    rows.push_back(
        {.number = 11,
         .background = "BG_Room_Clue_2_7-ipad.jpg",
         .prize = Prize{.item = Item::Screwdriver, .at = {512, 305}, .uniform = true, .scale = 0, .jumpHeight = 60},
         .puzzle = Runs<MoonBoard>()});
    rows.push_back({.number = 12,
                    .background = "BG_L_Room_2_3_1-ipad.jpg",
                    .clueSeen = &Index_6853,
                    .puzzle = Runs<Clue>(kDigits)});
    rows.push_back({.number = 13,
                    .background = "BG_Room_3_4_1-ipad.jpg",
                    .prize = Prize{.item = Item::NiloBall,
                                   .at = Design(puzzle_data::kDrawerBallSeat),
                                   .uniform = true,
                                   .scale = 0,
                                   .jumpHeight = 60},
                    .puzzle = Runs<DigitLock>(kDrawerLock)});
    // Transparent sets only the opacity to 0; the stone has its full size from the start, and a
    // tap on its place is refused until its variable is kHeld.
    rows.push_back({.number = 14,
                    .background = "BG_Room_3_2-ipad.jpg",
                    .prize = Prize{.item = Item::Stone,
                                   .at = {510, 250},
                                   .uniform = true,
                                   .start = PrizeStart::Transparent,
                                   .jumpHeight = 60},
                    .puzzle = Runs<Lid>()});
    // The red ball is taken once the picture is solved, and the take marks it held.
    rows.push_back({.number = 15,
                    .background = "BG_Room_3_7_1-ipad.jpg",
                    .prize = Prize{.item = Item::RedBall,
                                   .at = Design(puzzle_data::kPictureBoxBallSeat),
                                   .uniform = true,
                                   .start = PrizeStart::Transparent,
                                   .condition = &Index_Pattern,
                                   .conditionValue = StoneState::kPictureSolved,
                                   .marksHeld = AfterTheJump,
                                   .jumpHeight = 60},
                    .puzzle = Runs<TilePicture>()});
    rows.push_back({.number = 16,
                    .background = "BG_Clue_6_1-ipad.jpg",
                    .prize = Prize{.item = Item::DarkPinkBall,
                                   .at = Design(puzzle_data::kPanelBallSeat),
                                   .uniform = true,
                                   .scale = 0,
                                   .jumpHeight = 60},
                    .puzzle = Runs<Panel>()});
    // Guarded like the other puzzles: the hammer's variable stays 1 after the take, so without
    // the guard a second tap on it (now in the bar) would take it again.
    rows.push_back({.number = 17,
                    .background = "BG_Clue_7_1-ipad.jpg",
                    .prize = Prize{.item = Item::Hammer,
                                   .at = Design(puzzle_data::kBallBoardCentre),
                                   .uniform = true,
                                   .start = PrizeStart::Transparent},
                    .puzzle = Runs<BallBoard>()});
    // Rows 18, 20 and 22 have neither a prize nor a clueSeen, so they give the frame just a
    // backdrop and a puzzle to run.
    rows.push_back({.number = 18, .background = "BG_Room_3_4_11-ipad.jpg", .puzzle = Runs<Mirror>()});
    rows.push_back(
        {.number = 19,
         .background = "BG_L_Room_2_6-ipad.jpg",
         .prize =
             Prize{.item = Item::BlueKey, .at = Design(puzzle_data::kStairLockKeySeat), .uniform = true, .scale = 0},
         .puzzle = Runs<DigitLock>(kKeyBoxLock)});
    rows.push_back({.number = 20, .background = "BG_Clue_5_1-ipad.jpg", .puzzle = Runs<Meter>()});
    rows.push_back(
        {.number = 21,
         .background = "BG_L_Room_2_5-ipad.jpg",
         .prize =
             Prize{.item = Item::YellowKey, .at = Design(puzzle_data::kTwoDigitKeySeat), .uniform = true, .scale = 0},
         .puzzle = Runs<DigitLock>(kTwoDigitLock)});
    rows.push_back({.number = 22, .background = "BG_Exit_1_1-ipad.jpg", .puzzle = Runs<ExitDoor>()});
    return rows;
}

// Built on the first call and shared by all later ones. It is not const, so that ExtraCloseUp can
// add and remove rows; callers outside get const views of it.
std::vector<CloseUpDefinition>& Table() {
    static std::vector<CloseUpDefinition> table = [] {
        std::vector<CloseUpDefinition> rows = BuildCloseUps();
        // Room for extra rows without moving the game's own, which open close-ups point to.
        rows.reserve(rows.size() + 8);
        // Returned by name, the vector is moved or built in place and so keeps its reserved
        // capacity; a copy would not have to.
        return rows;
    }();
    return table;
}

} // namespace

// At most eight extra rows may live at once: beyond that the vector may grow and move every row,
// leaving pointers from FindCloseUp dangling. The number should be a new one, as a lookup stops at
// the first match: an extra row numbered 17 would never be found behind the game's own.
ExtraCloseUp::ExtraCloseUp(CloseUpDefinition row) { Table().push_back(std::move(row)); }

// Removes the last row, whichever that is, so extra rows must go in the reverse order of their
// making, as locals of one scope do. If A is made before B and A goes first, B's row is the one
// removed.
ExtraCloseUp::~ExtraCloseUp() { Table().pop_back(); }

// A view of the live table with its length fixed at the call: take a new one after an extra row
// comes or goes.
std::span<const CloseUpDefinition> CloseUps() { return Table(); }

// Looks at each row instead of taking the last, since an extra row may have a lower number: after
// an extra row numbered 0 the answer is still 22.
int HighestCloseUpNumber() {
    int highest = 0;
    for (const CloseUpDefinition& row : Table())
        highest = std::max(highest, row.number);
    return highest;
}

// The pointer leads into the table itself, so it is good only while that row stays there; for an
// extra row, that ends with its ExtraCloseUp.
const CloseUpDefinition* FindCloseUp(int number) {
    for (const CloseUpDefinition& row : Table())
        if (row.number == number) return &row;
    return nullptr;
}

} // namespace game
