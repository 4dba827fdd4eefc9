// Close-up 15: the stone, the poster and the 25-tile picture.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/tile_picture.h"

#include <algorithm>

using engine::Vec2;
using game::Item;

namespace {

// The answer by tile, row by row from the top left.
constexpr int kAnswer[25] = {3, 4, 5, 2, 5, 4, 3, 4, 5, 2, 5, 4, 3, 4, 5, 2, 5, 4, 3, 4, 5, 2, 5, 4, 3};

// Tiles count row by row from the top left, and y grows upwards, so each row lies 100 points
// lower. Tile 12 is column 2, row 2: (462 + 200, 644 - 200) = (662, 444).
Vec2 TilePoint(int i) {
    return {462.0f + 100.0f * static_cast<float>(i % 5), 644.0f - 100.0f * static_cast<float>(i / 5)};
}

class TilePictureTest : public closeuptest::CloseUpTest {
protected:
    // Works only from a freshly opened grid where every tile shows 1: each tap turns a tile one
    // picture on, so an answer of 3 takes two taps. A second call would turn the tiles past the
    // answer. The taps also leave their sounds waiting in effects().
    void setGrid() {
        for (int i = 0; i < 25; ++i)
            for (int t = 1; t < kAnswer[i]; ++t)
                tapAt(TilePoint(i));
    }
};

TEST_F(TilePictureTest, AGridAlreadyRightIsAcceptedInTheTapThatPlacesTheStone) {
    Start();
    // The stone's state: 1 is held in the bar, 2 is placed as the poster, 3 is solved. It is set
    // before Open so that the close-up opens with the stone already held.
    game::Index_Pattern = 1;
    game::RingAlert& a = Open(15);
    auto& tiles = puzzleOf<game::TilePicture>(a);
    setGrid();
    // The right grid alone does not finish the puzzle while the stone is still in the bar.
    EXPECT_EQ(game::Index_Pattern, 1);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(tiles.tiles()[static_cast<std::size_t>(i)]->pictureFile(),
                  "Picture_Box_Patten_1_" + std::to_string(kAnswer[i]) + "-ipad.png");
    // Drops the sounds of the setGrid taps, so the list checked below starts with the stone.
    effects();
    platform->touchDown(a.icon(Item::Stone).position());
    EXPECT_EQ(game::Index_Pattern, 1); // picked up: placed when the tap ends
    platform->touchUp(a.icon(Item::Stone).position());
    // One tap takes the state from 1 to 3 because the grid is already right; with an unsolved grid
    // the same tap stops at 2.
    EXPECT_EQ(game::Index_Pattern, 3);
    EXPECT_FALSE(a.closeButton->isEnabled());
    seconds(1.0 / 60); // the check that finds it solved runs in the next frame
    EXPECT_EQ(effects(), (std::vector<std::string>{"SelectTool.mp3", "Taskcompleted.mp3", "excellent1.mp3"}));
    EXPECT_FALSE(a.usedLook(Item::Stone).isVisible());

    // The tiles and the frame slide together out of the window to the right, and the red ball
    // fades in where they were.
    const Vec2 tile = tiles.tiles()[12]->position(), tray = tiles.woodenFrame()->position();
    seconds(1.5);
    EXPECT_GT(tiles.woodenFrame()->boundingBox().minX(), 1024);
    EXPECT_EQ(tiles.tiles()[12]->position().y, tile.y);
    // Equal displacements, not equal positions, show that the centre tile keeps its place in the
    // frame during the slide.
    EXPECT_EQ(tiles.tiles()[12]->position() - tile, tiles.woodenFrame()->position() - tray);
    EXPECT_EQ(a.itemSprite->opacity(), 255);
    EXPECT_TRUE(a.touchListener->isEnabled());
    tapOn(*a.itemSprite);
    seconds(2.1);
    EXPECT_EQ(game::Index_RedBall, 1);
    EXPECT_TRUE(a.closeButton->isEnabled());
}

TEST_F(TilePictureTest, WithoutTheStoneTheRightGridOpensNothing) {
    Start();
    game::RingAlert& a = Open(15);
    setGrid();
    // The solved check runs in a frame after the tap, so time must pass before an unchanged state
    // proves anything.
    frames(2);
    EXPECT_EQ(game::Index_Pattern, 0);
    EXPECT_TRUE(a.closeButton->isEnabled());
}

TEST_F(TilePictureTest, EveryHitSpriteOfTheGroupClicksButOnlyTilesTurn) {
    Start();
    game::RingAlert& a = Open(15);
    auto& tiles = puzzleOf<game::TilePicture>(a);
    tapAt(TilePoint(0)); // a tile inside the frame
    // The tap hits both the tile and the frame behind it, and each plays the click.
    EXPECT_EQ(effects(), (std::vector<std::string>{"SelectTool.mp3", "SelectTool.mp3"}));
    EXPECT_EQ(tiles.tileState()[0], 2);
    const engine::Rect frame = tiles.woodenFrame()->boundingBox();
    tapAt({frame.minX() + 5, frame.minY() + 5}); // the frame alone
    EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
    // Tile 0 is skipped because the first tap already turned it to 2.
    EXPECT_TRUE(std::all_of(tiles.tileState().begin() + 1, tiles.tileState().end(), [](int s) { return s == 1; }));
    // Four more taps take tile 0 through 3, 4 and 5 and back to 1.
    for (int t = 0; t < 4; ++t)
        tapAt(TilePoint(0));
    EXPECT_EQ(tiles.tileState()[0], 1); // after 5 comes 1
}

TEST_F(TilePictureTest, ThePosterShowsAndShrinksOnItsOwnClock) {
    Start();
    game::Index_Pattern = 1;
    game::RingAlert& a = Open(15);
    engine::Sprite& poster = a.usedLook(Item::Stone);
    tapOn(a.icon(Item::Stone));
    EXPECT_EQ(game::Index_Pattern, 2);
    EXPECT_TRUE(poster.isVisible());
    EXPECT_FALSE(a.icon(Item::Stone).isVisible());
    seconds(6.2);
    EXPECT_FLOAT_EQ(poster.scaleX(), 0.45f);
    // By 7.4 seconds after placing, the poster has gone from its middle size to the thumbnail.
    seconds(1.2);
    EXPECT_FLOAT_EQ(poster.scaleX(), 0.1f);
    EXPECT_EQ(game::PetternShow, 0);

    effects();
    tapOn(poster); // the thumbnail spins up
    EXPECT_EQ(effects(), std::vector<std::string>{"Trac.mp3"});
    EXPECT_EQ(game::PetternShow, 1);
    seconds(0.9);
    EXPECT_FLOAT_EQ(poster.scaleX(), 0.65f);
    EXPECT_FLOAT_EQ(poster.rotation(), 360);
    tapOn(poster); // while shown large: only the sound
    EXPECT_EQ(effects(), std::vector<std::string>{"Trac.mp3"});
    // This reaches 6.3 seconds after the thumbnail was tapped, with the poster still large. One
    // second later it is small again, so the tap in between did not extend the showing.
    seconds(5.4);
    EXPECT_FLOAT_EQ(poster.scaleX(), 0.65f);
    seconds(1);
    EXPECT_FLOAT_EQ(poster.scaleX(), 0.1f);
    EXPECT_EQ(game::PetternShow, 0);
}

TEST_F(TilePictureTest, APlacedPosterShrinksSoonAfterOpening) {
    Start();
    // Opening with the stone already placed uses a shorter clock: the middle size is reached
    // within 1.9 seconds instead of 6.2.
    game::Index_Pattern = 2;
    game::RingAlert& a = Open(15);
    EXPECT_TRUE(a.usedLook(Item::Stone).isVisible());
    seconds(1.9);
    EXPECT_FLOAT_EQ(a.usedLook(Item::Stone).scaleX(), 0.45f);
    seconds(1);
    EXPECT_FLOAT_EQ(a.usedLook(Item::Stone).scaleX(), 0.1f);
}

} // namespace
