// The browser backend's arithmetic and bookkeeping: frame pacing, the canvas matrix and the
// numbering of touches.
#include "canvas_geometry.h"
#include "frame_pacer.h"
#include "touch_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr double kInterval = 1.0 / 60.0;

// Feeds callbacks at the given gaps (seconds) and returns the steps of each.
std::vector<int> pace(FramePacer& pacer, double& now, const std::vector<double>& gaps) {
    std::vector<int> steps;
    for (double gap : gaps) {
        now += gap;
        steps.push_back(pacer.advance(now, kInterval));
    }
    return steps;
}

TEST(FramePacer, ShowsAFrameAtOnceThenFollowsTheClock) {
    FramePacer pacer;
    double now = 12.5;
    EXPECT_EQ(pacer.advance(now, kInterval), 1);

    // 60 Hz displays that run a little slow or fast, with frames a little early and late: one
    // step every time, never a skipped frame followed by a double one.
    for (double rate : {59.94, 60.0, 60.1}) {
        std::vector<double> jittery;
        for (int i = 0; i < 3600; ++i)
            jittery.push_back(1 / rate + (i % 2 ? 0.0002 : -0.0002));
        for (int s : pace(pacer, now, jittery))
            ASSERT_EQ(s, 1) << rate << " Hz";
    }

    // 30 Hz: two steps a frame. 120 Hz: one step every other frame.
    for (int s : pace(pacer, now, std::vector<double>(50, 2 * kInterval)))
        EXPECT_EQ(s, 2);
    int total = 0;
    for (int s : pace(pacer, now, std::vector<double>(120, kInterval / 2))) {
        EXPECT_LE(s, 1);
        total += s;
    }
    EXPECT_NEAR(total, 60, 1);
}

TEST(FramePacer, GameTimeFollowsRealTime) {
    std::mt19937 random(7);
    double start = 100;

    // Display frames that are no whole number of steps long: game time stays within half a step.
    {
        FramePacer pacer;
        std::uniform_int_distribution<int> pick(0, 3);
        const double gaps[] = {kInterval * 0.5, kInterval * 0.75, kInterval * 1.4, kInterval * 2.5};
        double now = start;
        long steps = pacer.advance(now, kInterval);
        for (int i = 0; i < 5000; ++i) {
            now += gaps[pick(random)];
            steps += pacer.advance(now, kInterval);
            // The first step stands for the frame shown at `start`.
            double gameTime = (steps - 1) * kInterval;
            ASSERT_LE(std::abs(gameTime - (now - start)), kInterval / 2 + 1e-9) << "after frame " << i;
        }
    }
    // Any frames at all: at most 3% off, plus half a step.
    {
        FramePacer pacer;
        std::uniform_real_distribution<double> gap(0.004, 0.045);
        double now = start;
        long steps = pacer.advance(now, kInterval);
        for (int i = 0; i < 5000; ++i) {
            now += gap(random);
            steps += pacer.advance(now, kInterval);
            double gameTime = (steps - 1) * kInterval, realTime = now - start;
            ASSERT_LE(std::abs(gameTime - realTime), kInterval / 2 + FramePacer::kSnap * realTime + 1e-9)
                << "after frame " << i;
        }
    }
}

TEST(FramePacer, DropsTheBacklogOfAStallAndIgnoresTimeBeforeARestart) {
    FramePacer pacer;
    double now = 0;
    pacer.advance(now, kInterval);
    now += 1.0; // one second without a frame
    EXPECT_EQ(pacer.advance(now, kInterval), FramePacer::kMaxSteps);
    EXPECT_EQ(pacer.owed(), 0);
    now += kInterval;
    EXPECT_EQ(pacer.advance(now, kInterval), 1);

    pacer.restart();
    now += 30; // hidden for half a minute
    EXPECT_EQ(pacer.advance(now, kInterval), 1);
    now += kInterval;
    EXPECT_EQ(pacer.advance(now, kInterval), 1);

    // A clock that steps back gives no steps and no debt.
    EXPECT_EQ(pacer.advance(now - 1, kInterval), 0);
    EXPECT_EQ(pacer.advance(now - 1 + kInterval, kInterval), 1);
}

TEST(CanvasGeometry, BackingStoreHasOnePixelPerDevicePixel) {
    EXPECT_EQ(backingSizeFor({1136, 640}, 2), (BackingSize{2272, 1280}));
    EXPECT_EQ(backingSizeFor({1024, 768}, 1), (BackingSize{1024, 768}));
    EXPECT_EQ(backingSizeFor({411.43f, 731}, 2.625), (BackingSize{1080, 1919}));
    // Nonsense ratios count as 1; an empty page still has a pixel.
    EXPECT_EQ(backingSizeFor({300, 200}, 0), (BackingSize{300, 200}));
    EXPECT_EQ(backingSizeFor({0, 0}, 3), (BackingSize{1, 1}));
}

struct Point2 {
    double x, y;
};

Point2 apply(const CanvasMatrix& m, double u, double v) { return {m.a * u + m.c * v + m.e, m.b * u + m.d * v + m.f}; }

TEST(CanvasGeometry, PictureRowsFromTheTopLandWhereTheEngineWantsThem) {
    // A 40 x 20 picture whose bottom-left corner the engine puts at window point (100, 50), on a
    // 200 x 100 point view drawn at 2 device pixels per point.
    AffineTransform toWindow{1, 0, 0, 1, 100, 50};
    CanvasMatrix m = canvasMatrixFor(toWindow, 20, {200, 100}, {400, 200});
    Point2 topLeft = apply(m, 0, 0), bottomRight = apply(m, 40, 20);
    EXPECT_DOUBLE_EQ(topLeft.x, 200);
    EXPECT_DOUBLE_EQ(topLeft.y, 60); // window y 70 is 30 points below the top
    EXPECT_DOUBLE_EQ(bottomRight.x, 280);
    EXPECT_DOUBLE_EQ(bottomRight.y, 100);
}

TEST(CanvasGeometry, FollowsRotationScaleAndShearExactly) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-3, 3);
    const Size view{1136, 640};
    const BackingSize backing{2272, 1280};
    for (int i = 0; i < 200; ++i) {
        AffineTransform t{any(random), any(random), any(random), any(random), any(random) * 100, any(random) * 100};
        const float h = 37;
        CanvasMatrix m = canvasMatrixFor(t, h, view, backing);
        for (Point2 uv : {Point2{0, 0}, Point2{12, 0}, Point2{0, 37}, Point2{25, 17}}) {
            // picture pixel -> content point (y up) -> window point -> device pixel (y down)
            Vec2 w = t.apply({static_cast<float>(uv.x), h - static_cast<float>(uv.y)});
            Point2 expected{2.0 * w.x, 2.0 * (view.height - w.y)};
            Point2 got = apply(m, uv.x, uv.y);
            ASSERT_NEAR(got.x, expected.x, 1e-2) << "transform " << i;
            ASSERT_NEAR(got.y, expected.y, 1e-2) << "transform " << i;
        }
    }
}

TEST(CanvasGeometry, APartFrameCoversTheChangedPointsInWholePixelsAndSkipsPicturesThatMissThem) {
    const Size view{200, 100};
    const BackingSize backing{400, 200};
    // Points (10.2, 20) to (30, 40.5), y up: pixels x 20.4 to 60, y (100 - 40.5) * 2 = 119 to 160,
    // widened to whole pixels and two more each side.
    EXPECT_EQ(changedPixelsFor({{10.2f, 20}, {19.8f, 20.5f}}, view, backing), (PixelRect{18, 117, 44, 45}));
    // Kept inside the canvas.
    EXPECT_EQ(changedPixelsFor({{-5, -5}, {500, 500}}, view, backing), (PixelRect{0, 0, 400, 200}));

    const PixelRect part = changedPixelsFor({{100, 40}, {20, 20}}, view, backing); // pixels 198..242, 78..122
    auto at = [&](float x, float y) { return canvasMatrixFor({1, 0, 0, 1, x, y}, 10, view, backing); };
    EXPECT_TRUE(drawMeets(at(95, 45), 10, 10, part)) << "overlaps the left edge";
    EXPECT_FALSE(drawMeets(at(80, 45), 10, 10, part)) << "wholly left of it";
    EXPECT_FALSE(drawMeets(at(105, 80), 10, 10, part)) << "wholly above it";
    // A picture turned a quarter round is judged by where it lands, not by its own box.
    const float c = 0, s = 1;
    EXPECT_TRUE(drawMeets(canvasMatrixFor({c, -s, s, c, 105, 70}, 10, view, backing), 40, 10, part));
    EXPECT_FALSE(drawMeets(canvasMatrixFor({c, -s, s, c, 150, 70}, 10, view, backing), 40, 10, part));
    EXPECT_FALSE(drawMeets(at(105, 45), 10, 10, PixelRect{}));
}

std::vector<TouchEvent> take(TouchInput& input) {
    std::vector<TouchEvent> out;
    input.take(out);
    return out;
}

TEST(TouchInput, TheMouseIsTouchZeroAndMovesOnlyWhileHeld) {
    TouchInput input;
    input.mouseMoved({5, 5});
    input.mouseUp({5, 5});
    EXPECT_TRUE(take(input).empty());

    input.mouseDown({10, 20});
    input.mouseMoved({10, 20}); // no movement, no event
    input.mouseMoved({12, 24});
    input.mouseUp({13, 25});
    input.mouseMoved({40, 40});
    auto events = take(input);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[1].phase, TouchPhase::Moved);
    EXPECT_EQ(events[2].phase, TouchPhase::Ended);
    for (const TouchEvent& e : events) {
        ASSERT_EQ(e.points.size(), 1u);
        EXPECT_EQ(e.points[0].id, 0);
    }
    EXPECT_EQ(events[1].points[0].locationInView, (Vec2{12, 24}));
    EXPECT_EQ(events[2].points[0].locationInView, (Vec2{13, 25}));
    EXPECT_TRUE(take(input).empty()) << "take() forgets what it handed over";
}

TEST(TouchInput, EveryFingerHasItsOwnNumberAndFreedNumbersAreReused) {
    TouchInput input;
    // Browsers' identifiers are arbitrary, even huge.
    input.touchesBegan({{9001, {1, 1}}, {-4, {2, 2}}});
    input.touchesMoved({{-4, {3, 3}}});
    input.touchesEnded({{9001, {1, 1}}});
    input.touchesBegan({{77, {5, 5}}});
    auto events = take(input);
    ASSERT_EQ(events.size(), 4u);
    ASSERT_EQ(events[0].points.size(), 2u) << "fingers that go down together make one event";
    EXPECT_EQ(events[0].points[0].id, 1);
    EXPECT_EQ(events[0].points[1].id, 2);
    EXPECT_EQ(events[1].points[0].id, 2);
    EXPECT_EQ(events[1].points[0].locationInView, (Vec2{3, 3}));
    EXPECT_EQ(events[2].phase, TouchPhase::Ended);
    EXPECT_EQ(events[2].points[0].id, 1);
    EXPECT_EQ(events[3].points[0].id, 1) << "the lowest free number";
    EXPECT_EQ(input.fingerCount(), 2u);
}

TEST(TouchInput, IgnoresFingersItNeverSawGoDown) {
    TouchInput input;
    input.touchesMoved({{5, {1, 1}}});
    input.touchesEnded({{5, {1, 1}}});
    EXPECT_TRUE(take(input).empty());

    input.touchesBegan({{1, {0, 0}}});
    input.touchesMoved({{1, {4, 4}}, {2, {9, 9}}}); // finger 2 began before the page listened
    auto events = take(input);
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(events[1].points.size(), 1u);
    EXPECT_EQ(events[1].points[0].id, 1);

    // A finger whose end was lost starts over with the same number.
    input.touchesBegan({{1, {6, 6}}});
    events = take(input);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].points[0].id, 1);
    EXPECT_EQ(input.fingerCount(), 1u);
}

TEST(TouchInput, CancellingEndsTheMouseAndEveryFinger) {
    TouchInput input;
    input.mouseDown({1, 1});
    input.touchesBegan({{10, {2, 2}}, {11, {3, 3}}});
    input.touchesMoved({{11, {4, 4}}});
    take(input);

    input.cancelAll();
    auto events = take(input);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, TouchPhase::Cancelled);
    EXPECT_EQ(events[0].points[0].id, 0);
    EXPECT_EQ(events[1].phase, TouchPhase::Cancelled);
    ASSERT_EQ(events[1].points.size(), 2u);
    EXPECT_EQ(events[1].points[1].locationInView, (Vec2{4, 4})) << "where the finger was last seen";

    // Whatever the browser still reports about them afterwards is ignored.
    input.touchesEnded({{10, {2, 2}}});
    input.mouseUp({1, 1});
    EXPECT_TRUE(take(input).empty());
    EXPECT_EQ(input.fingerCount(), 0u);
}

} // namespace
