// The puzzles' geometry and answers, shared by the game and the art generator. A clue picture and
// the lock it opens read the same value from here, so changing an answer changes both at once.
//
// Points are design points in the 1024 by 768 space (origin bottom-left, y up). Only the standard
// library is used: the generator has no engine.
#pragma once

#include <array>

namespace puzzle_data {

struct Point {
    float x, y;
};

// ---- The moon board: eleven holes joined by fixed paths, and seven moons to bring home.

struct MoonHole {
    Point point;              // mapped uniformly
    std::array<int, 4> paths; // neighbouring holes, in the order tried at counter 0
    int pathCount;
};

// Hole h is element h - 1. Every path is listed at both of its ends.
inline constexpr std::array<MoonHole, 11> kMoonHoles = {{
    {{310, 233}, {2, 3, 4}, 3},
    {{208, 380}, {1}, 1},
    {{309, 379}, {1, 5}, 2},
    {{411, 383}, {1, 5}, 2},
    {{512, 537}, {3, 4, 6}, 3},
    {{512, 385}, {5, 7}, 2},
    {{513, 219}, {6, 8, 10, 11}, 4},
    {{621, 386}, {7, 9}, 2},
    {{670, 514}, {8, 10}, 2},
    {{724, 385}, {7, 9}, 2},
    {{822, 385}, {7}, 1},
}};

struct Moon {
    int picture;   // "Moon_1_<picture>-ipad.png", which also shows this number
    int startHole; // where it stands when the board opens
    Point start;   // a few points off the hole: a moon stands exactly on a hole only after a move
    int goalHole;  // where it must stand to solve the board
};

// In the order the board lists them.
inline constexpr std::array<Moon, 7> kMoons = {{
    {3, 2, {208, 385}, 4},
    {6, 3, {309, 384}, 10},
    {7, 4, {411, 388}, 11},
    {4, 6, {513, 384}, 6},
    {5, 8, {621, 391}, 8},
    {2, 10, {724, 390}, 3},
    {1, 11, {822, 390}, 2},
}};

// The goal hole of the moon showing `picture`, or 0.
constexpr int MoonGoalHole(int picture) {
    for (const Moon& moon : kMoons)
        if (moon.picture == picture) return moon.goalHole;
    return 0;
}

// ---- The ball board: eight sockets round a ring and one in the centre.

inline constexpr int kRingSockets = 8;
inline constexpr int kCentreSocket = 9;

// Where the box and its lid are centred; the board stands high enough that its lowest socket
// stays clear of the bar's handle.
inline constexpr Point kBallBoardCentre{512, 429};

// Where a ball stands in socket k (element k - 1), mapped uniformly; the last is the centre.
inline constexpr std::array<Point, 9> kSocketPoints = {{
    {515, 210},
    {372, 258},
    {294, 426},
    {346, 568},
    {513, 643},
    {653, 592},
    {728, 427},
    {678, 284},
    {513, 424},
}};

// The invisible marker sprite of each socket. Socket 5's marker sits 2 points above where its
// ball stands; the centre socket's ball point is read from its marker when the board opens.
inline constexpr std::array<Point, 9> kSocketMarkerPoints = {{
    {515, 210},
    {372, 258},
    {294, 426},
    {346, 568},
    {513, 645},
    {653, 592},
    {728, 427},
    {678, 284},
    {513, 424},
}};

// The answer: the ball wanted in ring socket k (element k - 1), as its picture number
// ("Colour_Boll_1_<n>-ipad.png"): pink, blue, yellow, green, sky, dark pink, red, nilo.
inline constexpr std::array<int, kRingSockets> kSocketBallPicture = {6, 2, 4, 3, 5, 8, 7, 1};

// The ring socket that wants the ball with picture number `picture`, or 0.
constexpr int AnswerSocketOf(int picture) {
    for (int k = 0; k < kRingSockets; ++k)
        if (kSocketBallPicture[static_cast<std::size_t>(k)] == picture) return k + 1;
    return 0;
}

// ---- The tile picture: a 5 by 5 grid; its answer is also what the poster shows.

inline constexpr int kTileRows = 5, kTileColumns = 5;
inline constexpr int kTilePictures = 5; // "Picture_Box_Patten_1_1" to "_5"

// The picture each tile must show, row by row from the top left (tile tags 1 to 25).
inline constexpr std::array<int, kTileRows* kTileColumns> kTileAnswer = {
    3, 4, 5, 2, 5, //
    4, 3, 4, 5, 2, //
    5, 4, 3, 4, 5, //
    2, 5, 4, 3, 4, //
    5, 2, 5, 4, 3, //
};

// ---- The locks and the clues that give their answers.

// The shape lock: dial pictures left to right ("Black_Patten_1_<n>"); the three-shapes clue.
inline constexpr std::array<int, 3> kShapeCode = {1, 5, 3};
// The colour lock: tile colours left to right ("Colour_1_<n>"); the three-colours clue.
inline constexpr std::array<int, 3> kColourCode = {2, 3, 4};
// The four-digit lock behind the digit clue.
inline constexpr std::array<int, 4> kDigitClueCode = {6, 8, 5, 3};
// The four-digit lock whose code is painted behind the mirror.
inline constexpr std::array<int, 4> kMirrorCode = {6, 8, 7, 4};
// The meter's reading once the blue key has turned, which is the two-digit lock's code.
inline constexpr int kMeterReading = 65;
inline constexpr std::array<int, 2> kMeterCode = {kMeterReading / 10, kMeterReading % 10};

// ---- Seats: where the parts of a close-up sit on the pictures drawn for them.
//
// A picture that carries seats is centred by the game on its `centre` and scaled uniformly, like
// the parts on it; the art draws each seat at its design point relative to that centre. With
// picture and parts under one mapping, every part stays on its seat whatever the window's shape.

// The shape lock: the lock body, three dials and the porthole the white and red ball lies in,
// above the middle dial and clear of all three.
inline constexpr Point kPatternLockCentre{512, 400};
inline constexpr std::array<Point, 3> kPatternDialSeats = {{{412, 440}, {512, 440}, {612, 440}}};
inline constexpr Point kPatternBallSeat{512, 548};

// The colour lock: the showcase, three tile seats stepping up to the right on a plate below the
// glass compartment, and the nine-colour square in the compartment.
inline constexpr Point kShowcaseCentre{525, 400};
inline constexpr std::array<Point, 3> kShowcaseTileSeats = {{{466, 400}, {526, 405}, {586, 410}}};
inline constexpr Point kShowcaseItemSeat{525, 540};

// The lock of the mirror's code: its body, four wheels climbing a stair up and left of the box the
// blue key lies in (no wheel over the box), the lowest clear of the bar's handle.
inline constexpr Point kStairLockCentre{590, 373};
inline constexpr std::array<Point, 4> kStairLockWheels = {{{455, 300}, {515, 362}, {580, 424}, {645, 480}}};
inline constexpr Point kStairLockBoxCentre{680, 260};
inline constexpr Point kStairLockKeySeat{666, 285};

// The meter: its housing with the keyhole under a cover, its dial, and the needle turning about its
// pivot over the dial's scale.
inline constexpr Point kMeterBoxCentre{470, 432};
inline constexpr Point kMeterCoverCentre{276, 355};
inline constexpr Point kMeterKeyhole{265, 350};
inline constexpr Point kMeterDialCentre{515, 510};
inline constexpr Point kMeterNeedlePivot{520, 490};

// The tile picture: the tray with a 5 by 5 grid of seats 100 points apart from the top-left seat,
// and the box under it with the red ball's hollow.
inline constexpr Point kTileTrayCentre{662, 444};
inline constexpr Point kTileTopLeftSeat{462, 644};
inline constexpr float kTileSeatPitch = 100;
inline constexpr Point kPictureBoxCentre{662, 384};
inline constexpr Point kPictureBoxBallSeat{662, 365};

constexpr Point TileSeat(int tile) { // tile 0 to 24, row by row from the top left
    return {kTileTopLeftSeat.x + kTileSeatPitch * static_cast<float>(tile % kTileColumns),
            kTileTopLeftSeat.y - kTileSeatPitch * static_cast<float>(tile / kTileColumns)};
}

// The screwed panel: the box, its lid with four screws, the dark-pink ball in the box, and where the
// lid is set aside, clear of the ball and inside the window.
inline constexpr Point kPanelCentre{512, 384};
inline constexpr std::array<Point, 4> kPanelScrews = {{{304, 403}, {665, 536}, {366, 231}, {722, 357}}};
inline constexpr Point kPanelBallSeat{407, 284};
inline constexpr Point kPanelLidAside{770, 420};

// The mirror and the point the hammer strikes, where the cracks start.
inline constexpr Point kMirrorCentre{535, 384};
inline constexpr Point kMirrorStrike{608, 270};

// Where a code is drawn once its step is done: the mirror's code on the board behind the glass, and
// the meter's reading in the window under its needle. Before the step nothing readable is there.
struct Area {
    Point centre;
    float width, height;
};
inline constexpr Area kMirrorCodeArea{kMirrorCentre, 300, 110};
inline constexpr Area kMeterReadingArea{{520, 400}, 92, 38};

// The exit door in its frame, standing on the background's floor at its foot, and its keyhole,
// where the yellow key goes in.
inline constexpr Point kExitDoorCentre{512, 401};
inline constexpr Point kExitDoorFoot{512, 64};
inline constexpr Point kExitDoorKeyhole{540, 366};

// The ring cut: the puzzle box, and the eleven pieces where each ring of the chain is cut.
inline constexpr Point kRingBoxCentre{512, 384};
inline constexpr std::array<Point, 11> kRingPieces = {{
    {690, 558},
    {716, 413},
    {642, 238},
    {488, 175},
    {350, 234},
    {301, 363},
    {349, 477},
    {448, 518},
    {535, 478.5f},
    {567.5f, 395},
    {529, 315},
}};

// The moon board's panel, which draws the holes and paths around its centre.
inline constexpr Point kMoonBoardCentre{512, 384};
// The board's reset button, in the panel's empty top right corner.
inline constexpr Point kMoonResetPoint{858, 588};

// The lock of the digit clue: its body, four wheels stepping up to the right, and the drawer the
// nilo ball lies in.
inline constexpr Point kDrawerLockCentre{512, 340};
inline constexpr std::array<Point, 4> kDrawerLockWheels = {{{332, 370}, {432, 377}, {532, 384}, {632, 395}}};
inline constexpr Point kDrawerCentre{512, 240};
inline constexpr Point kDrawerBallSeat{509, 240};

// The board of close-up 14 and its lid: the stone's hollow in the board, and on the lid the places
// of the white and red ball, the hexagram and the nine-colour square.
inline constexpr Point kLidCentre{512, 410};
inline constexpr Point kLidStoneSeat{510, 250};
inline constexpr Point kLidBallSeat{483, 535};
inline constexpr Point kLidHexagramSeat{482, 281};
inline constexpr Point kLidSquareSeat{480, 410};

// The two-digit lock: the box (shut, and open over it), its two wheels inside its top edge and the
// yellow key in the compartment below them.
inline constexpr Point kTwoDigitBoxCentre{512, 384};
inline constexpr std::array<Point, 2> kTwoDigitLockWheels = {{{455, 480}, {575, 480}}};
inline constexpr Point kTwoDigitKeySeat{512, 320};

// Where every pick-up lies in its close-up: the middle of the view, the same in each.
inline constexpr Point kPickUpSeat{512, 384};

// The pieces of the rooms the pick-ups lie on, each a picture centred here in the pick-up's own
// uniform mapping: the art draws the furniture's top where the pick-up at kPickUpSeat rests on it.
inline constexpr Point kLeftShelfPlace{512, 298};   // close-up 10, the sky ball's shelf
inline constexpr Point kDoorShelfPlace{567, 186};   // close-up 1, the shelf over the exit door
inline constexpr Point kMiddleRugPlace{372, 364};   // close-up 2, the teal rug
inline constexpr Point kMiddleTablePlace{512, 181}; // close-up 3, the middle room's table
inline constexpr Point kRightTablePlace{512, 180};  // close-up 6, the right room's table

// The clues' places: close-up 4's frame round its three designs, and the table close-up 12's slate
// stands on, its top along the slate's lower edge.
inline constexpr Point kShapesFrameCentre{512, 384};
inline constexpr Point kSlateTablePlace{512, 124};
inline constexpr Point kSlateTableTop{512, 238};

} // namespace puzzle_data
