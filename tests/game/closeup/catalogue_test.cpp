// What each close-up shows when it opens, checked against the catalogue's pictures and points, and
// the starting states that depend on the progress.
#include "closeup_backdrops.h"
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/ball_board.h"
#include "closeup/closeup_table.h"
#include "closeup/dial_lock.h"
#include "closeup/digit_lock.h"
#include "closeup/lid.h"
#include "closeup/meter.h"
#include "closeup/mirror.h"
#include "closeup/moon_board.h"
#include "closeup/panel.h"
#include "closeup/ring_cut.h"
#include "closeup/tile_picture.h"

#include <engine/engine.h>

#include <puzzle_data.h>

#include <functional>
#include <map>

using engine::Vec2;
using game::Item;

namespace {

struct Shown {
    std::string file;
    Vec2 at; // window point at 1024 by 768, where every mapping is the identity
};

// Puts a number inside a file name: N("Circle_Ring_", 3, "_1-ipad.png") gives
// Circle_Ring_3_1-ipad.png.
std::string N(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

// The content between the background and the bar, in drawing order.
std::map<int, std::vector<Shown>> Content() {
    // Keyed by close-up number, so the assignments may come in any order; inside each list the
    // order is checked, entry k - 1 against the close-up's child k.
    std::map<int, std::vector<Shown>> c;
    // Each pick-up on the piece of its room it was found on.
    c[1] = {{"Place_Shelf_Door-ipad.png", {567, 186}}};
    c[2] = {{"Place_Rug_Middle-ipad.png", {372, 364}}};
    c[3] = {{"Place_Table_Middle-ipad.png", {512, 181}}};
    c[6] = {{"Place_Table_Right-ipad.png", {512, 180}}};
    c[10] = {{"Place_Shelf_Left-ipad.png", {512, 298}}};
    c[4] = {{"Clue_Frame_Shapes-ipad.png", {512, 384}},
            {"Shape_Design_1_2-ipad.png", {290, 384}},
            {"Shape_Design_1_3-ipad.png", {512, 384}},
            {"Shape_Design_1_4-ipad.png", {734, 384}}};
    c[5] = {{"Clue_3_3_4-ipad.png", {512, 400}},
            {"Clue_3_3_7-ipad.png", {512, 400}},
            {"Black_Patten_1_1-ipad.png", {412, 440}},
            {"Black_Patten_1_6-ipad.png", {512, 440}},
            {"Black_Patten_1_6-ipad.png", {612, 440}}};
    c[7] = {{"Pazzle_Box_1_1-ipad.png", {512, 384}}, {"Blue_Circle_3_6_1-ipad.png", {512, 384}}};
    // Eleven rings, the connector, eleven pieces and the pin and tool parts follow in turn, 29
    // pictures in all; moving one of these blocks changes the expected drawing order.
    for (int ring = 1; ring <= 11; ++ring)
        c[7].push_back({N("Circle_Ring_", ring, "_1-ipad.png"), {512, 384}});
    c[7].push_back({"Middle_Connector_1_1-ipad.png", {512, 384}});
    const Vec2 pieces[] = {{690, 558}, {716, 413}, {642, 238},    {488, 175},    {350, 234}, {301, 363},
                           {349, 477}, {448, 518}, {535, 478.5f}, {567.5f, 395}, {529, 315}};
    for (int i = 0; i < 11; ++i)
        c[7].push_back({N("Cut_Obj_1_", i + 1, "-ipad.png"), pieces[i]});
    c[7].push_back({"Pin_Connector_1_1-ipad.png", {512, 384}});
    for (const char* tool : {"Lower", "Middle", "Upper"})
        c[7].push_back({std::string("Hand_Tool_") + tool + "_1_1-ipad.png", {512, 384}});
    c[8] = {{"Three_Colour_1_2-ipad.png", {502, 368}}};
    c[9] = {{"Ani_ShowCase_1_2-ipad.png", {525, 400}},
            {"Ani_ShowCase_1_4-ipad.png", {525, 400}},
            {"Colour_1_1-ipad.png", {466, 400}},
            {"Colour_1_1-ipad.png", {526, 405}},
            {"Colour_1_1-ipad.png", {586, 410}}};
    // The moons start a few points off their holes, not on them: Moon_1_3 stands at 208, 385 while
    // hole 2, listed below, is at 208, 380. Both sets of points are therefore spelled out.
    c[11] = {{"Blue_Objects_1_5-ipad.png", {512, 384}}, {"Blue_Objects_1_6-ipad.png", {512, 384}},
             {"Moon_1_3-ipad.png", {208, 385}},         {"Moon_1_6-ipad.png", {309, 384}},
             {"Moon_1_7-ipad.png", {411, 388}},         {"Moon_1_4-ipad.png", {513, 384}},
             {"Moon_1_5-ipad.png", {621, 391}},         {"Moon_1_2-ipad.png", {724, 390}},
             {"Moon_1_1-ipad.png", {822, 390}}};
    for (Vec2 hole : {Vec2{310, 233},
                      {208, 380},
                      {309, 379},
                      {411, 383},
                      {512, 537},
                      {512, 385},
                      {513, 219},
                      {621, 386},
                      {670, 514},
                      {724, 385},
                      {822, 385}})
        c[11].push_back({"BlackBall.png", hole});
    // The way marks, hole by hole in path order, just off each hole's rim on its paths, a little to
    // the right (the mark from hole 7 to 11, whose path leaves beside the one to 10, further out):
    // lit (N) where a moon in the hole would go at the opening, blocked (B) where the turn points
    // at a taken hole.
    const std::string looks = "BOO"
                              "N"
                              "NO"
                              "NO"
                              "BOO"
                              "NO"
                              "BOOO"
                              "NO"
                              "BO"
                              "NO"
                              "N";
    // Runs on through the whole string without restarting at each hole: hole 1 has three paths, so
    // hole 2's first mark reads the fourth letter. The string must hold one letter per path, 24
    // here, or the marks after the slip take the wrong look.
    std::size_t look = 0;
    for (std::size_t h = 0; h < puzzle_data::kMoonHoles.size(); ++h) {
        const auto& hole = puzzle_data::kMoonHoles[h];
        for (int p = 0; p < hole.pathCount; ++p) {
            // Paths name holes counted from 1, while the array is indexed from 0, hence to - 1
            // here and h + 1 below.
            const int to = hole.paths[static_cast<std::size_t>(p)];
            const Vec2 a{hole.point.x, hole.point.y};
            const Vec2 b{puzzle_data::kMoonHoles[static_cast<std::size_t>(to - 1)].point.x,
                         puzzle_data::kMoonHoles[static_cast<std::size_t>(to - 1)].point.y};
            // Unit vector from this hole towards the other, so that the distances below are in
            // window points whatever the length of the path. The two holes must not share a point,
            // or the length divided by is zero.
            const Vec2 along = (b - a) * (1 / std::hypot(b.x - a.x, b.y - a.y));
            const char* file = looks[look] == 'N'   ? "Moon_Way_1_1-ipad.png"
                               : looks[look] == 'B' ? "Moon_Way_1_3-ipad.png"
                                                    : "Moon_Way_1_2-ipad.png";
            ++look;
            const float out = h + 1 == 7 && to == 11 ? 104 : 60;
            // {along.y, -along.x} is the direction turned a quarter to the right, with y running
            // up. For a path pointing straight right, along is {1, 0} and the mark stands at a +
            // {60, -8}.
            c[11].push_back({file, a + along * out + Vec2{along.y, -along.x} * 8});
        }
    }
    c[11].push_back({"Moon_Reset_1_1-ipad.png", {858, 588}});
    c[12] = {{"Clue_Table_Digits-ipad.png", {512, 124}}, {"Digit_1_2-ipad.png", {512, 384}}};
    c[13] = {{"Lock_3_4_1-ipad.png", {512, 340}},         {"R_Clue_3_4_4-ipad.png", {512, 240}},
             {"Room_3_Number_0_10-ipad.png", {332, 370}}, {"Room_3_Number_0_10-ipad.png", {432, 377}},
             {"Room_3_Number_0_10-ipad.png", {532, 384}}, {"Room_3_Number_0_10-ipad.png", {632, 395}}};
    c[14] = {{"Clue_3_2_5-ipad.png", {512, 410}},
             {"Clue_3_2_6-ipad copy.png", {512, 410}},
             {"50_50 copy.png", {483, 537}},
             {"50_50 copy.png", {483, 413}},
             {"50_50 copy.png", {483, 277}}};
    c[15] = {{"Shape_Box_2_1-ipad.png", {662, 384}}, {"Pazzle_Wooden_1_1-ipad.png", {662, 444}}};
    // Top row first and left to right, because y starts at its highest value: the seventh tile is
    // the second of the second row, at 562, 544.
    for (float y : {644.0f, 544.0f, 444.0f, 344.0f, 244.0f})
        for (float x : {462.0f, 562.0f, 662.0f, 762.0f, 862.0f})
            c[15].push_back({"Picture_Box_Patten_1_1-ipad.png", {x, y}});
    // The last entry stands on the first screw's point, 304, 403. It is listed because hidden
    // children are compared too, and this close-up opens with its screwdriver hidden.
    c[16] = {{"Big_Board_Box_1_1-ipad.png", {512, 384}}, {"Big_Board_Box_1_2-ipad.png", {512, 384}},
             {"Screw_1_1-ipad.png", {304, 403}},         {"Screw_1_1-ipad.png", {665, 536}},
             {"Screw_1_1-ipad.png", {366, 231}},         {"Screw_1_1-ipad.png", {722, 357}},
             {"Screw_Driver_1_2-ipad.png", {304, 403}}};
    c[17] = {{"Big_Box_1_1-ipad.png", {512, 429}}, {"Big_Box_2_1-ipad.png", {512, 429}}};
    // The sockets' markers stand where the art generator draws the sockets.
    for (puzzle_data::Point socket : puzzle_data::kSocketMarkerPoints)
        c[17].push_back({"BlackBall.png", {socket.x, socket.y}});
    // Hidden until a ball is picked up.
    c[17].push_back({"Colour_Boll_1_1-ipad.png", {512, 429}});
    c[17].push_back({"Socket_Glow_1_1-ipad.png", {512, 429}});
    c[18] = {{"Animation_Miorr_1_1-ipad.png", {535, 384}}};
    c[19] = {{"Lock_2_6-ipad.png", {590, 373}},
             {"Box_Shape_1_1-ipad.png", {680, 260}},
             {"Clue_2_6_Number_0_10-ipad.png", {455, 300}},
             {"Clue_2_6_Number_0_10-ipad.png", {515, 362}},
             {"Clue_2_6_Number_0_10-ipad.png", {580, 424}},
             {"Clue_2_6_Number_0_10-ipad.png", {645, 480}}};
    c[20] = {{"Meter_Box_1_1-ipad.png", {470, 432}},
             {"B_Meter_1_3-ipad.png", {276, 355}},
             {"Meter_1_3.png", {515, 510}},
             {"Meter_Reading_1_1.png", {515, 510}},
             {"Meter_1_4.png", {520, 490}}};
    c[21] = {{"Lock_2_5-ipad.png", {512, 384}},
             {"Clue_Objects_1_4-ipad.png", {512, 384}},
             {"Number_0_10-ipad.png", {455, 480}},
             {"Number_0_10-ipad.png", {575, 480}}};
    c[22] = {{"Exit_Door_1_2-ipad.png", {512, 401}}};
    return c;
}

// Answers with a marker text for a node that is no sprite, so the comparison fails with a readable
// message instead of a null pointer being followed.
std::string FileOf(const engine::Node& node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite ? sprite->pictureFile() : "(not a sprite)";
}

// The second base supplies extraCloseUp(), the number of a close-up that Content() does not
// describe, so its pictures are added in the test that needs them.
class CatalogueTest : public closeuptest::CloseUpTest, public closeuptest::WithExtraCloseUp {};

TEST_F(CatalogueTest, EveryCloseUpShowsItsPicturesAtTheirPointsInDrawingOrder) {
    auto content = Content();
    content[extraCloseUp()] = {{"Shape_Design_1_2-ipad.png", {400, 384}}, {"Shape_Design_1_4-ipad.png", {624, 384}}};
    // Walks the table rather than Content(), so a close-up added to the table without expected
    // pictures or a backdrop stops the test and names its number.
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        const int i = row.number;
        SCOPED_TRACE("close-up " + std::to_string(i));
        const char* background = i == extraCloseUp() ? kExtraBackground : closeuptest::BackdropOf(i);
        ASSERT_TRUE(content.contains(i)) << "close-up " << i << " has no expected pictures in Content()";
        ASSERT_NE(background, nullptr) << "close-up " << i << " has no expected backdrop in closeup_backdrops.h";
        Start();
        game::RingAlert& a = Open(i);
        const auto& kids = a.children();
        ASSERT_FALSE(kids.empty());
        EXPECT_EQ(FileOf(*kids[0]), background);
        EXPECT_EQ(kids[0]->position(), (Vec2{512, 384}));
        const auto& expected = content.at(i);
        // Child 0 is the backdrop, so the content starts at 1 and runs up to the bar's handle,
        // which marks where the bar begins.
        std::size_t k = 1;
        for (; k < kids.size() && kids[k].get() != a.barHandle.get(); ++k) {
            // Stops before expected[k - 1] could be read past its end: with 4 expected pictures, a
            // fifth child has k = 5 and ends the test.
            ASSERT_LE(k, expected.size()) << "unexpected " << FileOf(*kids[k]);
            EXPECT_EQ(FileOf(*kids[k]), expected[k - 1].file) << k;
            EXPECT_EQ(kids[k]->position(), expected[k - 1].at) << expected[k - 1].file;
        }
        // The loop alone cannot notice a missing picture. With 4 expected and 3 drawn it ends at k
        // = 4, and 3 differs from 4 here.
        EXPECT_EQ(k - 1, expected.size());
    }
}

TEST_F(CatalogueTest, TheItemsLieReadyOrHiddenUntilRevealed) {
    struct Case {
        int closeup;
        const char* file;
        Vec2 at;
        float scale;
        bool visible;
        int opacity;
    };
    // An item can wait unseen in three ways, each with its own column: not visible (5, 9), scale 0
    // (7, 11, 13, 16, 19, 21) or opacity 0 (14, 15, 17). The others are in full view as soon as
    // the close-up opens.
    const Case cases[] = {
        {1, "Colour_Boll_1_4-ipad.png", {512, 384}, 1, true, 255},
        {2, "Colour_Boll_1_3-ipad.png", {512, 384}, 1, true, 255},
        {3, "Colour_Boll_1_2-ipad.png", {512, 384}, 1, true, 255},
        {5, "Clue_Objects_3_1-ipad.png", {512, 548}, 0.7f, false, 255},
        {6, "Big_Clue_3_1-ipad.png", {512, 384}, 1, true, 255},
        {7, "Colour_Boll_1_6-ipad.png", {496, 340}, 0, true, 255},
        {9, "Objects_1_2-ipad.png", {525, 540}, 0.85f, false, 255},
        {10, "Colour_Boll_1_5-ipad.png", {512, 384}, 1, true, 255},
        {11, "Tools_1_1-ipad.png", {512, 305}, 0, true, 255},
        {13, "Colour_Boll_1_1-ipad.png", {509, 240}, 0, true, 255},
        {14, "Storn_1_1-ipad.png", {510, 250}, 1, true, 0},
        {15, "Colour_Boll_1_7-ipad.png", {662, 365}, 1, true, 0},
        {16, "Colour_Boll_1_8-ipad.png", {407, 284}, 0, true, 255},
        {17, "Big_Hammer_1_1-ipad.png", {512, 429}, 1, true, 0},
        {19, "Blue_Key_1_1-ipad.png", {666, 285}, 0, true, 255},
        {21, "Key_1_1-ipad.png", {512, 320}, 0, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeup);
        Start();
        game::RingAlert& a = Open(c.closeup);
        ASSERT_NE(a.itemSprite, nullptr);
        EXPECT_EQ(a.itemSprite->pictureFile(), c.file);
        EXPECT_EQ(a.itemSprite->position(), c.at);
        EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), c.scale);
        EXPECT_EQ(a.itemSprite->isVisible(), c.visible);
        EXPECT_EQ(a.itemSprite->opacity(), c.opacity);
        // Drawn right after the close button, over the content and the bar.
        const auto& kids = a.children();
        auto menu = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == a.closeMenu.get(); });
        ASSERT_NE(menu, kids.end());
        EXPECT_EQ((menu + 1)->get(), a.itemSprite.get());
    }
    // Every other close-up gives nothing (the digit clue's picture is the clue's own).
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        // Skips the close-ups in the table above; the rest must have no item sprite at all, not
        // merely a hidden one.
        if (std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return c.closeup == row.number; }))
            continue;
        Start();
        EXPECT_EQ(Open(row.number).itemSprite, nullptr) << row.number;
    }
}

TEST_F(CatalogueTest, PiecesAndMarkersArePresentButUnseen) {
    // Each group below calls Start again before the next Open, so no close-up is opened over the
    // one before.
    Start();
    const auto& ring = puzzleOf<game::RingCut>(Open(7));
    // The pieces are in the tree and count as visible, with opacity alone hiding them; the pin and
    // the upper tool below are hidden by the visible flag instead.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(ring.pieces()[i]->opacity(), 0);
        EXPECT_TRUE(ring.pieces()[i]->isVisible());
    }
    EXPECT_EQ(ring.pieces()[6]->rotation(), 8);
    EXPECT_EQ(ring.pieces()[7]->rotation(), 180);
    EXPECT_EQ(ring.pieces()[8]->rotation(), 180);
    EXPECT_EQ(ring.pieces()[9]->rotation(), 0);
    EXPECT_FALSE(ring.pinProgress()->isVisible());
    EXPECT_FALSE(ring.handToolUpper()->isVisible());
    EXPECT_EQ(ring.puzzleGroup().size(), 27u); // the circle, 11 rings, 11 pieces, the connector, 3 tool parts

    Start();
    const auto& moons = puzzleOf<game::MoonBoard>(Open(11));
    // Holes 1, 5, 7 and 9 are empty at the opening. The seven filled ones must match the moon tags
    // further down, 2, 3, 4, 6, 8, 10 and 11, because a moon's tag is the number of its hole.
    EXPECT_EQ(moons.holeFilled(), (std::array<int, 11>{0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1}));
    for (std::size_t h = 0; h < 11; ++h) {
        EXPECT_EQ(moons.holeSprites()[h]->tag(), static_cast<int>(h) + 1);
        EXPECT_EQ(moons.holeSprites()[h]->opacity(), 0);
        EXPECT_EQ(moons.holePoints()[h], moons.holeSprites()[h]->position());
    }
    const int moonTags[] = {2, 3, 4, 6, 8, 10, 11};
    for (std::size_t m = 0; m < 7; ++m)
        EXPECT_EQ(moons.moonList()[m]->tag(), moonTags[m]);

    Start();
    const auto& lid = puzzleOf<game::Lid>(Open(14));
    for (const auto& target : lid.dropTargets())
        EXPECT_EQ(target->opacity(), 0);

    Start();
    const auto& tiles = puzzleOf<game::TilePicture>(Open(15));
    for (std::size_t t = 0; t < 25; ++t)
        EXPECT_EQ(tiles.tiles()[t]->tag(), static_cast<int>(t) + 1);
    // Twenty-five tiles and the frame. The frame closes the group although it is drawn before the
    // tiles, so the group's order is not the drawing order.
    EXPECT_EQ(tiles.patternGroup().size(), 26u);
    EXPECT_EQ(tiles.patternGroup().back(), tiles.woodenFrame());
    EXPECT_FLOAT_EQ(tiles.woodenFrame()->scaleX(), 1.05f);

    Start();
    const auto& board = puzzleOf<game::BallBoard>(Open(17));
    // Markers carry eleven times the socket number, 11 to 99, which keeps them apart from the
    // balls' tags 1 to 8.
    for (std::size_t s = 0; s < 9; ++s)
        EXPECT_EQ(board.socketMarkers()[s]->tag(), 11 * (static_cast<int>(s) + 1));
    // Index 8 is the ninth socket and index 4 the fifth, whose point is also where a placed pink
    // ball, tag 5, must stand.
    EXPECT_EQ(board.socketPoints()[8], (Vec2{513, 424}));
    EXPECT_EQ(board.socketPoints()[4], (Vec2{513, 643})); // the balls stand a little below the marker

    Start();
    const auto& lock = puzzleOf<game::DigitLock>(Open(13));
    EXPECT_EQ(lock.cover()->scaleX(), 0.0f); // the cover starts with zero width
    EXPECT_EQ(lock.cover()->scaleY(), 1.0f);
    EXPECT_FLOAT_EQ(lock.wheels()[0]->scaleX(), 0.65f);

    Start();
    EXPECT_FALSE(puzzleOf<game::Panel>(Open(16)).screwdriver()->isVisible());
    Start();
    EXPECT_FALSE(puzzleOf<game::DialLock>(Open(9)).window()->isVisible());
}

TEST_F(CatalogueTest, StartingStatesFollowTheProgress) {
    Start();
    // Progress is written between Start and Open so that the close-up takes its starting state
    // from it: the dials must be hidden from the outset, with no tap or wait in between.
    game::Index_whiteRedBall = 1;
    const auto& shapes = puzzleOf<game::DialLock>(Open(5));
    EXPECT_EQ(shapes.window()->pictureFile(), "Clue_3_3_5-ipad.png");
    for (const auto& dial : shapes.dials())
        EXPECT_FALSE(dial->isVisible());

    // Of these two values only 2 changes the mirror: at 1 it still opens with the picture that
    // Content() lists for it.
    for (int hammer : {1, 2}) {
        Start();
        game::Index_Hammer = hammer;
        EXPECT_EQ(puzzleOf<game::Mirror>(Open(18)).mirror()->pictureFile(),
                  hammer == 2 ? "Animation_Miorr_1_18-ipad.png" : "Animation_Miorr_1_1-ipad.png");
    }

    for (int turned : {0, 1}) {
        SCOPED_TRACE(turned);
        Start();
        game::Index_65 = turned;
        const auto& meter = puzzleOf<game::Meter>(Open(20));
        EXPECT_EQ(meter.cover()->isVisible(), turned == 0);
        // The needle starts at -90 in both cases. With Index_65 at 1 it is still there after 0.5
        // seconds and has reached 0 by 1.4, so its turn begins after a pause; at 0 it must read
        // -90 at both times.
        EXPECT_EQ(meter.needle()->rotation(), -90);
        seconds(0.5);
        EXPECT_EQ(meter.needle()->rotation(), -90);
        seconds(0.9);
        EXPECT_EQ(meter.needle()->rotation(), turned ? 0 : -90);
    }
}

TEST_F(CatalogueTest, UniformLayoutsKeepTheirProportionsOnAWideWindow) {
    // 1136 by 640: per-axis points stretch, uniform points scale by 640/768 and move right by half
    // the spare width.
    struct Case {
        int closeup;
        // A function rather than a sprite, because the table is built before any of its close-ups
        // is open; each getter looks up its own puzzle type in the close-up it is given.
        std::function<game::SpritePtr(const game::RingAlert&)> sprite;
        Vec2 design;
        enum { PerAxis, Centred } mapping;
    };
    // At x 512, the middle of the design, both mappings give 568. They part away from it: the
    // wooden frame's 662 becomes 693 when centred and would be about 734.4 per axis.
    const Case cases[] = {
        {7, [](const auto& a) { return puzzleOf<game::RingCut>(a).blueCircle(); }, {512, 384}, Case::Centred},
        {7, [](const auto& a) { return puzzleOf<game::RingCut>(a).connector(); }, {512, 384}, Case::PerAxis},
        {11, [](const auto& a) { return puzzleOf<game::MoonBoard>(a).moonPanel(); }, {512, 384}, Case::Centred},
        {14, [](const auto& a) { return puzzleOf<game::Lid>(a).board(); }, {512, 410}, Case::Centred},
        {16, [](const auto& a) { return puzzleOf<game::Panel>(a).lid(); }, {512, 384}, Case::Centred},
        {17, [](const auto& a) { return puzzleOf<game::BallBoard>(a).lid(); }, {512, 429}, Case::Centred},
        {13, [](const auto& a) { return puzzleOf<game::DigitLock>(a).cover(); }, {512, 240}, Case::Centred},
        {15, [](const auto& a) { return puzzleOf<game::TilePicture>(a).woodenFrame(); }, {662, 444}, Case::Centred},
        {5, [](const auto& a) { return puzzleOf<game::DialLock>(a).panel(); }, {512, 400}, Case::Centred},
        {9, [](const auto& a) { return puzzleOf<game::DialLock>(a).panel(); }, {525, 400}, Case::Centred},
        {20, [](const auto& a) { return puzzleOf<game::Meter>(a).dial(); }, {515, 510}, Case::Centred},
    };
    // sx is about 1.109 and s about 0.833, so dx is about 141.3: the uniform layout is 853.3 wide,
    // and half of the remaining 282.7 lies on each side.
    const float sx = 1136.0f / 1024, s = 640.0f / 768, dx = (sx - s) * 512;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeup);
        Start({1136, 640});
        game::RingAlert& a = Open(c.closeup);
        const Vec2 at = c.sprite(a)->position();
        const Vec2 want = c.mapping == Case::PerAxis ? Vec2{c.design.x * sx, c.design.y * s}
                                                     : Vec2{c.design.x * s + dx, c.design.y * s};
        EXPECT_NEAR(at.x, want.x, 1e-3);
        EXPECT_NEAR(at.y, want.y, 1e-3);
    }
}

} // namespace
