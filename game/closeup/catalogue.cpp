// What each of the 22 close-ups shows when it opens: one table of sprites per close-up, in the
// order they are created (which is also their drawing order), and the few starting states that
// depend on the progress variables, which each puzzle's Prepare step applies.
#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "closeup/ball_board.h"
#include "closeup/moon_board.h"

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace game {
namespace {

using SpritePtr = RingAlert::SpritePtr;

// The member a row fills: a single sprite, or element `index` of a group.
using SlotFn = SpritePtr& (*)(RingAlert&, std::size_t);

// Turns a pointer to a RingAlert member into an ordinary function, so that one SlotFn type serves
// single sprites and groups alike. The member's type picks the branch at compile time. A group is
// indexed without a range check, so a row's index must stay below the size of its group.
template <auto Member> SpritePtr& Slot(RingAlert& r, std::size_t index) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(r.*Member)>, SpritePtr>) {
        (void)index;
        return r.*Member;
    } else {
        return (r.*Member)[index];
    }
}

// Selects the function that LoadAllItem uses to turn a row's design point into a position. It does
// not affect the size: that follows `stretched`, so a row may combine Centred with per-axis
// scaling, as the cut pieces do.
enum class Map {
    PerAxis, // GetPosition
    Uniform, // GetPositionMin
    Centred, // GetPositionMin2
};

// One sprite to create. `slot` has no default and is called for each row, so a row must name one;
// the other fields may be left out. Designated initialisers have to follow the order of
// declaration, so moving a field here breaks the tables that name it.
struct Row {
    SlotFn slot;
    std::size_t index = 0;
    std::string file;
    engine::Vec2 at;
    Map map = Map::PerAxis;
    double sx = 1, sy = 1; // times scaleMin, or times scaleX and scaleY when stretched
    bool stretched = false;
    int tag = engine::kNoTag;
    int opacity = 255;
    bool visible = true;
    float rotation = 0;
};

// `background` is a bare pointer that is read again at each opening, so it has to point to text
// that lives as long as the catalogue, as the string literals do. `prepare` stays null for a
// close-up whose table already describes its whole starting state.
struct Layout {
    const char* background;
    std::vector<Row> rows;
    void (RingAlert::*prepare)() = nullptr;
};

// Numbered("Circle_Ring_", 3, "_1-ipad.png") gives "Circle_Ring_3_1-ipad.png".
std::string Numbered(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

// Builds the ring puzzle from the bottom up: box, blue circle, eleven rings, connector, eleven cut
// pieces, pin, then the hand tool in three parts. Later rows are drawn over earlier ones, so
// moving a block changes what covers what.
std::vector<Row> RingCutRows() {
    struct Piece {
        engine::Vec2 at;
        float rotation;
    };
    // Entry i places pieceSprites[i], whose picture is number i + 1. The loops below count to 11
    // on their own, so a change in the number of pieces has to be made there too.
    constexpr Piece kPieces[] = {
        {{690, 558}, 0}, {{716, 413}, 0},   {{642, 238}, 0},      {{488, 175}, 0},    {{350, 234}, 0}, {{301, 363}, 0},
        {{349, 477}, 8}, {{448, 518}, 180}, {{535, 478.5f}, 180}, {{567.5f, 395}, 0}, {{529, 315}, 0},
    };
    const engine::Vec2 centre{512, 384};
    std::vector<Row> rows = {
        {.slot = Slot<&RingAlert::mainObjectSprite>,
         .file = "Pazzle_Box_1_1-ipad.png",
         .at = centre,
         .map = Map::Centred},
        {.slot = Slot<&RingAlert::blueCircleSprite>,
         .file = "Blue_Circle_3_6_1-ipad.png",
         .at = centre,
         .map = Map::Centred},
    };
    // The rings share one centre and differ only in their picture: index 0 loads number 1 and
    // index 10 loads number 11.
    for (std::size_t i = 0; i < 11; ++i)
        rows.push_back({.slot = Slot<&RingAlert::ringSprites>,
                        .index = i,
                        .file = Numbered("Circle_Ring_", static_cast<int>(i) + 1, "_1-ipad.png"),
                        .at = centre,
                        .map = Map::Centred});
    rows.push_back({.slot = Slot<&RingAlert::connectorSprite>, .file = "Middle_Connector_1_1-ipad.png", .at = centre});
    // Unlike the rings, each piece has its own point and rotation and is scaled per axis. The
    // pieces start fully transparent but visible, so raising the opacity is enough to show them.
    for (std::size_t i = 0; i < 11; ++i)
        rows.push_back({.slot = Slot<&RingAlert::pieceSprites>,
                        .index = i,
                        .file = Numbered("Cut_Obj_1_", static_cast<int>(i) + 1, "-ipad.png"),
                        .at = kPieces[i].at,
                        .map = Map::Centred,
                        .stretched = true,
                        .opacity = 0,
                        .rotation = kPieces[i].rotation});
    // The pin and the three tool parts are created now but hidden by the visible flag, so their
    // members already hold sprites when the prepare step runs. Being last, they lie over the
    // pieces once shown.
    rows.push_back({.slot = Slot<&RingAlert::pinProgress>,
                    .file = "Pin_Connector_1_1-ipad.png",
                    .at = centre,
                    .map = Map::Centred,
                    .stretched = true,
                    .visible = false});
    rows.push_back({.slot = Slot<&RingAlert::handToolLowerSprite>,
                    .file = "Hand_Tool_Lower_1_1-ipad.png",
                    .at = centre,
                    .map = Map::Centred,
                    .visible = false});
    rows.push_back({.slot = Slot<&RingAlert::handToolMiddleSprite>,
                    .file = "Hand_Tool_Middle_1_1-ipad.png",
                    .at = centre,
                    .map = Map::Centred,
                    .visible = false});
    rows.push_back({.slot = Slot<&RingAlert::handToolUpperSprite>,
                    .file = "Hand_Tool_Upper_1_1-ipad.png",
                    .at = centre,
                    .map = Map::Centred,
                    .visible = false});
    return rows;
}

// Lays the base and the panel first, then the moons, then the hole markers. The sizes of kMoons
// and kMoonHoles drive the loops, so the sprite groups in RingAlert need room for as many
// elements.
std::vector<Row> MoonBoardRows() {
    const engine::Vec2 centre{512, 384};
    std::vector<Row> rows = {
        {.slot = Slot<&RingAlert::moonBaseSprite>,
         .file = "Blue_Objects_1_5-ipad.png",
         .at = centre,
         .map = Map::Uniform},
        {.slot = Slot<&RingAlert::moonPanelSprite>,
         .file = "Blue_Objects_1_6-ipad.png",
         .at = centre,
         .map = Map::Uniform},
    };
    // The tag starts as the hole the moon stands in at first, taken from the moon's own entry;
    // picture and start point come from that same entry, so the three stay in step.
    for (std::size_t i = 0; i < kMoons.size(); ++i)
        rows.push_back({.slot = Slot<&RingAlert::moonSprites>,
                        .index = i,
                        .file = MoonImage(kMoons[i]),
                        .at = Design(kMoons[i].start),
                        .map = Map::Uniform,
                        .tag = kMoons[i].startHole});
    // The markers are transparent and tagged from 1 while their indices start at 0: element 0 of
    // holeSprites has tag 1.
    for (std::size_t i = 0; i < kMoonHoles.size(); ++i)
        rows.push_back({.slot = Slot<&RingAlert::holeSprites>,
                        .index = i,
                        .file = "BlackBall.png",
                        .at = Design(kMoonHoles[i].point),
                        .map = Map::Uniform,
                        .tag = static_cast<int>(i) + 1,
                        .opacity = 0});
    return rows;
}

// All 25 tiles start with the same picture, and the tag tells them apart: index 0 carries tag 1
// and index 24 carries tag 25. The tray is enlarged by 5 per cent on both axes, while the tiles
// keep the plain scale.
std::vector<Row> TilePictureRows() {
    std::vector<Row> rows = {
        {.slot = Slot<&RingAlert::mainObjectSprite>,
         .file = "Shape_Box_2_1-ipad.png",
         .at = Design(puzzle_data::kPictureBoxCentre),
         .map = Map::Centred},
        {.slot = Slot<&RingAlert::woodenFrameSprite>,
         .file = "Pazzle_Wooden_1_1-ipad.png",
         .at = Design(puzzle_data::kTileTrayCentre),
         .map = Map::Centred,
         .sx = 1.05,
         .sy = 1.05},
    };
    // Five rows of five on the tray's seats, from the top left.
    for (std::size_t i = 0; i < 25; ++i)
        rows.push_back({.slot = Slot<&RingAlert::tileSprites>,
                        .index = i,
                        .file = "Picture_Box_Patten_1_1-ipad.png",
                        .at = Design(puzzle_data::TileSeat(static_cast<int>(i))),
                        .map = Map::Centred,
                        .tag = static_cast<int>(i) + 1});
    return rows;
}

// Uses the same pictures, points, mapping and tags as BallBoard::Build, so a change to the board's
// layout concerns both places. The lid is created after the box at the same centre and therefore
// covers it.
std::vector<Row> BallBoardRows() {
    std::vector<Row> rows = {
        {.slot = Slot<&RingAlert::mainObjectSprite>,
         .file = "Big_Box_1_1-ipad.png",
         .at = Design(puzzle_data::kBallBoardCentre),
         .map = Map::Uniform},
        {.slot = Slot<&RingAlert::boxLidSprite>,
         .file = "Big_Box_2_1-ipad.png",
         .at = Design(puzzle_data::kBallBoardCentre),
         .map = Map::Uniform},
    };
    // Socket markers carry the tags 11, 22, ... 99; the last is the centre.
    for (std::size_t i = 0; i < puzzle_data::kSocketMarkerPoints.size(); ++i)
        rows.push_back({.slot = Slot<&RingAlert::holeSprites>,
                        .index = i,
                        .file = "BlackBall.png",
                        .at = Design(puzzle_data::kSocketMarkerPoints[i]),
                        .map = Map::Uniform,
                        .tag = 11 * (static_cast<int>(i) + 1),
                        .opacity = 0});
    return rows;
}

// The lid covers the box, the screws lie on the lid, and the screwdriver comes last so that it is
// drawn over the screws. It starts hidden on the first screw's point; kPanelScrews must therefore
// hold at least one entry.
std::vector<Row> PanelRows() {
    const engine::Vec2 centre = Design(puzzle_data::kPanelCentre);
    std::vector<Row> rows = {
        {.slot = Slot<&RingAlert::mainObjectSprite>,
         .file = "Big_Board_Box_1_1-ipad.png",
         .at = centre,
         .map = Map::Uniform},
        {.slot = Slot<&RingAlert::boardLidSprite>,
         .file = "Big_Board_Box_1_2-ipad.png",
         .at = centre,
         .map = Map::Uniform},
    };
    for (std::size_t i = 0; i < puzzle_data::kPanelScrews.size(); ++i)
        rows.push_back({.slot = Slot<&RingAlert::screwSprites>,
                        .index = i,
                        .file = "Screw_1_1-ipad.png",
                        .at = Design(puzzle_data::kPanelScrews[i]),
                        .map = Map::Uniform});
    rows.push_back({.slot = Slot<&RingAlert::screwdriverSprite>,
                    .file = "Screw_Driver_1_2-ipad.png",
                    .at = Design(puzzle_data::kPanelScrews[0]),
                    .map = Map::Uniform,
                    .visible = false});
    return rows;
}

// Serves locks whose wheel points are written out in the catalogue. A braced list cannot supply N
// to the template below, so such calls end up here. The points are used as they stand, without
// Design, and `i` advances once per row, so the first point fills digitSprites[0].
std::vector<Row> DigitRows(const char* file, std::initializer_list<engine::Vec2> points, double scale) {
    std::vector<Row> rows;
    std::size_t i = 0;
    for (engine::Vec2 p : points)
        rows.push_back(
            {.slot = Slot<&RingAlert::digitSprites>, .index = i++, .file = file, .at = p, .sx = scale, .sy = scale});
    return rows;
}

// Serves locks whose seats come from the shared puzzle data. N is deduced from the array, so the
// number of wheels follows the data, and each seat passes through Design first.
template <std::size_t N>
std::vector<Row> DigitRows(const char* file, const std::array<puzzle_data::Point, N>& seats, double scale) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows.push_back({.slot = Slot<&RingAlert::digitSprites>,
                        .index = i,
                        .file = file,
                        .at = Design(seats[i]),
                        .sx = scale,
                        .sy = scale});
    return rows;
}

// Three dials on the seats of a lock picture, under the picture's own mapping.
std::vector<Row> DialRows(std::array<const char*, 3> files, const std::array<puzzle_data::Point, 3>& seats) {
    std::vector<Row> rows;
    // The dials fill designSprites 0 to 2, the same elements that close-up 4 uses for its three
    // shapes. One call of LoadAllItem reads one layout, so the two uses do not meet within a call.
    for (std::size_t i = 0; i < 3; ++i)
        rows.push_back({.slot = Slot<&RingAlert::designSprites>,
                        .index = i,
                        .file = files[i],
                        .at = Design(seats[i]),
                        .map = Map::Centred});
    return rows;
}

// Appends the parts in the order given, which keeps the drawing order: what is passed first lies
// beneath what follows. Dials and digits are therefore passed after the picture they stand on. The
// vectors are taken by value, so the caller's rows stay unchanged.
template <class... Parts> std::vector<Row> Join(std::vector<Row> first, Parts... rest) {
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    return first;
}

// The array has 23 elements so that a close-up's number is its index without subtracting one.
// Element 0 is not filled in, and LoadAllItem turns that number away before it looks anything up.
// A new close-up needs a larger array here and in Catalogue, and a higher limit in LoadAllItem.
std::array<Layout, 23> BuildCatalogue() {
    std::array<Layout, 23> c;
    // An empty row list means that the background is the whole picture: the loop in LoadAllItem
    // has nothing to do and no prepare step is called.
    c[1] = {"BG_Clue_1_1-ipad.jpg", {}};
    c[2] = {"BG_Clue_2_1-ipad.jpg", {}};
    c[3] = {"BG_Clue_4_1-ipad.jpg", {}};
    c[4] = {"BG_L_Room_1_1-ipad.jpg",
            {
                {.slot = Slot<&RingAlert::designSprites>,
                 .index = 0,
                 .file = "Shape_Design_1_2-ipad.png",
                 .at = {290, 384}},
                {.slot = Slot<&RingAlert::designSprites>,
                 .index = 1,
                 .file = "Shape_Design_1_3-ipad.png",
                 .at = {512, 384}},
                {.slot = Slot<&RingAlert::designSprites>,
                 .index = 2,
                 .file = "Shape_Design_1_4-ipad.png",
                 .at = {734, 384}},
            }};
    // The first dial starts on the first picture of its cycle, the other two on a blank face.
    c[5] = {"BG_Room_3_3-ipad.jpg",
            Join(
                {
                    {.slot = Slot<&RingAlert::overlaySprite1>,
                     .file = "Clue_3_3_4-ipad.png",
                     .at = Design(puzzle_data::kPatternLockCentre),
                     .map = Map::Centred},
                    {.slot = Slot<&RingAlert::overlaySprite2>,
                     .file = "Clue_3_3_7-ipad.png",
                     .at = Design(puzzle_data::kPatternLockCentre),
                     .map = Map::Centred},
                },
                DialRows({"Black_Patten_1_1-ipad.png", "Black_Patten_1_6-ipad.png", "Black_Patten_1_6-ipad.png"},
                         puzzle_data::kPatternDialSeats)),
            &RingAlert::PrepareDials};
    c[6] = {"BG_Room_3_1-ipad.jpg", {}};
    c[7] = {"BG_Room_3_6_1-ipad.jpg", RingCutRows(), &RingAlert::PrepareRingCut};
    c[8] = {"BG_Clue_3_1-ipad.jpg",
            {{.slot = Slot<&RingAlert::threeColourSprite>, .file = "Three_Colour_1_2-ipad.png", .at = {502, 368}}}};
    // Both overlays share one centre and the second starts hidden. The dials are joined on after
    // them, so they stay on top whichever overlay is showing. The prepare step is the one close-up
    // 5 uses, as both fill the same three dial members.
    c[9] = {"BG_L_Room_2_4-ipad.jpg",
            Join(
                {
                    {.slot = Slot<&RingAlert::overlaySprite1>,
                     .file = "Ani_ShowCase_1_2-ipad.png",
                     .at = Design(puzzle_data::kShowcaseCentre),
                     .map = Map::Centred},
                    {.slot = Slot<&RingAlert::overlaySprite2>,
                     .file = "Ani_ShowCase_1_4-ipad.png",
                     .at = Design(puzzle_data::kShowcaseCentre),
                     .map = Map::Centred,
                     .visible = false},
                },
                DialRows({"Colour_1_1-ipad.png", "Colour_1_1-ipad.png", "Colour_1_1-ipad.png"},
                         puzzle_data::kShowcaseTileSeats)),
            &RingAlert::PrepareDials};
    c[10] = {"BG_L_Room_2_3-ipad.jpg", {}};
    c[11] = {"BG_Room_Clue_2_7-ipad.jpg", MoonBoardRows(), &RingAlert::PrepareMoonBoard};
    c[12] = {"BG_L_Room_2_3_1-ipad.jpg",
             {{.slot = Slot<&RingAlert::itemSprite>, .file = "Digit_1_2-ipad.png", .at = {512, 384}}}};
    // A horizontal factor of 0 gives the object no width, so it cannot be seen although it is
    // visible and opaque; its height is already at full scale. The four digits are drawn at 0.65
    // of the usual scale.
    c[13] = {
        "BG_Room_3_4_1-ipad.jpg",
        Join({{.slot = Slot<&RingAlert::mainObjectSprite>, .file = "R_Clue_3_4_4-ipad.png", .at = {512, 240}, .sx = 0}},
             DigitRows("Room_3_Number_0_10-ipad.png", {{332, 370}, {432, 377}, {532, 384}, {632, 395}}, 0.65))};
    // The cover lies over the board at the same point. The three drop targets are transparent,
    // share x = 483 and are numbered from the largest y down: 537, 413, 277.
    c[14] = {"BG_Room_3_2-ipad.jpg",
             {
                 {.slot = Slot<&RingAlert::boardSprite>,
                  .file = "Clue_3_2_5-ipad.png",
                  .at = {512, 410},
                  .map = Map::Uniform},
                 {.slot = Slot<&RingAlert::boardCoverSprite>,
                  .file = "Clue_3_2_6-ipad copy.png",
                  .at = {512, 410},
                  .map = Map::Uniform},
                 {.slot = Slot<&RingAlert::dropTargets>,
                  .index = 0,
                  .file = "50_50 copy.png",
                  .at = {483, 537},
                  .map = Map::Uniform,
                  .opacity = 0},
                 {.slot = Slot<&RingAlert::dropTargets>,
                  .index = 1,
                  .file = "50_50 copy.png",
                  .at = {483, 413},
                  .map = Map::Uniform,
                  .opacity = 0},
                 {.slot = Slot<&RingAlert::dropTargets>,
                  .index = 2,
                  .file = "50_50 copy.png",
                  .at = {483, 277},
                  .map = Map::Uniform,
                  .opacity = 0},
             },
             &RingAlert::PrepareLid};
    c[15] = {"BG_Room_3_7_1-ipad.jpg", TilePictureRows(), &RingAlert::PrepareTilePicture};
    c[16] = {"BG_Clue_6_1-ipad.jpg", PanelRows()};
    c[17] = {"BG_Clue_7_1-ipad.jpg", BallBoardRows(), &RingAlert::PrepareBallBoard};
    c[18] = {"BG_Room_3_4_11-ipad.jpg",
             {{.slot = Slot<&RingAlert::mirrorSprite>,
               .file = "Animation_Miorr_1_1-ipad.png",
               .at = Design(puzzle_data::kMirrorCentre),
               .map = Map::Centred}},
             &RingAlert::PrepareMirror};
    // The box shape starts transparent beneath the digits. Its row comes first, so raising its
    // opacity later leaves the digits in front.
    c[19] = {"BG_L_Room_2_6-ipad.jpg",
             Join({{.slot = Slot<&RingAlert::mainObjectSprite>,
                    .file = "Box_Shape_1_1-ipad.png",
                    .at = Design(puzzle_data::kStairLockBoxCentre),
                    .opacity = 0}},
                  DigitRows("Clue_2_6_Number_0_10-ipad.png", puzzle_data::kStairLockWheels, 1))};
    // The needle is created after the dial, so it is drawn over it. Its rotation of -90 is set
    // while the rows are loaded, before PrepareMeter runs, so that step finds the needle already
    // turned.
    c[20] = {"BG_Clue_5_1-ipad.jpg",
             {
                 {.slot = Slot<&RingAlert::mainObjectSprite>, .file = "B_Meter_1_3-ipad.png", .at = {276, 355}},
                 // Dial and needle under one uniform mapping, so that the needle turns about the scale's centre.
                 {.slot = Slot<&RingAlert::meterDialSprite>,
                  .file = "Meter_1_3.png",
                  .at = Design(puzzle_data::kMeterDialCentre),
                  .map = Map::Centred},
                 {.slot = Slot<&RingAlert::meterNeedleSprite>,
                  .file = "Meter_1_4.png",
                  .at = Design(puzzle_data::kMeterNeedlePivot),
                  .map = Map::Centred,
                  .rotation = -90},
             },
             &RingAlert::PrepareMeter};
    // The two digits stand 120 design units apart, at x = 455 and x = 575 on one height, and fill
    // digitSprites 0 and 1; the remaining elements of that group are not touched.
    c[21] = {"BG_L_Room_2_5-ipad.jpg", Join({{.slot = Slot<&RingAlert::mainObjectSprite>,
                                              .file = "Clue_Objects_1_4-ipad.png",
                                              .at = {512, 384},
                                              .opacity = 0}},
                                            DigitRows("Number_0_10-ipad.png", {{455, 520}, {575, 520}}, 1))};
    c[22] = {"BG_Exit_1_1-ipad.jpg",
             {{.slot = Slot<&RingAlert::mainObjectSprite>,
               .file = "Exit_Door_1_2-ipad.png",
               .at = Design(puzzle_data::kExitDoorCentre),
               .map = Map::Centred}}};
    return c;
}

// The tables are built on the first call and kept until the program ends, so the returned
// reference stays valid and reopening a close-up builds no strings or row lists again.
// Initialising a local static is thread-safe in C++.
const std::array<Layout, 23>& Catalogue() {
    static const std::array<Layout, 23> catalogue = BuildCatalogue();
    return catalogue;
}

// A factor with a fraction is applied in double precision and rounded back to a float.
float Times(float scale, double factor) { return static_cast<float>(static_cast<double>(scale) * factor); }

} // namespace

// Builds the close-up that AlertIndex names: the background, then one sprite per row in table
// order, each stored in the member its row points at, and last the prepare step. scaleX, scaleY,
// scaleMin and windowSize must be set beforehand, since positions and sizes are worked out from
// them here.
void RingAlert::LoadAllItem() {
    // Outside 1 to 22 nothing is created and the sprite members keep what they held, so a caller
    // cannot count on backgroundSprite being set.
    if (AlertIndex < 1 || AlertIndex > 22) return;
    const Layout& layout = Catalogue()[static_cast<std::size_t>(AlertIndex)];

    // Added before the rows so that it lies beneath them. It is centred in the window and scaled
    // per axis, so its proportions may change with the window's shape.
    backgroundSprite = engine::Sprite::create(layout.background);
    backgroundSprite->setPosition({windowSize.width / 2, windowSize.height / 2});
    backgroundSprite->setScale(scaleX, scaleY);
    addChild(backgroundSprite);

    for (const Row& row : layout.rows) {
        SpritePtr sprite = engine::Sprite::create(row.file);
        const engine::Vec2 at = row.map == Map::PerAxis   ? GetPosition(row.at)
                                : row.map == Map::Uniform ? GetPositionMin(row.at)
                                                          : GetPositionMin2(row.at);
        sprite->setPosition(at);
        // Stretched rows follow the window on each axis separately; the others use scaleMin for
        // both, which keeps the picture's proportions when sx equals sy. With scaleMin at 0.5, the
        // tile tray's factor of 1.05 gives 0.525.
        if (row.stretched)
            sprite->setScale(Times(scaleX, row.sx), Times(scaleY, row.sy));
        else
            sprite->setScale(Times(scaleMin, row.sx), Times(scaleMin, row.sy));
        sprite->setTag(row.tag);
        addChild(sprite);
        sprite->setRotation(row.rotation);
        sprite->setOpacity(row.opacity);
        sprite->setVisible(row.visible);
        // This has to stay the last use of `sprite`, because the move may leave it empty. The
        // member's previous pointer is replaced, so two rows naming the same slot and index would
        // leave only the later sprite reachable through it.
        row.slot(*this, row.index) = std::move(sprite);
    }
    // Runs after the loop because a prepare step works on the members the rows have just filled;
    // called earlier, it would meet sprites that are unset or left from before. What it sets also
    // overrides the values from the table.
    if (layout.prepare) (this->*layout.prepare)();
}

} // namespace game
