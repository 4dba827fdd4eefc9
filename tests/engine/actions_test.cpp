/*
 * Runs timed actions on nodes and checks the values they leave behind. Each test puts nodes into
 * the fixture's running scene, starts actions on them, moves simulated time on with frames() or
 * seconds(), and then reads position, scale, rotation or opacity. No real time passes, so the
 * expected values follow from durations and frame intervals. The interval is the fixture's 1/60 s
 * unless a test sets another one before stepping.
 */
#include "engine_fixture.h"

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/sprite.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class ActionsTest : public EngineTest {
protected:
    std::shared_ptr<Node> addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
};

class ExactEndTest : public ActionsTest, public ::testing::WithParamInterface<double> {};

// The parameter is the frame interval in seconds. The 0.8 s actions take 48 frames at 1/60, but
// 19.2 at 1/24 and about 2.3 at 0.35, so the last step often overshoots. The checks use exact
// equality: an end value computed by interpolation could miss the target in its last bits.
TEST_P(ExactEndTest, MoveJumpScaleRotateEndExactlyOnTheirTargets) {
    engine().setAnimationInterval(GetParam());
    auto moved = addNode(), jumped = addNode(), scaled = addNode(), rotated = addNode();
    moved->setPosition({10.3f, 20.7f});
    jumped->setPosition({5, 5});
    scaled->setScale(0.001f);
    rotated->setRotation(12.5f);
    moved->runAction(moveTo(0.8, {690.1f, 519.9f}));
    jumped->runAction(jumpTo(0.8, {871.3f, 55}, 200, 1));
    scaled->runAction(scaleTo(0.8, 0.9f * 0.8333333f, 0.8333333f));
    rotated->runAction(rotateBy(0.8, 360));
    seconds(0.9);
    EXPECT_EQ(moved->position(), (Vec2{690.1f, 519.9f}));
    EXPECT_EQ(jumped->position(), (Vec2{871.3f, 55}));
    EXPECT_EQ(scaled->scaleX(), 0.9f * 0.8333333f);
    EXPECT_EQ(scaled->scaleY(), 0.8333333f);
    // 12.5 + 360: the angle is kept as a running sum and is not wrapped into one turn.
    EXPECT_EQ(rotated->rotation(), 372.5f);
    EXPECT_EQ(moved->runningActionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ExactEndTest, ::testing::Values(1.0 / 60, 1.0 / 30, 1.0 / 24, 1.0 / 144, 0.35));

TEST_F(ActionsTest, MoveEndsInTheFrameThatReachesItsDuration) {
    auto n = addNode();
    n->runAction(moveTo(0.8, {100, 0}));
    // 47 frames are about 0.783 s, which puts x near 97.9. An error in the summed frame times must
    // not push the end into frame 49.
    frames(47);
    EXPECT_LT(n->position().x, 100);
    frames(1); // 48 frames of 1/60 s are 0.8 s
    EXPECT_EQ(n->position().x, 100);
}

TEST_F(ActionsTest, JumpRisesAboveTheStraightPath) {
    auto n = addNode();
    n->runAction(jumpTo(1.0, {100, 0}, 200, 1));
    // Halfway through a single jump the straight path is at (50, 0), and the arc adds its full
    // height of 200 there.
    seconds(0.5);
    EXPECT_NEAR(n->position().x, 50, 0.01);
    EXPECT_NEAR(n->position().y, 200, 0.01);
}

TEST_F(ActionsTest, SequenceStepsTakeTheirStartValuesWhenTheyBegin) {
    auto n = addNode();
    n->runAction(sequence({delay(0.5), moveTo(0.5, {100, 100})}));
    // The node is moved while the delay runs; the move starts from where the node is then.
    seconds(0.25);
    // The move begins at 0.5 s from (300, 0). At 0.75 s it is halfway to (100, 100), which is
    // (200, 50); a start taken when the sequence was launched would give x = 50.
    n->setPosition({300, 0});
    seconds(0.5);
    EXPECT_NEAR(n->position().x, 200, 0.01);
    EXPECT_NEAR(n->position().y, 50, 0.01);
    seconds(0.25);
    EXPECT_EQ(n->position(), (Vec2{100, 100}));
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeSoItsLengthIsTheSumOfItsSteps) {
    engine().setAnimationInterval(0.3);
    auto n = addNode();
    int calls = 0;
    // The first delay ends in the second frame, at 0.6 s, and its spare 0.1 s counts towards the
    // second delay. Both are over at 1.0 s, between frames three and four, and the callback takes
    // no time of its own.
    n->runAction(sequence({delay(0.5), delay(0.5), callback([&] { ++calls; })}));
    frames(3); // 0.9 s
    EXPECT_EQ(calls, 0);
    frames(1); // 1.2 s
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, SpawnRunsTogetherAndRepeatForeverKeepsGoing) {
    auto n = addNode();
    n->runAction(spawn({moveTo(0.5, {50, 0}), scaleTo(1.0, 2)}));
    seconds(0.5);
    EXPECT_EQ(n->position().x, 50);
    EXPECT_LT(n->scaleX(), 2);
    seconds(0.5);
    EXPECT_EQ(n->scaleX(), 2);

    auto spinner = addNode();
    spinner->runAction(repeatForever(rotateBy(0.15, 45)));
    // Ten rounds of 0.15 s turn the node by 10 * 45 degrees. The repeat itself never finishes, so
    // it still counts as one running action.
    seconds(1.5);
    EXPECT_NEAR(spinner->rotation(), 450, 1e-3);
    EXPECT_EQ(spinner->runningActionCount(), 1);
}

TEST_F(ActionsTest, FadesGoFromTheCurrentOpacity) {
    auto n = addNode();
    n->setOpacity(0);
    n->runAction(fadeIn(1.0));
    seconds(0.5);
    // Half of 255 is 127.5, so the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(n->opacity(), 128, 1);
    seconds(0.5);
    EXPECT_EQ(n->opacity(), 255);
    n->runAction(fadeOut(0.2));
    seconds(0.2);
    EXPECT_EQ(n->opacity(), 0);
}

TEST_F(ActionsTest, RemoveSelfRemovesWithCleanUpAndTheRestOfTheSequenceStops) {
    auto n = addNode();
    int after = 0;
    n->schedule(
        "tick", [](float) {}, 0.1);
    n->runAction(sequence({delay(0.1), removeSelf()}));
    auto other = addNode();
    // This sequence stops itself from inside its own callback, so the step after it must not run
    // even though the node stays in the scene.
    other->runAction(sequence({delay(0.1), callback([&] { other->stopAllActions(); }), callback([&] { ++after; })}));
    seconds(0.2);
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, AnimateShowsEachFrameAndEndsOnTheLast) {
    std::vector<std::string> files;
    for (int i = 1; i <= 3; ++i)
        files.push_back(enginetest::writePicture(dir, "f" + std::to_string(i) + ".png", 10 * i, 10));
    auto sprite = Sprite::create(files[0]);
    scene->addChild(sprite);
    engine().animations().add("walk", Animation::create(files, 0.3));
    sprite->runAction(animate(engine().animations().find("walk")));
    // The widths are 10, 20 and 30, and each picture stays for 0.3 s. At 0.35 s the second one
    // shows and the node has taken its width; at 0.95 s the animation is over.
    seconds(0.35);
    EXPECT_EQ(sprite->pictureFile(), "f2.png");
    EXPECT_EQ(sprite->contentSize().width, 20);
    seconds(0.6);
    EXPECT_EQ(sprite->pictureFile(), "f3.png");
    EXPECT_EQ(sprite->runningActionCount(), 0);
    EXPECT_EQ(engine().animations().find("none"), nullptr);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneWait) {
    auto loose = Node::create();
    // Time spent outside the scene is not counted, so the move still needs its whole 0.5 s after
    // the node is added.
    loose->runAction(moveTo(0.5, {10, 0}));
    seconds(1);
    EXPECT_EQ(loose->position().x, 0);
    scene->addChild(loose);
    seconds(0.5);
    EXPECT_EQ(loose->position().x, 10);
}

} // namespace
