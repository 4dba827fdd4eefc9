// The finale in the exit door's close-up: the key turn, the end panel, the figures and the pieces.
#include "closeup_fixture.h"
#include "on_screen.h"
#include "window_shapes.h"

#include "app/progress.h"
#include "app/screen_info.h"
#include "bridge/interface_jni.h"
#include "closeup/exit_door.h"

#include <engine/engine.h>

#include <algorithm>

using engine::Vec2;
using game::Item;

namespace {

class FinaleTest : public closeuptest::CloseUpTest {
protected:
    // MORE GAMES shows where a host answers the bridge, as on Android.
    void SetUp() override {
        closeuptest::CloseUpTest::SetUp();
        game::InterfaceJNI::PretendHost(true);
    }
    void TearDown() override {
        game::InterfaceJNI::PretendHost(std::nullopt);
        closeuptest::CloseUpTest::TearDown();
    }
    // Opens the door with the key held and applies it; returns with the finale started.
    game::RingAlert& applyKey() {
        game::Index_YellowKey = 1;
        game::RingAlert& a = Open(22);
        tap(600, 600);
        return a;
    }
    std::vector<const engine::Node*> atZ(const game::RingAlert& a, int z) {
        std::vector<const engine::Node*> out;
        for (const auto& c : a.children())
            if (c->zOrder() == z) out.push_back(c.get());
        return out;
    }
};

TEST_F(FinaleTest, TheKeyTurnsTheDoorOpensAndThePanelGrows) {
    Start();
    game::RingAlert& a = applyKey();
    engine::Sprite& key = a.icon(Item::YellowKey);
    seconds(1);
    EXPECT_EQ(key.pictureFile(), "Key_Yellow_1_2-ipad.png");
    seconds(0.85);
    EXPECT_TRUE(key.isVisible());
    EXPECT_TRUE(a.touchListener->isEnabled());
    seconds(0.1); // 1.9 s after the tap
    EXPECT_FALSE(key.isVisible());
    EXPECT_FALSE(a.touchListener->isEnabled());
    EXPECT_EQ(puzzleOf<game::ExitDoor>(a).door()->pictureFile(), "Exit_Door_1_1-ipad.png");
    EXPECT_TRUE(a.replayButton->isVisible());
    effects();
    seconds(1);
    EXPECT_FLOAT_EQ(a.gameOverPanel->scaleX(), 1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Taskcompleted.mp3", "excellent1.mp3"}));
    const auto figures = atZ(a, 50);
    ASSERT_EQ(figures.size(), 5u);
    const Vec2 points[] = {{140, 544}, {512, 690}, {878, 504}, {156, 244}, {874, 224}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(figures[i]->position(), points[i]);
        EXPECT_FLOAT_EQ(figures[i]->scaleX(), 1.5f);
    }
    auto dance = engine().animations().find("animation1");
    ASSERT_NE(dance, nullptr);
    ASSERT_EQ(dance->frames().size(), 29u);
    EXPECT_EQ(dance->frames().front(), "image 408.png");
    EXPECT_EQ(dance->frames()[27], "image 354.png");
    EXPECT_EQ(dance->frames().back(), "image 351.png");
    EXPECT_DOUBLE_EQ(dance->delayPerFrame(), 0.19);
    seconds(1);
    EXPECT_FLOAT_EQ(a.replayButton->scaleX(), 1);
    EXPECT_EQ(a.replayButton->position(), (Vec2{512, 380}));
}

// At every window shape the end panel shows whole with both buttons on it, the figures dance
// clear of it and inside the window, and the pieces fall behind the panel and its buttons.
class FinaleShapeTest : public FinaleTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(FinaleShapeTest, ThePanelAndItsButtonsShowWholeAndNothingCoversThem) {
    Start(GetParam());
    game::RingAlert& a = applyKey();
    seconds(6);
    const engine::Rect panel = a.gameOverPanel->boundingBox();
    EXPECT_EQ(closeuptest::Where(panel, a.windowSize), closeuptest::InWindow::Whole);
    for (const auto& button : {a.replayButton, a.moreGamesButton}) {
        const engine::Rect box = button->boundingBox();
        EXPECT_TRUE(panel.contains(box.origin) && panel.contains({box.maxX(), box.maxY()}))
            << "a button sticks out of the panel";
    }
    const auto figures = atZ(a, 50);
    ASSERT_EQ(figures.size(), 5u);
    for (const engine::Node* figure : figures) {
        EXPECT_EQ(closeuptest::Where(figure->boundingBox(), a.windowSize), closeuptest::InWindow::Whole);
        EXPECT_FALSE(figure->boundingBox().intersects(panel)) << "a figure stands on the panel";
    }
    ASSERT_FALSE(atZ(a, 110).empty());
    EXPECT_GT(a.gameOverPanel->zOrder(), 110);
    EXPECT_GT(a.gameOverMenu->zOrder(), 110);
    EXPECT_EQ(closeuptest::CutByTheEdge(a, 110), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, FinaleShapeTest, ::testing::ValuesIn(gametest::kWindowShapes),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

TEST_F(FinaleTest, PiecesFallInBatchesThatNeverPileUp) {
    Start();
    game::RingAlert& a = applyKey();
    seconds(4.35);
    EXPECT_TRUE(atZ(a, 110).empty());
    seconds(0.1); // the first batch, 4.4 s after the tap
    auto batch = atZ(a, 110);
    ASSERT_EQ(batch.size(), 24u);
    int unseen = 0;
    for (const engine::Node* piece : batch) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(piece);
        ASSERT_NE(sprite, nullptr);
        if (!sprite->isVisible()) {
            ++unseen;
            EXPECT_EQ(sprite->pictureFile(), "b8.png");
        }
    }
    EXPECT_EQ(unseen, 1);
    std::size_t most = 0;
    for (int f = 0; f < 60 * 20; ++f) {
        frames(1);
        most = std::max(most, atZ(a, 110).size());
        for (const engine::Node* piece : atZ(a, 110))
            ASSERT_GE(piece->position().y, 100.0f);
    }
    EXPECT_LE(most, 120u);
    EXPECT_GT(most, 72u); // batches overlap: more than three are falling at the busiest moment
}

TEST_F(FinaleTest, AfterMoreGamesATouchRunsTheFinaleAgainAndTheStreamKeepsItsPace) {
    Start();
    game::RingAlert& a = applyKey();
    seconds(5);
    calls();
    tapOn(*a.moreGamesButton);
    auto c = calls();
    EXPECT_NE(std::find(c.begin(), c.end(), "bridge MoreGame"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), "effect BtnSound.mp3"), c.end());
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    EXPECT_TRUE(a.touchListener->isEnabled());
    EXPECT_EQ(closeup(), &a);

    tap(600, 650); // applies the key again (the room below takes the touch as well)
    seconds(3);
    EXPECT_EQ(atZ(a, 50).size(), 10u);
    // The stream keeps its 1.5 s period: a batch every 90 frames.
    // A new batch shows in the frame it is made: its pieces still stand on their start points.
    std::vector<int> batchFrames;
    for (int f = 0; f < 360; ++f) {
        frames(1);
        const auto pieces = atZ(a, 110);
        if (std::any_of(pieces.begin(), pieces.end(), [](const engine::Node* p) { return p->position().y == 880; }))
            batchFrames.push_back(f);
    }
    ASSERT_GE(batchFrames.size(), 3u);
    for (std::size_t i = 1; i < batchFrames.size(); ++i)
        EXPECT_EQ(batchFrames[i] - batchFrames[i - 1], 90);
}

// After more games the room takes touches again and may open another close-up over the finale;
// only the close-up opened last answers them, so the door no longer takes the key, during that
// close-up or after it.
TEST_F(FinaleTest, ACloseUpOpenedOverTheFinaleLeavesTheDoorBeneathInert) {
    Start();
    game::RingAlert& door = applyKey();
    seconds(5);
    tapOn(*door.moreGamesButton);
    game::RingAlert& clue = Open(8);
    EXPECT_NE(&clue, &door);
    effects();
    tap(600, 300);
    seconds(3);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(atZ(door, 50).size(), 5u); // no second round of figures
    tap(900, 146);                       // closes the clue
    EXPECT_EQ(closeup(), &door);
    tap(600, 300);
    seconds(3);
    EXPECT_EQ(atZ(door, 50).size(), 5u);
}

TEST_F(FinaleTest, ReplayLeavesForTheMenuAndPlayStartsAFreshGame) {
    Start();
    game::deviceCheck = 5;
    game::Index_SkyBall = 3;
    game::Index_65 = 1;
    game::RingAlert& a = applyKey();
    engine().store().setInteger("Tag3", 1);
    seconds(5);
    tapOn(*a.replayButton);
    EXPECT_EQ(game::DescribeRunningScreen().screen, "MainMenu");
    EXPECT_EQ(game::Index_Replay, 1);
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    EXPECT_EQ(game::Index_SkyBall, 3); // still in place until play
    seconds(3);
    tap(500, 150); // play
    EXPECT_EQ(game::DescribeRunningScreen().screen, "LeftRoom");
    for (const auto& v : game::kProgressVariables) {
        if (v.value != &game::deviceCheck) {
            EXPECT_EQ(*v.value, 0) << v.name;
        }
    }
    EXPECT_EQ(game::deviceCheck, 5);
    EXPECT_EQ(engine().store().getInteger("Tag3"), 1); // play leaves the persisted keys alone
    EXPECT_EQ(engine().store().getInteger("IsFirstAttttttt"), 1);
}

// Without a host (the desktop, the web) nothing would open a more-games page: PLAY AGAIN stands
// alone in the middle of the panel, and still replays.
TEST_F(FinaleTest, WithoutAHostPlayAgainStandsAloneInTheMiddleOfThePanel) {
    game::InterfaceJNI::PretendHost(false);
    Start();
    game::RingAlert& a = applyKey();
    seconds(6);
    EXPECT_FALSE(a.moreGamesButton->isVisible());
    EXPECT_TRUE(a.replayButton->isVisible());
    EXPECT_EQ(a.replayButton->position(), a.gameOverPanel->position());
    calls();
    tapOn(*a.moreGamesButton); // where it would be: nothing
    auto c = calls();
    EXPECT_EQ(std::find(c.begin(), c.end(), "bridge MoreGame"), c.end());
    EXPECT_EQ(game::IS_ALERTOPEN, 1);
    tapOn(*a.replayButton);
    EXPECT_EQ(game::DescribeRunningScreen().screen, "MainMenu");
}

} // namespace
