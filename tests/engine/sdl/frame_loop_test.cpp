// The desktop loop on a still screen: it waits for an event or for the next timer instead of
// running frames that do nothing, and the game's time keeps up with the clock's meanwhile.
#include "sdl_fixture.h"

#include "sdl_window.h"

#include "engine/touch.h"

#include <chrono>
#include <thread>

namespace sdltest {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class SdlFrameLoopTest : public SdlTest {
protected:
    // No sound: its loading is looked at every frame until it is in.
    engine::SdlOptions defaultOptions() const override {
        engine::SdlOptions options = SdlTest::defaultOptions();
        options.sound = false;
        return options;
    }
    // Runs the loop until the screen is drawn.
    void settle() {
        addSprite(writePicture(dir, "still.png", 64, 64, {200, 40, 40, 255}), {100, 100});
        engine().textures().finishDecoding();
        for (int i = 0; i < 10 && engine().drawnFrameCount() == 0; ++i)
            ASSERT_TRUE(platform->runFrame(engine()));
        ASSERT_GT(engine().drawnFrameCount(), 0u);
    }
};

TEST_F(SdlFrameLoopTest, AStillScreenSleepsUntilItsTimerAndWalksNoSceneMeanwhile) {
    settle();
    double firedAt = -1, firedGameTime = -1;
    const auto start = Clock::now();
    const double gameStart = engine().time();
    const std::uint64_t walks = engine().sceneWalkCount();
    const std::uint64_t frames = engine().frameCount();
    scene->scheduleOnce(
        "later",
        [&](float) {
            firedAt = since(start);
            firedGameTime = engine().time() - gameStart;
        },
        0.4);
    int turns = 0;
    while (firedAt < 0 && since(start) < 5) {
        ASSERT_TRUE(platform->runFrame(engine()));
        ++turns;
    }
    ASSERT_GE(firedAt, 0) << "the timer never ran";
    // The frames slept through were run when the loop woke, the timer in its own frame: the
    // game's time is the clock's.
    EXPECT_NEAR(firedGameTime, 0.4, 1.5 / 60);
    EXPECT_GT(firedAt, 0.3);
    // Twenty-odd frames ran in a handful of turns of the loop, and only the timer's frame, in
    // which something ran, walked the scene.
    EXPECT_GE(engine().frameCount() - frames, 24u);
    EXPECT_LT(turns, 8);
    EXPECT_LE(engine().sceneWalkCount() - walks, 1u);
}

TEST_F(SdlFrameLoopTest, AnEventWakesASleepingLoopAndReachesTheScene) {
    settle();
    scene->scheduleOnce(
        "far", [](float) {}, 30);
    int touches = 0;
    auto listener = engine::TouchListener::create();
    listener->onBegan = [&](const engine::TouchList&) { ++touches; };
    engine().addTouchListener(listener, scene.get());
    std::thread pusher([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = 100;
        e.button.y = 100;
        e.button.windowID = platform->window().windowId();
        SDL_PushEvent(&e);
    });
    const auto start = Clock::now();
    while (touches == 0 && since(start) < 5)
        ASSERT_TRUE(platform->runFrame(engine()));
    pusher.join();
    EXPECT_EQ(touches, 1);
    // The game's time went on while the loop slept.
    EXPECT_GT(engine().time(), 0.15);
}

} // namespace
} // namespace sdltest
