/*
 * Checks the engine's life cycle: stopping and restarting the loop, launching an application, and
 * replacing the running scene. The tests drive the engine through the fixture's simulated clock
 * and read back engine time, timers, positions and the window's state.
 */
#include "engine_fixture.h"

#include "engine/actions.h"
#include "engine/application.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class FrameLoopTest : public EngineTest {};

TEST_F(FrameLoopTest, StoppedLoopFreezesTimersAndActionsAndTheyResumeWhereTheyWere) {
    auto n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule(
        "tick", [&](float) { ++ticks; }, 1.0);
    n->runAction(moveTo(2.0, {200, 0}));
    seconds(0.5);
    engine().stopAnimation();
    double frozenAt = engine().time();
    // The platform's clock moves on by 10 s, but none of it may be made up later. After the
    // restart 0.5 s + 0.5 s complete the 1.0 s timer once, and the move is halfway through its 2
    // s.
    seconds(10);
    EXPECT_EQ(engine().time(), frozenAt);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(n->position().x, 50, 0.01);
    engine().startAnimation();
    seconds(0.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(n->position().x, 100, 0.01);
}

// Writes down the order in which the engine calls it. Stopping and starting the loop is done by
// the application's own handlers.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    bool onLaunch() override {
        calls.push_back("launch");
        Engine::get().setView(View::create("My Game"));
        return true;
    }
    void onBackground() override {
        calls.push_back("background");
        Engine::get().stopAnimation();
    }
    void onForeground() override {
        calls.push_back("foreground");
        Engine::get().startAnimation();
    }
    void initContextAttributes() override {
        calls.push_back("attributes");
        View::setContextAttributes({8, 8, 8, 8, 24, 8});
    }
};

TEST_F(FrameLoopTest, LaunchHandsTheAttributesToTheViewBeforeItExists) {
    RecordingApp app;
    // Other values set first, so the check below passes only if launch() applies the application's
    // attributes before the view is made.
    View::setContextAttributes({5, 6, 5, 0, 16, 0});
    EXPECT_TRUE(engine().launch(app));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attributes", "launch"}));
    EXPECT_EQ(platform->window().title(), "My Game");
    EXPECT_EQ(platform->window().attributes(), (ContextAttributes{8, 8, 8, 8, 24, 8}));
    engine().enterBackground();
    EXPECT_FALSE(engine().isAnimating());
    engine().enterForeground();
    EXPECT_TRUE(engine().isAnimating());
}

TEST_F(FrameLoopTest, ReplacingTheSceneCleansUpTheOldOneAtOnce) {
    auto old = Node::create();
    scene->addChild(old);
    int calls = 0;
    old->schedule(
        "tick", [&](float) { ++calls; }, 0.001);
    // Watches the old scene without keeping it alive. The fixture's own pointer is dropped below
    // for the same reason, while "old" keeps just the child node, so its timer can still be asked
    // about.
    std::weak_ptr<Scene> oldScene = scene;
    auto next = Scene::create();
    engine().replaceScene(next);
    scene.reset();
    EXPECT_EQ(engine().runningScene(), next.get());
    // A timer of 0.001 s would be due in each of these frames if it were still running.
    frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(old->isScheduled("tick"));
    EXPECT_TRUE(oldScene.expired());
    // Gives the fixture the scene that is running now, in place of the pointer dropped above.
    scene = next;
}

} // namespace
