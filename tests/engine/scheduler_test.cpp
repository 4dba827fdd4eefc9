/*
 * Checks when the engine runs timers, watches and actions, using the headless platform to step
 * time by frames of a sixtieth of a second. The tests hang callbacks on a node in the running
 * scene, advance by frames or seconds, and then compare what the callbacks counted or recorded.
 * The later tests also ask the scheduler itself how many frames will pass before something is due.
 * Nothing waits for real time, so the counts can be exact.
 */
#include "engine_fixture.h"

#include "engine/actions.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class SchedulerTest : public EngineTest {
protected:
    // Made with the fixture object, before SetUp() starts the engine, and put into the scene
    // there.
    std::shared_ptr<Node> node = Node::create();
    void SetUp() override {
        // The base must go first: it creates the scene the node is added to.
        EngineTest::SetUp();
        scene->addChild(node);
    }
};

TEST_F(SchedulerTest, IntervalsAtOrBelowOneFrameRunOncePerFrame) {
    // An interval of 0.001 s fits about sixteen times into one frame, yet the missed runs are not
    // made up.
    int fast = 0, exact = 0;
    node->schedule(
        "fast", [&](float) { ++fast; }, 0.001);
    node->schedule(
        "exact", [&](float) { ++exact; }, 1.0 / 60);
    frames(10);
    EXPECT_EQ(fast, 10);
    EXPECT_EQ(exact, 10);
}

TEST_F(SchedulerTest, RepeatFiresEveryIntervalFromTheNextFrameOn) {
    std::vector<double> times;
    node->schedule(
        "burst", [&](float) { times.push_back(engine().time()); }, 3.0);
    seconds(9.0);
    // The first run comes after a full interval, not at once, so nine seconds hold three runs and
    // not four.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 3.0, 1e-6);
    EXPECT_NEAR(times[1], 6.0, 1e-6);
    EXPECT_NEAR(times[2], 9.0, 1e-6);
}

TEST_F(SchedulerTest, SchedulingAnActiveRepeatAgainOnlyChangesItsInterval) {
    int first = 0, second = 0;
    node->schedule(
        "tick", [&](float) { ++first; }, 1.0);
    seconds(0.5);
    // Only the interval is taken from this call. The callback given here is dropped, as `second`
    // staying at 0 shows.
    node->schedule(
        "tick", [&](float) { ++second; }, 2.0);
    seconds(1.0); // 1.5 s since the start: the old interval would have fired once
    EXPECT_EQ(first, 0);
    seconds(0.5); // 2.0 s: elapsed time was kept, the new interval is reached
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, OnceRunsOnceAfterItsDelayAndUnscheduleStopsARepeat) {
    int once = 0, repeat = 0;
    node->scheduleOnce(
        "unlock", [&](float) { ++once; }, 2.0);
    node->schedule(
        "tick",
        [&](float) {
            // The repeat stops itself from inside its own callback, at about 0.45 s. Left running,
            // it would be called some thirty times by the end of the test.
            if (++repeat == 3) node->unschedule("tick");
        },
        0.15);
    seconds(1.99);
    EXPECT_EQ(once, 0);
    // This reaches 4.99 s, late enough for a second run at 4 s to show if the one-shot repeated.
    seconds(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 3);
    EXPECT_FALSE(node->isScheduled("unlock"));
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, RemoveWithCleanUpStopsPendingCallbacksOfTheNodeAndItsChildren) {
    auto child = Node::create();
    node->addChild(child);
    int calls = 0;
    // The action and the timer are both due at 0.5 s, and the node is removed at 0.25 s. They sit
    // on the child, so the clean-up has to reach below the removed node.
    child->runAction(sequence({delay(0.5), callback([&] { ++calls; })}));
    child->scheduleOnce(
        "later", [&](float) { ++calls; }, 0.5);
    seconds(0.25);
    node->removeFromParent(true);
    scene->addChild(node); // back in the scene: nothing of the old schedule survives
    seconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(child->runningActionCount(), 0);
}

TEST_F(SchedulerTest, ACallbackMayRemoveItsOwnNode) {
    auto doomed = Node::create();
    std::weak_ptr<Node> watch = doomed;
    scene->addChild(doomed);
    doomed->scheduleOnce(
        "bye",
        [&](float) {
            // The scene's hold and the test's own pointer are both dropped while the callback is
            // still running. The weak pointer then shows that nothing else keeps the node alive.
            doomed->removeFromParent();
            doomed.reset();
        },
        0.1);
    seconds(0.2);
    EXPECT_TRUE(watch.expired());
}

// A paused node's timers and actions stand still with those of its descendants, except below a
// descendant set to keep running; a one-shot resumes with the time it had left.
TEST_F(SchedulerTest, APausedSubtreeStandsStillButADescendantSetRunningGoesOn) {
    auto child = Node::create(), panel = Node::create(), underPanel = Node::create();
    node->addChild(child);
    node->addChild(panel);
    panel->addChild(underPanel);
    int childTicks = 0, panelTicks = 0, once = 0;
    child->schedule(
        "tick", [&](float) { ++childTicks; }, 0);
    underPanel->schedule(
        "tick", [&](float) { ++panelTicks; }, 0);
    child->scheduleOnce(
        "once", [&](float) { ++once; }, 1.0);
    // Half a second is spent before the pause, which leaves 1.5 s of the move and 0.5 s of the
    // one-shot.
    child->runAction(moveTo(2.0, {120, 0}));
    seconds(0.5);
    const Vec2 at = child->position();

    node->setPause(Node::Pause::Paused);
    // The panel's own setting wins over its parent's, and `underPanel`, which has none, follows
    // the panel.
    panel->setPause(Node::Pause::Running);
    EXPECT_TRUE(child->isPaused());
    EXPECT_FALSE(underPanel->isPaused());
    const int ticked = childTicks, panelTicked = panelTicks;
    seconds(3);
    EXPECT_EQ(childTicks, ticked);
    EXPECT_EQ(child->position(), at);
    EXPECT_EQ(once, 0);
    // Three seconds are 180 frames, so 100 leaves a wide margin.
    EXPECT_GT(panelTicks, panelTicked + 100);

    node->setPause(Node::Pause::Inherit);
    panel->setPause(Node::Pause::Inherit);
    seconds(0.4);
    EXPECT_EQ(once, 0) << "half a second was left of it";
    seconds(0.2);
    EXPECT_EQ(once, 1);
    // With the 0.5 s before the pause and the 0.6 s since, this makes 2.6 s of running time,
    // enough for the move of two seconds to end.
    seconds(1.5);
    EXPECT_EQ(child->position(), (Vec2{120, 0}));
    EXPECT_GT(childTicks, ticked);
}

} // namespace

namespace {

TEST_F(SchedulerTest, AWatchRunsOnlyInTheFramesWhereItIsDueAndHearsTheTimeSinceItsLastRun) {
    bool due = false;
    std::vector<float> passed;
    // The first function is asked whether the watch is due; the second is its run.
    node->watch(
        "check", [&] { return due; }, [&](float dt) { passed.push_back(dt); });
    frames(5);
    EXPECT_TRUE(passed.empty());
    due = true;
    frames(1);
    due = false;
    frames(3);
    due = true;
    frames(1);
    ASSERT_EQ(passed.size(), 2u);
    // The first run hears every frame since it was scheduled, the second the four since then.
    EXPECT_NEAR(passed[0], 6.0 / 60, 1e-6);
    EXPECT_NEAR(passed[1], 4.0 / 60, 1e-6);
    // Ten frames have passed, but only the two runs count, not the frames in which the watch was
    // found not due.
    EXPECT_EQ(engine().scheduler().watchRunCount(), 2u);
}

TEST_F(SchedulerTest, QuietFramesCountTheFramesBeforeTheFirstCallbackDue) {
    const double frame = 1.0 / 60;
    struct Case {
        const char* what;
        std::function<void(Node&)> schedule;
        // A timer due in frame n leaves n - 1 quiet ones: a quarter of a second is 15 frames, so
        // 14. Two seconds would give 119, which the limit cuts to 100.
        std::uint64_t quiet; // with a limit of 100 frames
    };
    bool due = false;
    const Case cases[] = {
        {"nothing scheduled", [](Node&) {}, 100},
        {"a repeat of every frame",
         [](Node& n) {
             n.schedule(
                 "r", [](float) {}, 0.001);
         },
         0},
        {"a watch not due",
         [&](Node& n) {
             n.watch(
                 "w", [&] { return due; }, [](float) {});
         },
         100},
        {"a watch due",
         [](Node& n) {
             n.watch(
                 "w", [] { return true; }, [](float) {});
         },
         0},
        // Runs in the 30th frame from now: 29 before it run nothing.
        {"once in half a second",
         [](Node& n) {
             n.scheduleOnce(
                 "o", [](float) {}, 0.5);
         },
         29},
        {"a repeat every second",
         [](Node& n) {
             n.schedule(
                 "r", [](float) {}, 1.0);
         },
         59},
        {"once in two seconds",
         [](Node& n) {
             n.scheduleOnce(
                 "o", [](float) {}, 2.0);
         },
         100},
        {"the earlier of two",
         [](Node& n) {
             n.scheduleOnce(
                 "a", [](float) {}, 2.0);
             n.scheduleOnce(
                 "b", [](float) {}, 0.25);
         },
         14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = Node::create();
        scene->addChild(n);
        c.schedule(*n);
        EXPECT_EQ(engine().scheduler().quietFrames(frame, 100), c.quiet);
        // A timer of a node outside the running scene waits with its node.
        n->removeFromParent(false);
        // With the node out of the scene the answer is the full limit, whatever was scheduled.
        EXPECT_EQ(engine().scheduler().quietFrames(frame, 100), 100u);
        // The removal above asked for no clean-up, so it is done here before the next case.
        n->cleanup();
    }
}

TEST_F(SchedulerTest, QuietFramesAgreeWithTheFrameATimerRunsIn) {
    int ran = 0;
    node->scheduleOnce(
        "o", [&](float) { ++ran; }, 0.3);
    frames(3);
    // The timer is due in frame 18 and three frames are gone, so 14 quiet ones are left. The test
    // runs exactly the number it is told, then one more, so an answer wrong by one either way
    // fails.
    const std::uint64_t quiet = engine().scheduler().quietFrames(1.0 / 60, 1000);
    frames(static_cast<int>(quiet));
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
}

} // namespace
