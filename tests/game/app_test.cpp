#include "game_fixture.h"

#include "app/game_app.h"
#include "app/layout.h"
#include "app/progress.h"
#include "app/screen_info.h"

using engine::Size;
using engine::Vec2;

namespace {

TEST(WindowClassification, FollowsTheTableWithExactSizes) {
    struct Case {
        Size window;
        int deviceCheck;
    };
    const Case cases[] = {
        {{320, 568}, 5},     {{568, 320}, 5},     {{640, 1136}, 5}, {{1136, 640}, 5},
        {{960, 640}, 4},     {{640, 960}, 0},     {{1024, 768}, 0}, {{2048, 1536}, 0},
        {{1136.5f, 640}, 0}, {{1136, 640.5f}, 0}, {{768, 1024}, 0}, {{0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        EXPECT_EQ(game::ClassifyWindow(c.window), c.deviceCheck);
    }
}

// A screen that centres its uniform layout, as the close-ups over the moon board and the
// item-use scenes do.
class ProbeLayer : public game::ScreenLayer {
public:
    explicit ProbeLayer(bool centred) : centred_(centred) { ComputeScales(); }
    std::string_view ScreenName() const override { return "Probe"; }
    bool CentresUniformLayout() const override { return centred_; }

private:
    bool centred_;
};

class LayoutTest : public gametest::GameTest {};

TEST_F(LayoutTest, MappingsForEveryWindowShape) {
    struct Case {
        Size window;
        Vec2 position, uniform, centred;
    };
    const float s = 640.0f / 768.0f;
    // The centred mapping puts the design centre at the window centre whatever the shape; the
    // plain one rests the design on the bottom-left corner.
    const Case cases[] = {
        {{1024, 768}, {512, 384}, {512, 384}, {512, 384}},
        {{2048, 1536}, {1024, 768}, {1024, 768}, {1024, 768}},
        {{1136, 640}, {568, 320}, {512 * s, 384 * s}, {568, 320}},
        {{768, 1024}, {384, 512}, {384, 288}, {384, 512}},
        {{1024, 1024}, {512, 512}, {512, 384}, {512, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        Launch(c.window);
        ProbeLayer plain(false), centred(true);
        EXPECT_EQ(plain.scaleMin, std::min(plain.scaleX, plain.scaleY));
        EXPECT_EQ(plain.scaleAvg, (plain.scaleX + plain.scaleY) / 2);
        Vec2 p{512, 384};
        EXPECT_NEAR(plain.GetPosition(p).x, c.position.x, 1e-3);
        EXPECT_NEAR(plain.GetPosition(p).y, c.position.y, 1e-3);
        EXPECT_NEAR(plain.GetPositionMin(p).x, c.uniform.x, 1e-3);
        EXPECT_NEAR(plain.GetPositionMin(p).y, c.uniform.y, 1e-3);
        EXPECT_NEAR(centred.GetPositionMin(p).x, c.centred.x, 1e-3);
        EXPECT_NEAR(centred.GetPositionMin(p).y, c.centred.y, 1e-3);
        EXPECT_NEAR(plain.GetPositionMin2(p).x, c.centred.x, 1e-3);
        EXPECT_NEAR(plain.GetPositionMin2(p).y, c.centred.y, 1e-3);
        platform.reset();
    }
}

TEST_F(LayoutTest, DeviceClassChangesNoMapping) {
    Launch({1136, 640});
    EXPECT_EQ(game::deviceCheck, 5);
    ProbeLayer a(false);
    game::deviceCheck = 0;
    ProbeLayer b(false);
    EXPECT_EQ(a.GetPositionMin({100, 100}), b.GetPositionMin({100, 100}));
    EXPECT_EQ(a.GetPosition({100, 100}), b.GetPosition({100, 100}));
}

class LaunchTest : public gametest::GameTest {};

TEST_F(LaunchTest, LaunchShowsTheMenuAt60FramesPerSecondWithoutStatistics) {
    Launch({960, 640});
    EXPECT_EQ(game::deviceCheck, 4);
    EXPECT_EQ(engine().animationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(engine().displayStats());
    // The window is the game's: its name and its icon from the pack.
    EXPECT_EQ(platform->window().title(), "Quorvane");
    EXPECT_EQ(platform->window().iconSize(), (engine::Size{128, 128}));
    EXPECT_EQ(platform->window().attributes(), (engine::ContextAttributes{8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(game::DescribeRunningScreen().screen, "MainMenu");
}

TEST_F(LaunchTest, BackgroundAndForegroundOnlyStopAndRestartFrames) {
    Launch();
    seconds(1);
    calls();
    double before = engine().time();
    engine().enterBackground();
    seconds(5);
    EXPECT_EQ(engine().time(), before);
    engine().enterForeground();
    EXPECT_TRUE(calls().empty()); // no audio call either way
    seconds(1);
    EXPECT_EQ(game::DescribeRunningScreen().screen, "MainMenu");
}

} // namespace
