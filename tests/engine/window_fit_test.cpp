// A window that changes size under a running scene, touch areas of small buttons, and keys.
#include "engine_fixture.h"

#include "engine/backend/render_backend.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/keys.h"
#include "engine/sprite.h"
#include "engine/touch.h"

#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Remembers where each quad of the last frame went.
class RecordingRenderer : public Renderer {
public:
    Size frameSize;
    std::vector<AffineTransform> quads;
    void beginFrame(Size windowPoints, bool) override {
        frameSize = windowPoints;
        quads.clear();
    }
    void drawTexture(const Texture&, const AffineTransform& toWindow, int) override { quads.push_back(toWindow); }
    void endFrame() override {}
    bool screenshot(const std::string&, std::string&) override { return false; }
};

class WindowFitTest : public EngineTest {
public:
    RecordingRenderer renderer;
    std::shared_ptr<Layer> layer;
    std::vector<Vec2> heard;

    void SetUp() override {
        EngineTest::SetUp();
        Backends b = engine().backends();
        b.renderer = &renderer;
        engine().installBackends(b);
        // A 10 x 10 picture centred on the scene point (100, 100), and a listener on its layer.
        layer = std::make_shared<Layer>();
        scene->addChild(layer);
        auto sprite = Sprite::create(enginetest::writePicture(dir, "dot.png", 10, 10));
        sprite->setPosition({100, 100});
        layer->addChild(sprite);
        auto listener = TouchListener::create();
        listener->onBegan = [this](const TouchList& t) { heard.push_back(t[0]->location); };
        listener->onMoved = listener->onEnded = [](const TouchList&) {};
        engine().addTouchListener(listener, layer.get());
    }
};

TEST_F(WindowFitTest, TheRunningSceneIsShownWholeAndTouchedThroughTheSameFit) {
    struct Case {
        const char* what;
        Size window;
        float scale;
        Vec2 offset; // where the scene's bottom-left corner lands
        std::size_t strips;
    };
    const Case cases[] = {
        {"unchanged", {1024, 768}, 1, {0, 0}, 0},
        {"twice as large", {2048, 1536}, 2, {0, 0}, 0},
        {"wider: free strips left and right", {1136, 640}, 640.0f / 768, {(1136 - 1024 * 640.0f / 768) / 2, 0}, 2},
        {"portrait: free strips above and below", {768, 1024}, 0.75f, {0, (1024 - 768 * 0.75f) / 2}, 2},
        {"a phone turned", {390, 844}, 390.0f / 1024, {0, (844 - 768 * 390.0f / 1024) / 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform->window().setSize(c.window);
        heard.clear();
        frames(1);
        engine().drawScene(); // now, with its picture decoded
        EXPECT_EQ(engine().sceneSize(), (Size{1024, 768}));
        EXPECT_EQ(renderer.frameSize, c.window);
        ASSERT_EQ(renderer.quads.size(), 1 + c.strips);
        // The picture's pixel (5, 5) is its centre, the scene point (100, 100).
        Vec2 drawn = renderer.quads[0].apply({5, 5});
        EXPECT_NEAR(drawn.x, c.offset.x + 100 * c.scale, 1e-3);
        EXPECT_NEAR(drawn.y, c.offset.y + 100 * c.scale, 1e-3);
        // The strips (one-pixel pictures stretched) and the fitted scene fill the window.
        float area = 1024 * c.scale * 768 * c.scale;
        for (std::size_t i = 1; i < renderer.quads.size(); ++i)
            area += renderer.quads[i].a * renderer.quads[i].d;
        EXPECT_NEAR(area, c.window.width * c.window.height, 1);

        platform->tap(drawn);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(heard[0].x, 100, 1e-3);
        EXPECT_NEAR(heard[0].y, 100, 1e-3);
    }
}

// What lies past the fitted screen's edges (a bar slid away below it) stays hidden under the
// strips, and a finger put down on a strip touches nothing, even where it moves or lifts.
TEST_F(WindowFitTest, NothingPastTheFittedScreenShowsOrTakesTouchesInTheStrips) {
    auto below = Sprite::create(enginetest::writePicture(dir, "below.png", 10, 10));
    below->setPosition({100, -40}); // under the scene's bottom edge
    layer->addChild(below);
    int pressed = 0;
    const std::string buttonFile = enginetest::writePicture(dir, "button.png", 40, 40);
    auto button = ImageButton::create(buttonFile, buttonFile, [&pressed](ImageButton&) { ++pressed; });
    button->setPosition({500, -30});
    layer->addChild(ButtonMenu::create({button}));
    platform->window().setSize({768, 1024}); // the scene, 768 x 576, between strips of 224
    frames(1);
    engine().drawScene();
    ASSERT_EQ(renderer.quads.size(), 5u);
    // The picture below the edge is drawn first, the strips over it: the lower strip covers it.
    const AffineTransform& lower = renderer.quads[4].ty == 0 ? renderer.quads[4] : renderer.quads[3];
    Vec2 picture = renderer.quads[1].apply({5, 5});
    EXPECT_LT(picture.y, lower.d);
    EXPECT_EQ(lower.a, 768);

    const AffineTransform fit = engine().sceneToWindow();
    const Vec2 onButton = fit.apply({500, -30}), onStrip = fit.apply({100, -40});
    platform->tap(onButton);
    platform->touchDown(onStrip);
    platform->touchMove(fit.apply({100, 100}));
    platform->touchUp(fit.apply({100, 100}));
    frames(1);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(heard.empty());
    // A touch inside the screen is heard as before.
    platform->tap(fit.apply({100, 100}));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WindowFitTest, AScreenMadeAfterTheChangeIsLaidOutForTheNewSize) {
    platform->window().setSize({1136, 640});
    frames(1);
    auto next = Scene::create();
    engine().replaceScene(next);
    EXPECT_EQ(engine().sceneSize(), (Size{1136, 640}));
    EXPECT_EQ(Layer().contentSize(), (Size{1136, 640}));
    AffineTransform fit = engine().sceneToWindow();
    EXPECT_EQ(fit.apply({100, 100}), (Vec2{100, 100})) << "no fitting while the sizes agree";
}

// Buttons drawn smaller than a finger take touches in a larger area about their centre.
class TouchAreaTest : public EngineTest {
public:
    std::vector<std::string> fired;
    std::shared_ptr<ButtonMenu> menu = std::make_shared<ButtonMenu>();

    std::shared_ptr<ImageButton> add(const std::string& name, Vec2 at, int size) {
        auto button = ImageButton::create(enginetest::writePicture(dir, name + ".png", size, size), name + ".png",
                                          [this, name](ImageButton&) { fired.push_back(name); });
        button->setPosition(at);
        menu->addButton(button);
        return button;
    }

    void SetUp() override {
        EngineTest::SetUp();
        scene->addChild(menu);
        platform->window().setMinimumTouchSize(44);
        add("small", {100, 100}, 20);     // touch area 44 x 44: x and y from 78 to 122
        add("neighbour", {140, 100}, 20); // drawn from 130 to 150, its area from 118 to 162
        add("large", {400, 400}, 60);     // already large enough: only its picture
    }

    std::string tapAt(Vec2 p) {
        fired.clear();
        platform->tap(p);
        return fired.empty() ? "nothing" : fired[0];
    }
};

TEST_F(TouchAreaTest, ATouchNearASmallButtonReachesItUnlessAnotherButtonIsNearerOrUnderIt) {
    struct Case {
        const char* what;
        Vec2 point;
        const char* fires;
    };
    const Case cases[] = {
        {"on the picture", {105, 105}, "small"},
        {"beside the picture, inside the area", {100, 120}, "small"},
        {"just outside the area", {100, 124}, "nothing"},
        {"in both areas, nearer the neighbour", {121, 100}, "neighbour"},
        {"in both areas, nearer the small one", {119, 100}, "small"},
        {"on the neighbour's picture, inside the small one's area too", {131, 100}, "neighbour"},
        {"beside a large button", {400, 432}, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tapAt(c.point), c.fires);
    }
}

TEST_F(TouchAreaTest, AtTheWindowsEdgeTheAreaMovesInsideAndStaysWhole) {
    // Drawn from 0 to 20 by the bottom-left corner: its area is 0 to 44, not -12 to 32.
    add("corner", {10, 10}, 20);
    EXPECT_EQ(tapAt({10, 40}), "corner");
    EXPECT_EQ(tapAt({40, 10}), "corner");
    EXPECT_EQ(tapAt({10, 46}), "nothing");
    // By the top-right corner of the 1024 by 768 window, likewise.
    add("top right", {1016, 760}, 16);
    EXPECT_EQ(tapAt({1016, 726}), "top right");
    EXPECT_EQ(tapAt({982, 760}), "top right");
    EXPECT_EQ(tapAt({1016, 722}), "nothing");
}

TEST_F(TouchAreaTest, TheAreaIsMeasuredInWindowPointsWhenTheSceneIsScaledDown) {
    // Half the size: 44 window points are 88 scene points, so the area reaches 44 points out.
    platform->window().setSize({512, 384});
    frames(1);
    EXPECT_EQ(tapAt({50, 50 + 40 / 2.0f}), "small");
    platform->window().setSize({1024, 768});
    frames(1);
    EXPECT_EQ(tapAt({100, 140}), "nothing");
}

TEST_F(TouchAreaTest, ATouchThatBeganInTheAreaFiresWhenItEndsThere) {
    platform->touchDown({100, 118});
    platform->touchMove({100, 119});
    platform->touchUp({100, 119});
    EXPECT_EQ(fired, std::vector<std::string>{"small"});
}

class KeyTest : public EngineTest {
public:
    std::vector<std::string> heard;
    std::shared_ptr<Layer> lower = std::make_shared<Layer>();
    std::shared_ptr<Layer> upper = std::make_shared<Layer>();

    std::shared_ptr<KeyListener> listen(Layer& layer, const std::string& name, bool handles) {
        auto l = KeyListener::create();
        l->onKeyPressed = [this, name, handles](Key key) {
            heard.push_back(name + (key == Key::Escape ? " escape" : " m"));
            return handles;
        };
        engine().addKeyListener(l, &layer);
        return l;
    }
};

TEST_F(KeyTest, TheTopmostListenerIsAskedFirstAndAHandledKeyGoesNoFurther) {
    scene->addChild(lower);
    scene->addChild(upper, 5);
    listen(*lower, "lower", true);
    auto top = listen(*upper, "upper", false);
    platform->window().pressKey(Key::Escape);
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"upper escape", "lower escape"}));

    heard.clear();
    top->onKeyPressed = [this](Key) {
        heard.push_back("upper takes it");
        return true;
    };
    platform->window().pressKey(Key::M);
    frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"upper takes it"});
}

TEST_F(KeyTest, DisabledListenersAndListenersOfRemovedNodesHearNothingAndAStoppedLoopDropsKeys) {
    scene->addChild(lower);
    scene->addChild(upper, 5);
    listen(*lower, "lower", false)->setEnabled(false);
    listen(*upper, "upper", false);
    upper->removeFromParent(true);
    platform->window().pressKey(Key::M);
    frames(1);
    EXPECT_TRUE(heard.empty());

    lower->removeFromParent(true);
    scene->addChild(lower);
    listen(*lower, "again", false);
    engine().stopAnimation();
    platform->window().pressKey(Key::M);
    frames(1);
    engine().startAnimation();
    frames(1);
    EXPECT_TRUE(heard.empty()) << "a key pressed while stopped is not heard later";
}

} // namespace
