// What the engine hands its renderer: only frames that look different from the one on screen, and
// only the quads that are not hidden under a full-window opaque picture.
#include "engine_fixture.h"

#include "engine/actions.h"
#include "engine/backend/render_backend.h"
#include "engine/sprite.h"

#include <functional>

using namespace engine;
using enginetest::EngineTest;
using enginetest::writePicture;

namespace {

// Draws nothing: it keeps, for each frame begun, the clear flag and the picture files in drawing
// order. The size of the list is therefore the number of frames the engine chose to draw.
class CountingRenderer : public Renderer {
public:
    struct Frame {
        bool clear = true;
        std::vector<std::string> files;
    };
    void beginFrame(Size, bool clear) override { frames.push_back({clear, {}}); }
    void drawTexture(const Texture& texture, const AffineTransform&, int) override {
        // As a real renderer uploads: that is when a picture is found opaque.
        Engine::get().textures().pixels(texture);
        // Belongs to the frame opened last, so beginFrame() must have come first or back() would
        // have no element.
        frames.back().files.push_back(texture.file);
    }
    void endFrame() override {}
    bool screenshot(const std::string&, std::string&) override { return false; }

    std::vector<Frame> frames;
};

class DrawTest : public EngineTest {
protected:
    CountingRenderer renderer;

    void SetUp() override {
        EngineTest::SetUp();
        // The whole set is copied and only the renderer replaced, so the other backends stay as
        // they were.
        Backends b = engine().backends();
        b.renderer = &renderer;
        engine().installBackends(b);
    }
    void TearDown() override {
        Backends b = engine().backends();
        // The renderer is a member of this fixture, so the engine must let go of its address
        // before the fixture is destroyed.
        b.renderer = nullptr;
        engine().installBackends(b);
        EngineTest::TearDown();
    }
    // The default alpha of 200 makes a picture translucent, so it hides nothing beneath it. A test
    // that wants a cover passes 255 and the window's size.
    std::shared_ptr<Sprite> add(const std::string& file, Vec2 at, unsigned char alpha = 200, int width = 40,
                                int height = 40) {
        auto s = Sprite::create(writePicture(dir, file, width, height, alpha));
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
    // Frames drawn over the next `n` frames, once the pictures asked for are decoded (until then
    // the window would keep its last frame).
    std::size_t drawnIn(int n) {
        engine().textures().finishDecoding();
        std::size_t before = renderer.frames.size();
        frames(n);
        return renderer.frames.size() - before;
    }
};

TEST_F(DrawTest, AStillSceneIsDrawnOnceAndEveryVisibleChangeDrawsOneFrame) {
    auto a = add("a.png", {100, 100});
    auto b = add("b.png", {300, 100});
    auto other = writePicture(dir, "other.png", 40, 40);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases build on each other and their order matters: "show" undoes "hide", and "remove a
    // child" takes away what "add a child" put there.
    const Case cases[] = {
        {"move",
         [&] {
             a->setPosition({110, 100});
         }},
        {"scale", [&] { a->setScale(2); }},
        {"rotate", [&] { a->setRotation(30); }},
        {"opacity", [&] { a->setOpacity(100); }},
        {"hide", [&] { b->setVisible(false); }},
        {"show", [&] { b->setVisible(true); }},
        {"swap the picture", [&] { a->setPicture(other); }},
        {"z-order", [&] { a->setZOrder(5); }},
        {"add a child", [&] { a->addChild(Sprite::create(other)); }},
        {"remove a child", [&] { a->removeAllChildren(); }},
        {"move the parent of a child",
         [&] {
             // The sprites keep their own positions; they move on screen only because their parent
             // does.
             scene->setPosition({1, 0});
         }},
        {"resize the window",
         [&] {
             platform->window().setSize({1136, 640});
         }},
        {"the window lost its pixels", [&] { engine().redrawNextFrame(); }},
    };
    // The first of the ten frames is drawn and the other nine look the same as it.
    EXPECT_EQ(drawnIn(10), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(drawnIn(1), 1u);
        // Ten more frames without a change show that the change was drawn once and left nothing
        // behind that keeps asking for frames.
        EXPECT_EQ(drawnIn(10), 0u);
    }
}

TEST_F(DrawTest, ChangesNobodyCanSeeDrawNothing) {
    auto shown = add("shown.png", {100, 100});
    auto hidden = add("hidden.png", {300, 100});
    hidden->setVisible(false);
    auto clear = add("clear.png", {500, 100});
    clear->setOpacity(0);
    drawnIn(1);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a hidden node moves",
         [&] {
             hidden->setPosition({320, 120});
         }},
        {"a transparent node moves",
         [&] {
             clear->setPosition({520, 120});
         }},
        {"a node is set where it already is",
         [&] {
             shown->setPosition({100, 100});
         }},
        {"an action runs on a hidden node",
         [&] {
             // Half a second is 30 frames, so the 40 watched below cover the whole move and some
             // frames after it.
             hidden->runAction(moveTo(0.5, {0, 0}));
         }},
        {"a hidden node gets a child", [&] { hidden->addChild(Node::create()); }},
        {"a node without a picture is added", [&] { scene->addChild(Node::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(drawnIn(40), 0u);
    }
}

TEST_F(DrawTest, ChangesUnderAFullWindowOpaquePictureDrawNothing) {
    auto under = add("under.png", {100, 100});
    // Centred at 512, 384 with a size of 1024 by 768, it reaches exactly from 0, 0 to 1024, 768.
    // Its alpha of 255 makes it opaque.
    auto cover = add("cover.png", {512, 384}, 255, 1024, 768);
    auto over = add("over.png", {200, 200});
    drawnIn(1);
    drawnIn(1); // the cover is known to be opaque once drawn
    under->runAction(moveTo(0.5, {300, 300}));
    EXPECT_EQ(drawnIn(40), 0u);
    over->setOpacity(100);
    EXPECT_EQ(drawnIn(1), 1u);
    // With the cover gone, the picture under it must be drawn again, at the place its unseen
    // action brought it to.
    cover->setVisible(false);
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(renderer.frames.back().files, (std::vector<std::string>{"under.png", "over.png"}));
}

TEST_F(DrawTest, QuadsWhollyOutsideTheWindowAreNotDrawn) {
    // The window is 1024 by 768 points; the pictures are 40 by 40, placed by their centres.
    add("inside.png", {100, 100});
    // Its centre is at 788 and half its height is 20, so its lower edge lies exactly on 768:
    // touching the window's edge still counts as outside.
    auto outside = add("outside.png", {100, 768 + 20});
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(renderer.frames.back().files, (std::vector<std::string>{"inside.png"}));
    // The path goes from 788 up to 1000 in y, so the picture stays outside on every step. At the
    // end its right edge is at x = 0.
    outside->runAction(moveTo(0.5, {-20, 1000}));
    EXPECT_EQ(drawnIn(40), 0u);
    outside->setPosition({-19, 100}); // one point inside the left edge
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(renderer.frames.back().files, (std::vector<std::string>{"inside.png", "outside.png"}));
}

TEST_F(DrawTest, TheFirstFrameWaitsForItsPicturesAndNoOtherIsDecodedBeforeIt) {
    const std::uint64_t decodes = engine().textures().decodeCount();
    add("shown.png", {100, 100});
    add("also_shown.png", {300, 100});
    add("hidden.png", {500, 100})->setVisible(false);
    add("outside.png", {500, 900});
    // Calls frames() directly, because drawnIn() first finishes all decoding and would hide which
    // pictures the frame itself waited for.
    frames(1);
    ASSERT_EQ(renderer.frames.size(), 1u);
    EXPECT_EQ(renderer.frames.back().files, (std::vector<std::string>{"shown.png", "also_shown.png"}));
    // Only the two pictures in view count here. The hidden one and the one at y = 900 follow
    // later, which makes four.
    EXPECT_EQ(engine().textures().decodeCount() - decodes, 2u);
    // Behind the first frame the worker goes on with the rest.
    engine().textures().finishDecoding();
    EXPECT_EQ(engine().textures().decodeCount() - decodes, 4u);
}

TEST_F(DrawTest, AnActionDrawsEveryFrameWhileItRunsAndNothingOnceItHasEnded) {
    auto s = add("s.png", {100, 100});
    drawnIn(1);
    s->runAction(moveTo(0.5, {400, 100}));
    // 0.5 seconds at 60 frames a second gives 30 frames, each with a new position. The last one
    // lands on the target, so the next 30 have nothing new to show.
    EXPECT_EQ(drawnIn(30), 30u);
    EXPECT_EQ(drawnIn(30), 0u);
    EXPECT_EQ(s->position(), (Vec2{400, 100}));
}

TEST_F(DrawTest, AFullWindowOpaquePictureHidesWhatIsUnderItAndTheClear) {
    // The window is 1024 by 768 points; the cover is the window's size, centred.
    struct Case {
        const char* what;
        unsigned char alpha;
        int opacity;
        float rotation;
        Vec2 at;
        bool hides;
    };
    // Turned by 90 degrees, the cover is 768 wide and 1024 high, which leaves 128 points open at
    // the left and right. At x = 511 its right edge is at 1023, so one column stays open.
    const Case cases[] = {
        {"opaque, at full opacity, over the window", 255, 255, 0, {512, 384}, true},
        {"a picture with translucent pixels", 254, 255, 0, {512, 384}, false},
        {"drawn at less than full opacity", 255, 254, 0, {512, 384}, false},
        {"rotated", 255, 255, 90, {512, 384}, false},
        {"one point short of the window", 255, 255, 0, {511, 384}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        add("under.png", {100, 100});
        // The cover's alpha differs between cases, so each gets a file of its own, while under.png
        // and over.png are alike in all of them and keep their names.
        const std::string name = "cover" + std::to_string(n++) + ".png";
        auto cover = add(name, c.at, c.alpha, 1024, 768);
        cover->setOpacity(c.opacity);
        cover->setRotation(c.rotation);
        auto over = add("over.png", {200, 200});
        // Opacity is found out while a picture is being drawn, so the first pass may still draw
        // what is underneath. The checks look at the second pass.
        engine().drawScene(); // learns which pictures are opaque
        engine().drawScene();
        const CountingRenderer::Frame& f = renderer.frames.back();
        if (c.hides) {
            // The cover paints the whole window, so clearing it first would be wasted work.
            EXPECT_FALSE(f.clear);
            EXPECT_EQ(f.files, (std::vector<std::string>{name, "over.png"}));
        } else {
            EXPECT_TRUE(f.clear);
            EXPECT_EQ(f.files, (std::vector<std::string>{"under.png", name, "over.png"}));
        }
    }
}

TEST_F(DrawTest, WithStillFramesSkippedOnlyFramesWhereSomethingRanWalkTheScene) {
    engine().setSkipsStillFrames(true);
    auto s = add("s.png", {100, 100});
    drawnIn(2);
    // Counts how many of the next n frames went through the scene, which is separate from how many
    // were drawn.
    const auto walks = [&](int n) {
        const std::uint64_t before = engine().sceneWalkCount();
        frames(n);
        return engine().sceneWalkCount() - before;
    };
    // Asks how many coming frames will have nothing to do, with 1000 as the most it can answer
    // here.
    const auto quiet = [&] { return engine().quietFrames(1000); };
    struct Case {
        const char* what;
        std::function<void()> start; // between frames, as a host that runs the game there would not
        std::uint64_t walksIn10;
        std::uint64_t drawnIn10;
    };
    bool moved = false;
    const Case cases[] = {
        {"nothing runs", [] {}, 0, 0},
        {"an action",
         [&] {
             // 0.1 seconds is 6 frames, and each of them both walks the scene and draws. Each case
             // moves the sprite to a new place, since a move to where it already is would draw
             // nothing.
             s->runAction(moveTo(0.1, {200, 100}));
         },
         6, 6},
        {"a timer that moves the sprite",
         [&] {
             // Only the frame in which the timer fires walks the scene; the frames spent waiting
             // for it do not.
             s->scheduleOnce(
                 "move",
                 [&](float) {
                     s->setPosition({300, 100});
                 },
                 0.05);
         },
         1, 1},
        {"a watch that finds a change once",
         [&] {
             moved = false;
             // The condition turns false as soon as the callback has set the flag, so it runs in
             // one frame of the ten. Testing the condition is not counted as a walk.
             s->watch(
                 "w", [&] { return !moved; },
                 [&](float) {
                     moved = true;
                     s->setPosition({120, 100});
                 });
         },
         1, 1},
        {"the window asks for its pixels again", [&] { engine().redrawNextFrame(); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked before each start, so that nothing left running by the case before is counted in
        // this one.
        EXPECT_EQ(walks(5), 0u);
        EXPECT_EQ(quiet(), 1000u);
        c.start();
        const std::size_t drawnBefore = renderer.frames.size();
        EXPECT_EQ(walks(10), c.walksIn10);
        EXPECT_EQ(renderer.frames.size() - drawnBefore, c.drawnIn10);
    }
    // While an action runs, or a timer is due in the next frame, something happens every frame.
    s->runAction(repeatForever(rotateBy(1, 45)));
    frames(1);
    EXPECT_EQ(quiet(), 0u);
    EXPECT_EQ(walks(10), 10u);
    s->stopAllActions();
    frames(2);
    s->scheduleOnce(
        "soon", [](float) {}, 0.5);
    // The timer fires in the 30th frame, as 0.5 times 60 is 30, so the 29 before it are quiet.
    EXPECT_EQ(quiet(), 29u);
    engine().setSkipsStillFrames(false);
    // With skipping off no frame counts as quiet, although only a timer is waiting, and each of
    // the next three walks the scene.
    EXPECT_EQ(quiet(), 0u);
    EXPECT_EQ(walks(3), 3u);
}

} // namespace
