/*
 * Checks where a touch goes when buttons and listeners overlap: a button that can take it claims
 * it, and otherwise the listeners hear it, topmost first. Touches enter through the test platform,
 * pass through the engine and show up as a count in `presses` or as lines in `heard`. The fixture
 * makes `upper` a child of `lower`, above the menu that holds the button, so the button has to win
 * its touch from beneath another layer.
 */
#include "engine_fixture.h"

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/touch.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Two full-window layers, the second on top, each with one listener that records what it hears.
class TouchRoutingTest : public EngineTest {
public:
    std::shared_ptr<Layer> lower = std::make_shared<Layer>();
    std::shared_ptr<Layer> upper = std::make_shared<Layer>();
    std::vector<std::string> heard;
    std::shared_ptr<TouchListener> lowerListener, upperListener;
    std::shared_ptr<ImageButton> lowerButton;
    int presses = 0;

    std::shared_ptr<TouchListener> listen(Layer& layer, const std::string& name) {
        auto l = TouchListener::create();
        // `name` is captured by value, because the callbacks run long after the argument of
        // `listen` has gone.
        l->onBegan = [this, name](const TouchList& t) {
            Vec2 p = t[0]->location;
            heard.push_back(name + " began " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        };
        l->onMoved = [this, name](const TouchList&) { heard.push_back(name + " moved"); };
        l->onEnded = [this, name](const TouchList&) { heard.push_back(name + " ended"); };
        // The layer gives the listener its place in the order, and removing the layer silences it.
        engine().addTouchListener(l, &layer);
        return l;
    }

    void SetUp() override {
        EngineTest::SetUp();
        scene->addChild(lower);
        // Order 5 puts this layer above the menu, which is added with order 2.
        lower->addChild(upper, 5);
        lowerListener = listen(*lower, "lower");
        upperListener = listen(*upper, "upper");
        lowerButton = ImageButton::create(enginetest::writePicture(dir, "b.png", 100, 100), "b.png",
                                          [this](ImageButton&) { ++presses; });
        // The picture is centred here, so the button covers 50 to 150 both ways; the tests use
        // points such as (400, 400) as outside.
        lowerButton->setPosition({100, 100});
        auto menu = ButtonMenu::create({lowerButton});
        lower->addChild(menu, 2);
    }
};

TEST_F(TouchRoutingTest, AButtonOfALowerLayerClaimsItsTouchAndFiresOnReleaseInside) {
    platform->tap({100, 100});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(TouchRoutingTest, AButtonDoesNotFireWhenTheTouchEndsOutside) {
    platform->touchDown({100, 100});
    EXPECT_TRUE(lowerButton->isPressed());
    // Leaving the button ends its pressed look but not its claim: the touch still belongs to it
    // until release.
    platform->touchMove({400, 400});
    EXPECT_FALSE(lowerButton->isPressed());
    platform->touchUp({400, 400});
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(heard.empty()); // the claimed touch never reaches the listeners
}

TEST_F(TouchRoutingTest, DisabledOrHiddenButtonsLetTheTouchThroughToEveryListener) {
    struct Case {
        const char* name;
        std::function<void(TouchRoutingTest&)> change;
    };
    // Hiding `lower` hides its child `upper` too, yet both listeners are expected to hear the
    // touch: visibility matters to buttons, not to listeners.
    const Case cases[] = {
        {"disabled button", [](TouchRoutingTest& t) { t.lowerButton->setEnabled(false); }},
        {"hidden button", [](TouchRoutingTest& t) { t.lowerButton->setVisible(false); }},
        {"hidden menu", [](TouchRoutingTest& t) { t.lowerButton->parent()->setVisible(false); }},
        {"hidden layer", [](TouchRoutingTest& t) { t.lower->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // Undoes the previous case, so that each one tests its own change alone.
        lowerButton->setEnabled(true);
        lowerButton->setVisible(true);
        lowerButton->parent()->setVisible(true);
        lower->setVisible(true);
        c.change(*this);
        platform->tap({100, 100});
        EXPECT_EQ(presses, 0);
        // Listeners do not swallow: both hear it, topmost first.
        EXPECT_EQ(heard, (std::vector<std::string>{"upper began 100,100", "lower began 100,100", "upper ended",
                                                   "lower ended"}));
    }
}

TEST_F(TouchRoutingTest, DisabledListenersHearNothingAndListenersDieWithTheirNode) {
    upperListener->setEnabled(false);
    platform->tap({500, 500});
    EXPECT_EQ(heard, (std::vector<std::string>{"lower began 500,500", "lower ended"}));
    heard.clear();
    // Enabled again first, so that its silence below can only come from the removal. The fixture
    // still holds the listener, so being alive is not enough to be heard.
    upperListener->setEnabled(true);
    upper->removeFromParent(true);
    platform->tap({500, 500});
    EXPECT_EQ(heard, (std::vector<std::string>{"lower began 500,500", "lower ended"}));
}

TEST_F(TouchRoutingTest, TouchesAreInWindowPointsWithTheOriginBottomLeft) {
    std::vector<Vec2> seen;
    std::vector<Vec2> inView;
    // Replaces the recording callback of the fixture for this test.
    lowerListener->onBegan = [&](const TouchList& t) {
        seen.push_back(t[0]->location);
        inView.push_back(t[0]->locationInView);
        seen.push_back(upper->convertTouchToNodeSpace(*t[0]));
    };
    upper->setPosition({10, 20});
    platform->tap({300, 700});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Vec2{300, 700}));
    // The view counts from the top of the 768-point window: 768 - 700 = 68.
    EXPECT_EQ(inView[0], (Vec2{300, 68}));
    // Relative to the moved layer: (300 - 10, 700 - 20).
    EXPECT_EQ(seen[1], (Vec2{290, 680}));
}

TEST_F(TouchRoutingTest, EveryFingerIsDeliveredAndAButtonTakesOnlyItsOwn) {
    std::vector<int> counts;
    lowerListener->onBegan = [&](const TouchList& t) { counts.push_back(static_cast<int>(t.size())); };
    // Finger 0 is on the button, the other two are beside it, and all three arrive in one event.
    platform->window().inject(TouchPhase::Began, {{0, {100, 100}}, {1, {600, 600}}, {2, {700, 100}}});
    frames(1);
    platform->window().inject(TouchPhase::Ended, {{0, {100, 100}}, {1, {600, 600}}, {2, {700, 100}}});
    frames(1);
    // One call with a list of two: the button's finger is taken out and the rest stay together.
    EXPECT_EQ(counts, (std::vector<int>{2}));
    EXPECT_EQ(presses, 1);
}

TEST_F(TouchRoutingTest, AButtonHandlerMayReplaceTheScene) {
    auto next = Scene::create();
    // The scene is replaced while a button of the old one is still running its handler.
    lowerButton->setHandler([&](ImageButton&) { engine().replaceScene(next); });
    platform->tap({100, 100});
    EXPECT_EQ(engine().runningScene(), next.get());
    // Drops the fixture's references to the old scene and its layers, so the next frame runs
    // without the test keeping them alive.
    scene = next;
    lower.reset();
    upper.reset();
    frames(1);
}

} // namespace
