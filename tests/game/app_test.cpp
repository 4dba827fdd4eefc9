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
    // Sizes match exactly or not at all: half a point off 1136x640 gives 0. The 5 sizes count in
    // both orientations, while 960x640 gives 4 but 640x960 gives 0.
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

// The pack's second density where the design is shown enlarged past a little, in device pixels.
TEST(PictureDensity, FollowsTheDesignsScaleInDevicePixels) {
    struct Case {
        Size window;
        float pixelsPerPoint;
        int density;
    };
    const Case cases[] = {
        {{1024, 768}, 1, 1},  {{1136, 640}, 1, 1},  {{1170, 877}, 1, 1}, {{1280, 960}, 1, 2},
        {{1920, 1080}, 1, 2}, {{2048, 1536}, 1, 2}, {{1024, 768}, 2, 2}, {{812, 375}, 3, 2},
        {{375, 812}, 3, 1},   {{3840, 2160}, 1, 3}, {{1024, 768}, 0, 1}, {{0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height << " at " << c.pixelsPerPoint);
        EXPECT_EQ(game::PictureDensity(c.window, c.pixelsPerPoint), c.density);
    }
}

// A screen layer with nothing on it, laid out for the engine's window.
class ProbeLayer : public game::ScreenLayer {
public:
    ProbeLayer() { ComputeScales(); }
    std::string_view ScreenName() const override { return "Probe"; }
};

class LayoutTest : public gametest::GameTest {};

TEST_F(LayoutTest, MappingsForEveryWindowShape) {
    struct Case {
        Size window;
        Vec2 centre;     // the design's centre: always the window's
        Vec2 bottomLeft; // the design's corner (0, 0): the spare space split on both sides
        Vec2 topRight;   // a corner button at (1000, 750): 24 and 18 design points in from the corner
        Vec2 barEnd;     // the bar at (1000, 55): centred across the window, on its bottom edge
    };
    const float s = 640.0f / 768.0f, t = 0.75f;
    const Case cases[] = {
        {{1024, 768}, {512, 384}, {0, 0}, {1000, 750}, {1000, 55}},
        {{2048, 1536}, {1024, 768}, {0, 0}, {2000, 1500}, {2000, 110}},
        {{1136, 640}, {568, 320}, {568 - 512 * s, 0}, {1136 - 24 * s, 640 - 18 * s}, {568 + 488 * s, 55 * s}},
        {{768, 1024}, {384, 512}, {0, 512 - 384 * t}, {768 - 24 * t, 1024 - 18 * t}, {384 + 488 * t, 55 * t}},
        {{1024, 1024}, {512, 512}, {0, 128}, {1000, 1006}, {1000, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        Launch(c.window);
        ProbeLayer layer;
        EXPECT_EQ(layer.scaleMin, std::min(layer.scaleX, layer.scaleY));
        const auto near = [](Vec2 got, Vec2 want) {
            EXPECT_NEAR(got.x, want.x, 1e-3);
            EXPECT_NEAR(got.y, want.y, 1e-3);
        };
        near(layer.GetPosition({512, 384}), c.centre);
        near(layer.GetPosition({0, 0}), c.bottomLeft);
        // The three names are one mapping.
        EXPECT_EQ(layer.GetPositionMin({100, 700}), layer.GetPosition({100, 700}));
        EXPECT_EQ(layer.GetPositionMin2({100, 700}), layer.GetPosition({100, 700}));
        near(layer.AtCorner({1000, 750}), c.topRight);
        // A corner button on the left keeps its distance from the left and the bottom edges.
        near(layer.AtCorner({40, 30}), {40 * layer.scaleMin, 30 * layer.scaleMin});
        near(layer.OnBar({1000, 55}), c.barEnd);
        platform.reset();
    }
}

TEST_F(LayoutTest, DeviceClassChangesNoMapping) {
    Launch({1136, 640});
    EXPECT_EQ(game::deviceCheck, 5);
    ProbeLayer a;
    game::deviceCheck = 0;
    ProbeLayer b;
    EXPECT_EQ(a.GetPosition({100, 100}), b.GetPosition({100, 100}));
    EXPECT_EQ(a.AtCorner({100, 100}), b.AtCorner({100, 100}));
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
    // Drops the calls recorded so far, so that the check below covers only the switch to the
    // background and back.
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
