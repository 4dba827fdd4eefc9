// What reaches the screen: sprites where their transforms put them, blended by opacity, stacked
// by z-order, the right way up, at the window's current size; and the uploads behind them.
#include "sdl_fixture.h"

#include "sdl_renderer.h"
#include "sdl_window.h"

#include "engine/actions.h"
#include "engine/text.h"

#include <cmath>
#include <cstdlib>

namespace sdltest {
namespace {

using engine::Vec2;

::testing::AssertionResult colourNear(Rgba actual, Rgba expected, int tolerance = 3) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2]) << "), expected ("
                   << int(expected[0]) << ", " << int(expected[1]) << ", " << int(expected[2]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255}, kCyan{0, 255, 255, 255}, kMagenta{255, 0, 255, 255};

// Each test runs on the software renderer and on the accelerated one (software again where the
// machine has no accelerated renderer).
class SdlRenderTest : public SdlTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // The system's OpenGL drivers keep allocations past SDL_Quit, which the leak checker reports
        // from libraries already unloaded; the plain build checks the accelerated renderer.
        if (!GetParam()) GTEST_SKIP() << "the accelerated renderer is not checked under the address sanitizer";
#endif
        SdlTest::SetUp();
    }

    engine::SdlOptions defaultOptions() const override {
        engine::SdlOptions options = SdlTest::defaultOptions();
        options.softwareRenderer = GetParam();
        return options;
    }

    // The pixel under a window point (origin bottom-left, y up).
    Rgba atPoint(const Image& image, Vec2 p) {
        engine::Size points = platform->window().sizeInPoints();
        int x = static_cast<int>(std::floor(p.x * static_cast<float>(image.width) / points.width));
        int y = static_cast<int>(std::floor((points.height - p.y) * static_cast<float>(image.height) / points.height));
        return image.at(x, y);
    }
};

TEST_P(SdlRenderTest, DrawsEachSpriteWhereItsTransformPutsIt) {
    addSprite(writePicture(dir, "red.png", 100, 100, kRed), {200, 600});

    addSprite(writePicture(dir, "white.png", 100, 100, kWhite), {200, 300});
    addSprite(writePicture(dir, "red-60.png", 60, 60, kRed), {200, 300})->setOpacity(128);

    // 30 degrees clockwise: its long axis points right and down.
    addSprite(writePicture(dir, "blue-bar.png", 200, 20, kBlue), {500, 400})->setRotation(30);

    addSprite(writePicture(dir, "yellow-10.png", 10, 10, kYellow), {800, 600})->setScale(5, 2);

    // Drawn later but lower: stays under.
    addSprite(writePicture(dir, "cyan.png", 60, 60, kCyan), {700, 150}, 1);
    addSprite(writePicture(dir, "magenta.png", 60, 60, kMagenta), {740, 150}, 0);
    // Same z-order: the one added later is on top.
    addSprite(writePicture(dir, "green.png", 60, 60, kGreen), {400, 150});
    addSprite("white.png", {440, 150});

    addSprite(writeSplitPicture(dir, "red-over-blue.png", 40, 40, kRed, kBlue), {900, 300});
    addSprite("red-over-blue.png", {960, 500})->setScaleY(-1);
    addSprite("red-over-blue.png", {960, 650})->setRotation(180);

    // Rotated and half transparent, the same picture as the plain half-transparent one.
    addSprite("white.png", {350, 600});
    auto turned = addSprite("red-60.png", {350, 600});
    turned->setRotation(45);
    turned->setOpacity(128);

    // Quarter turns of a wide picture, red over blue: clockwise the red half ends on the right.
    writeSplitPicture(dir, "wide-red-over-blue.png", 80, 20, kRed, kBlue);
    addSprite("wide-red-over-blue.png", {100, 150})->setRotation(90);
    addSprite("wide-red-over-blue.png", {100, 450})->setRotation(-90);

    const float cos30 = std::cos(3.14159265f / 6), sin30 = 0.5f;
    struct Case {
        const char* what;
        Vec2 point;
        Rgba colour;
        int tolerance = 3;
    };
    const Case cases[] = {
        {"centre of a plain sprite", {200, 600}, kRed},
        {"just outside it", {256, 600}, kBlack},
        {"half opacity over white", {200, 300}, {255, 127, 127, 255}, 5},
        {"white around the half-transparent one", {240, 300}, kWhite},
        {"rotated bar, its centre", {500, 400}, kBlue},
        {"rotated bar, 80 along its axis", {500 + 80 * cos30, 400 - 80 * sin30}, kBlue},
        {"rotated bar, the other way round", {500 + 80 * cos30, 400 + 80 * sin30}, kBlack},
        {"rotated bar, unrotated end", {580, 400}, kBlack},
        {"scaled 5 wide", {820, 600}, kYellow},
        {"scaled 2 high", {800, 607}, kYellow},
        {"beyond the scaled width", {832, 600}, kBlack},
        {"beyond the scaled height", {800, 614}, kBlack},
        {"higher z-order on top", {720, 150}, kCyan},
        {"lower z-order beside it", {760, 150}, kMagenta},
        {"same z-order: later on top", {420, 150}, kWhite},
        {"same z-order: earlier beside it", {380, 150}, kGreen},
        {"the picture's top row at the top", {900, 312}, kRed},
        {"the picture's bottom row at the bottom", {900, 288}, kBlue},
        {"mirrored upside down by a negative scale", {960, 512}, kBlue},
        {"mirrored upside down, its other half", {960, 488}, kRed},
        {"turned upside down", {960, 662}, kBlue},
        {"turned upside down, its other half", {960, 638}, kRed},
        {"rotated and half transparent over white", {350, 600}, {255, 127, 127, 255}, 5},
        {"rotated: the corner it turned away from", {350 + 28, 600 + 28}, kWhite},
        {"a quarter turn clockwise: red on the right", {105, 150}, kRed},
        {"a quarter turn clockwise: blue on the left", {95, 150}, kBlue},
        {"a quarter turn clockwise: as tall as it was wide", {105, 185}, kRed},
        {"a quarter turn clockwise: as wide as it was tall", {125, 150}, kBlack},
        {"a quarter turn back: red on the left", {95, 450}, kRed},
        {"a quarter turn back: blue on the right", {105, 450}, kBlue},
        {"a quarter turn back: as tall as it was wide", {105, 415}, kBlue},
        {"a quarter turn back: as wide as it was tall", {75, 450}, kBlack},
    };

    Image image = shoot();
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(colourNear(atPoint(image, c.point), c.colour, c.tolerance));
    }
}

TEST_P(SdlRenderTest, TextIsDrawnInItsColourInsideItsBox) {
    std::filesystem::copy_file(QUORVANE_TEST_FONT, dir / "DejaVuSans.ttf");
    auto text = engine::Text::create("DejaVuSans.ttf", 60, "HHHH");
    text->setColor({255, 255, 0});
    text->setPosition({400, 400});
    scene->addChild(text);
    const engine::Rect box = text->boundingBox();

    Image image = shoot();
    int yellow = 0, outside = 0;
    for (float x = box.minX() - 20; x < box.maxX() + 20; x += 1) {
        for (float y = box.minY() - 20; y < box.maxY() + 20; y += 1) {
            const bool inked = colourNear(atPoint(image, {x, y}), kYellow, 40);
            if (inked && box.contains({x, y})) ++yellow;
            if (inked && !box.contains({x, y})) ++outside;
        }
    }
    // Four capital H are mostly stems and bars: a good share of the box, and nothing beyond it.
    EXPECT_GT(yellow, static_cast<int>(box.size.width * box.size.height / 6));
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(colourNear(atPoint(image, {box.minX() - 5, box.minY() - 5}), kBlack));
}

TEST_P(SdlRenderTest, WindowOriginIsTheBottomLeftOfTheImage) {
    addSprite(writePicture(dir, "green.png", 40, 40, kGreen), {100, 100});
    Image image = shoot();
    EXPECT_TRUE(colourNear(image.at(100, 768 - 100), kGreen));
    EXPECT_TRUE(colourNear(image.at(100, 100), kBlack));
}

TEST_P(SdlRenderTest, ResizedWindowShowsTheRunningSceneWholeAtItsNewSize) {
    addSprite(writePicture(dir, "green.png", 40, 40, kGreen), {100, 100});
    SDL_SetWindowSize(platform->window().sdlWindow(), 1136, 640);
    platform->pollEvents(engine());
    EXPECT_EQ(engine().windowSize(), (engine::Size{1136, 640}));

    // The scene made for 1024 x 768 is scaled by 640 / 768 and centred: 141 points free each side.
    Image image = shoot();
    ASSERT_EQ(image.width, 1136);
    ASSERT_EQ(image.height, 640);
    const float scale = 640.0f / 768.0f, left = (1136 - 1024 * scale) / 2;
    EXPECT_TRUE(colourNear(image.at(int(left + 100 * scale), int(640 - 100 * scale)), kGreen));
    EXPECT_TRUE(colourNear(image.at(100, 640 - 100), kBlack)) << "the free strip on the left";
}

TEST_P(SdlRenderTest, PicturesAreUploadedOnceAndAgainForANewWindow) {
    std::string red = writePicture(dir, "red.png", 20, 20, kRed);
    addSprite(red, {100, 100});
    addSprite(red, {200, 100});
    addSprite(writePicture(dir, "blue.png", 20, 20, kBlue), {300, 100});
    engine().drawScene();
    engine().drawScene();
    EXPECT_EQ(platform->renderer().uploadCount(), 2);

    // The textures outlive the window in the engine's cache; the next window uploads its own.
    platform.reset();
    platform = start(defaultOptions());
    ASSERT_TRUE(platform);
    engine().runWithScene(scene);
    Image image = shoot();
    EXPECT_EQ(platform->renderer().uploadCount(), 2);
    EXPECT_TRUE(colourNear(atPoint(image, {200, 100}), kRed));
    EXPECT_TRUE(colourNear(atPoint(image, {300, 100}), kBlue));
}

TEST_P(SdlRenderTest, TexturesReleasedAfterTheirWindowLeaveSdlAlone) {
    addSprite(writePicture(dir, "red.png", 20, 20, kRed), {100, 100});
    addSprite(writePicture(dir, "blue.png", 20, 20, kBlue), {300, 100});
    engine().drawScene();
    platform.reset();

    // SDL freed the uploads with its renderer; freeing them again would fail (or worse).
    SDL_ClearError();
    scene->removeAllChildren();
    engine().shutdown(); // lets go of the nodes removed above
    engine().textures().clear();
    EXPECT_STREQ(SDL_GetError(), "");
}

TEST_P(SdlRenderTest, ATextureGivenBackShowsOnlyTheNextPictureOfItsSize) {
    addSprite(writePicture(dir, "red.png", 20, 20, kRed), {100, 100});
    addSprite(writePicture(dir, "green.png", 30, 20, kGreen), {300, 100});
    engine().drawScene();
    scene->removeAllChildren();
    engine().shutdown(); // lets go of the nodes removed above
    engine().textures().clear();
    engine().runWithScene(scene);
    engine().drawScene(); // the last frame held the pictures until now
    EXPECT_EQ(platform->renderer().pooledBytes(), (20u * 20 + 30 * 20) * 4);

    // A clear picture where the red one was takes its texture: none of the red may show through.
    addSprite(writePicture(dir, "glass.png", 20, 20, {0, 0, 0, 0}), {100, 100});
    addSprite(writePicture(dir, "blue.png", 20, 20, kBlue), {300, 100});
    Image image = shoot();
    EXPECT_TRUE(colourNear(atPoint(image, {100, 100}), kBlack));
    EXPECT_TRUE(colourNear(atPoint(image, {300, 100}), kBlue));
    EXPECT_EQ(platform->renderer().pooledBytes(), 30u * 20 * 4) << "only the green picture's texture is left over";

    // Kept textures go with their window; the next window makes its own.
    SDL_ClearError();
    platform.reset();
    EXPECT_STREQ(SDL_GetError(), "");
}

TEST_P(SdlRenderTest, OpaquePicturesDrawLikeBlendedOnesAndTranslucentOnesStillBlend) {
    // The same opaque picture at full opacity (copied unblended), at half opacity (blended), and a
    // translucent picture over it.
    addSprite(writePicture(dir, "green.png", 1024, 768, kGreen), {512, 384});
    addSprite(writePicture(dir, "red.png", 100, 100, kRed), {200, 200})->setOpacity(128);
    addSprite(writePicture(dir, "glass.png", 100, 100, {0, 0, 255, 128}), {600, 200});
    addSprite(writePicture(dir, "white.png", 100, 100, kWhite), {400, 600})->setRotation(45);
    Image image = shoot();
    EXPECT_TRUE(colourNear(atPoint(image, {50, 50}), kGreen));
    EXPECT_TRUE(colourNear(atPoint(image, {200, 200}), {128, 127, 0, 255}));
    EXPECT_TRUE(colourNear(atPoint(image, {600, 200}), {0, 127, 128, 255}));
    EXPECT_TRUE(colourNear(atPoint(image, {400, 600}), kWhite));
}

// What the window shows after a frame, read straight from the software renderer's surface, which
// holds the presented frame (a screenshot draws the frame again and cannot show leftovers).
TEST_F(SdlTest, AFrameOverAFullWindowPictureLeavesNothingOfTheLastFrameUncovered) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writePicture(dir, "red.png", 1024, 768, kRed), {512, 384});
    engine().drawScene();
    // A green picture one pixel narrower than the window: the last column must not stay red.
    scene->removeAllChildren();
    addSprite(writePicture(dir, "green.png", 1023, 768, kGreen), {511.5f, 384});
    engine().drawScene();
    std::vector<std::uint8_t> rgba(1024 * 768 * 4);
    SDL_Renderer* renderer = platform->window().renderContext()->renderer;
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), 1024 * 4), 0);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
        return Rgba{p[0], p[1], p[2], 255};
    };
    EXPECT_TRUE(colourNear(at(1023, 400), kBlack));
    EXPECT_TRUE(colourNear(at(1000, 400), kGreen));
}

// Frames where a few small things move are drawn in part; what the window then shows must be
// what a whole frame would show, pixel for pixel, frame after frame.
TEST_F(SdlTest, FramesDrawnInPartShowWhatWholeFramesShow) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    // A backdrop the window's size, a picture that rotates, one stretched that pulses, a
    // translucent one that slides over them, and one that comes and goes.
    addSprite(writeSplitPicture(dir, "backdrop.png", 1024, 768, kBlue, kYellow), {512, 384});
    auto spinner = addSprite(writeSplitPicture(dir, "spin.png", 60, 40, kRed, kWhite), {300, 300});
    spinner->runAction(engine::repeatForever(engine::rotateBy(1, 90)));
    auto pulse = addSprite(writePicture(dir, "pulse.png", 50, 50, kGreen), {700, 500});
    pulse->runAction(
        engine::repeatForever(engine::sequence({engine::scaleTo(0.3, 1.3f, 0.8f), engine::scaleTo(0.3, 1.0f, 1.0f)})));
    auto glass = addSprite(writePicture(dir, "glass.png", 80, 80, {255, 0, 255, 100}), {100, 600});
    glass->runAction(engine::moveTo(1.5, {900, 150}));
    auto blink = addSprite(writePicture(dir, "blink.png", 30, 30, kCyan), {512, 100});
    SDL_Renderer* renderer = platform->window().renderContext()->renderer;
    std::vector<std::uint8_t> shown(1024 * 768 * 4);
    engine().drawScene(); // the first frame, whole, once the pictures are in
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame % 7 == 3) blink->setVisible(!blink->isVisible());
        platform->stepFrame(engine());
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 1024 * 4), 0);
        std::vector<std::uint8_t> whole;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(platform->renderer().readFrame(whole, w, h, error)) << error;
        std::size_t differing = 0;
        int bx0 = 1024, by0 = 768, bx1 = -1, by1 = -1, maxd = 0;
        for (std::size_t i = 0; i < whole.size(); i += 4) {
            if (shown[i] == whole[i] && shown[i + 1] == whole[i + 1] && shown[i + 2] == whole[i + 2]) continue;
            ++differing;
            const int x = static_cast<int>(i / 4 % 1024), y = static_cast<int>(i / 4 / 1024);
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
            for (int c = 0; c < 3; ++c)
                maxd = std::max(maxd, std::abs(shown[i + c] - whole[i + c]));
        }
        EXPECT_EQ(differing, 0u) << "differing pixels from " << bx0 << "," << by0 << " to " << bx1 << "," << by1
                                 << ", by up to " << maxd;
    }
    EXPECT_GT(platform->renderer().partFrameCount(), 10);
}

// The software renderer draws stretched pictures from copies stretched once and turned ones with
// triangles of its own; the window must show what SDL's own drawing of the same quads shows, pixel
// for pixel, over a speckled backdrop, at the window's edges and as the sizes and turns change.
TEST_F(SdlTest, StretchedAndTurnedPicturesShowWhatSdlDrawsForThem) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writeSpeckledPicture(dir, "backdrop.png", 1024, 768, 1, true), {512, 384});
    writeSpeckledPicture(dir, "speckled.png", 37, 23, 2, false);
    writeSpeckledPicture(dir, "opaque.png", 29, 31, 3, true);
    writeSpeckledPicture(dir, "square.png", 32, 32, 16, false);
    struct Case {
        const char* what;
        const char* file;
        Vec2 at;
        float scaleX, scaleY, rotation;
        int opacity;
    };
    const Case cases[] = {
        {"stretched", "speckled.png", {200, 600}, 2.6f, 1.7f, 0, 255},
        {"shrunk and translucent", "speckled.png", {350, 600}, 0.6f, 0.45f, 0, 170},
        {"opaque, stretched", "opaque.png", {500, 600}, 1.9f, 2.3f, 0, 255},
        {"stretched past the left edge", "speckled.png", {10, 400}, 3.1f, 2.2f, 0, 255},
        {"opaque, stretched past the top edge, translucent", "opaque.png", {600, 760}, 2.2f, 1.6f, 0, 200},
        {"opaque, mirrored, stretched by SDL, translucent", "opaque.png", {760, 640}, -1.7f, 1.4f, 0, 150},
        {"turned", "speckled.png", {200, 250}, 2.5f, 2.5f, 30, 255},
        {"turned, mirrored and translucent", "speckled.png", {400, 250}, -1.8f, 2.1f, 161, 120},
        {"opaque, turned a little past the right edge", "opaque.png", {1015, 300}, 3, 3, 7, 255},
        {"turned past the bottom edge", "speckled.png", {700, 5}, 2, 2, -48, 255},
        {"turned over another turned one", "speckled.png", {420, 260}, 1.3f, 0.8f, 75, 255},
        {"turned by 45 degrees, corners sharing a column and a row", "opaque.png", {850, 500}, 1, 1, 45, 255},
        {"a square turned by 45 degrees, translucent", "square.png", {880, 150}, 1.5f, 1.5f, 45, 160},
    };
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (const Case& c : cases)
        sprites.push_back(addSprite(c.file, c.at));
    SDL_Renderer* renderer = platform->window().renderContext()->renderer;
    for (int frame = 0; frame < 3; ++frame) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const Case& c = cases[i];
            const float grow = 1 + 0.13f * static_cast<float>(frame);
            sprites[i]->setScale(c.scaleX * grow, c.scaleY * grow);
            sprites[i]->setRotation(c.rotation == 0 ? 0 : c.rotation + 11.0f * static_cast<float>(frame));
            sprites[i]->setOpacity(c.opacity);
        }
        engine().drawScene();
        std::vector<std::uint8_t> shown(1024 * 768 * 4), bySdl;
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 1024 * 4), 0);
        int w = 0, h = 0;
        std::string error;
        platform->renderer().setSdlDrawingOnly(true);
        const bool read = platform->renderer().readFrame(bySdl, w, h, error);
        platform->renderer().setSdlDrawingOnly(false);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(bySdl.size(), shown.size());
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            // Where each case lands, so that a difference can be told apart.
            SCOPED_TRACE(std::string("frame ") + std::to_string(frame) + ", " + cases[i].what);
            const engine::Rect box = sprites[i]->boundingBox();
            std::size_t differing = 0;
            for (int y = std::max(0, static_cast<int>(768 - box.maxY()));
                 y < std::min(768, static_cast<int>(768 - box.minY()) + 1); ++y)
                for (int x = std::max(0, static_cast<int>(box.minX()));
                     x < std::min(1024, static_cast<int>(box.maxX()) + 1); ++x) {
                    const std::size_t p = (static_cast<std::size_t>(y) * 1024 + x) * 4;
                    differing += shown[p] != bySdl[p] || shown[p + 1] != bySdl[p + 1] || shown[p + 2] != bySdl[p + 2];
                }
            EXPECT_EQ(differing, 0u);
        }
        std::size_t differing = 0;
        for (std::size_t p = 0; p < shown.size(); p += 4)
            differing += shown[p] != bySdl[p] || shown[p + 1] != bySdl[p + 1] || shown[p + 2] != bySdl[p + 2];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
}

// Pixels that differ between what the window shows and SDL's own drawing of the same frame.
std::size_t PixelsUnlikeSdlsOwn(engine::SdlPlatform& platform) {
    SDL_Renderer* renderer = platform.window().renderContext()->renderer;
    std::vector<std::uint8_t> shown(1024 * 768 * 4), bySdl;
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 1024 * 4), 0);
    int w = 0, h = 0;
    std::string error;
    platform.renderer().setSdlDrawingOnly(true);
    const bool read = platform.renderer().readFrame(bySdl, w, h, error);
    platform.renderer().setSdlDrawingOnly(false);
    EXPECT_TRUE(read) << error;
    if (bySdl.size() != shown.size()) return shown.size();
    std::size_t differing = 0;
    for (std::size_t p = 0; p < shown.size(); p += 4)
        differing += shown[p] != bySdl[p] || shown[p + 1] != bySdl[p + 1] || shown[p + 2] != bySdl[p + 2];
    return differing;
}

// A screen that opens over the whole window with big stretched pictures (a close-up over a room)
// has their stretched copies made in frames that draw nothing, the last frame staying on screen
// meanwhile; the frame that shows it stretches nothing and shows what SDL would.
TEST_F(SdlTest, ANewScreensStretchedPicturesAreMadeBeforeItShows) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writeSplitPicture(dir, "room.png", 1024, 768, kBlue, kYellow), {512, 384});
    engine().drawScene();
    const std::uint64_t drawnBefore = engine().drawnFrameCount();
    const int stretchesBefore = platform->renderer().drawingStretchCount();

    addSprite(writeSpeckledPicture(dir, "close-up.png", 1024, 768, 4, true), {512, 384});
    addSprite(writeSpeckledPicture(dir, "piece.png", 300, 200, 5, false), {400, 400})->setScale(2.3f);
    addSprite(writeSpeckledPicture(dir, "bar.png", 512, 80, 6, true), {512, 40})->setScale(2, 0.7f);
    // Decoded already, as a close-up's pictures often are: what is left is the window's work.
    engine().textures().finishDecoding();
    SDL_Renderer* renderer = platform->window().renderContext()->renderer;
    int held = 0;
    for (int step = 0; step < 200 && engine().drawnFrameCount() == drawnBefore; ++step, ++held) {
        platform->stepFrame(engine());
        if (engine().drawnFrameCount() != drawnBefore) break;
        // Still the room, top half blue.
        std::uint8_t pixel[4] = {};
        const SDL_Rect at{500, 100, 1, 1};
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0);
        ASSERT_TRUE(colourNear({pixel[0], pixel[1], pixel[2], 255}, kBlue)) << "step " << step;
    }
    ASSERT_GT(engine().drawnFrameCount(), drawnBefore) << "the close-up never showed";
    EXPECT_GE(held, 1) << "nothing was made ahead";
    EXPECT_EQ(platform->renderer().drawingStretchCount(), stretchesBefore);
    EXPECT_EQ(PixelsUnlikeSdlsOwn(*platform), 0u);
}

// A new screen whose pictures are still to be decoded keeps the last frame meanwhile; the frames
// it holds decode them themselves, so it shows even while the worker does nothing.
TEST_F(SdlTest, FramesHeldForDecodingDecodeTheirPicturesThemselves) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writeSplitPicture(dir, "room.png", 1024, 768, kBlue, kYellow), {512, 384});
    engine().drawScene();
    writeSpeckledPicture(dir, "next.png", 1024, 768, 21, true);
    engine().textures().holdDecodeAhead(true);
    addSprite("next.png", {512, 384});
    const std::uint64_t drawnBefore = engine().drawnFrameCount();
    platform->stepFrame(engine());
    EXPECT_EQ(engine().drawnFrameCount(), drawnBefore) << "the last frame stays while it decodes";
    for (int frame = 0; frame < 10 && engine().drawnFrameCount() == drawnBefore; ++frame)
        platform->stepFrame(engine());
    engine().textures().holdDecodeAhead(false);
    EXPECT_GT(engine().drawnFrameCount(), drawnBefore) << "the new picture never showed";
    EXPECT_EQ(PixelsUnlikeSdlsOwn(*platform), 0u);
}

// A big change that goes on frame after frame at new sizes (a full-window picture that grows)
// is held back for a few frames at most, then drawn every frame as it goes; SDL stretching it
// meanwhile, at full opacity or fading over another picture, shows what SDL's own drawing shows.
TEST_F(SdlTest, ABigPictureGrowingFrameAfterFrameIsDrawnAsItGrows) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writeSpeckledPicture(dir, "under.png", 1024, 768, 17, true), {512, 384});
    writeSpeckledPicture(dir, "backdrop.png", 1024, 768, 7, true);
    for (const bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "fading" : "at full opacity");
        auto backdrop = addSprite("backdrop.png", {512, 384});
        engine().drawScene();
        std::vector<bool> drawn;
        for (int frame = 1; frame <= 16; ++frame) {
            backdrop->setScale(1 + 0.02f * static_cast<float>(frame) + (fading ? 0.007f : 0));
            if (fading) backdrop->setOpacity(240 - 9 * frame);
            const std::uint64_t before = engine().drawnFrameCount();
            platform->stepFrame(engine());
            drawn.push_back(engine().drawnFrameCount() > before);
            if (drawn.back()) {
                EXPECT_EQ(PixelsUnlikeSdlsOwn(*platform), 0u) << "frame " << frame;
            }
        }
        const auto held = std::count(drawn.begin(), drawn.end(), false);
        EXPECT_LE(held, 3);
        EXPECT_TRUE(std::all_of(drawn.end() - 8, drawn.end(), [](bool d) { return d; }));
        backdrop->removeFromParent();
    }
}

// Pictures that pulse through many sizes keep copies of them, but those give way to a new copy of
// any picture before the budget refuses it: a full-window picture shown after them is stretched
// once, not by SDL every frame, and shows what SDL would.
TEST_F(SdlTest, EarlierSizesOfPulsingPicturesGiveWayToANewPicturesCopy) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writeSpeckledPicture(dir, "under.png", 1024, 768, 18, true), {512, 384});
    writeSpeckledPicture(dir, "pulsing.png", 100, 100, 19, false);
    std::vector<std::shared_ptr<engine::Sprite>> pulsing;
    for (int i = 0; i < 24; ++i) {
        // Copies of one picture, each an upload of its own with earlier sizes of its own.
        const std::string file = "pulsing" + std::to_string(i) + ".png";
        std::filesystem::copy_file(dir / "pulsing.png", dir / file);
        pulsing.push_back(addSprite(file, {60.0f + 38 * static_cast<float>(i % 24), 400}));
    }
    for (int size = 1; size <= static_cast<int>(engine::SdlRenderer::kEarlierCopies) + 1; ++size) {
        for (const auto& p : pulsing)
            p->setScale(1 + 0.02f * static_cast<float>(size));
        platform->stepFrame(engine());
    }
    ASSERT_GT(platform->renderer().scaledBytes() + (4u << 20), engine::SdlRenderer::kScaledBytesBudget)
        << "the earlier sizes should fill the budget all but a full window's copy";
    auto big = addSprite(writeSpeckledPicture(dir, "big.png", 1024, 768, 20, true), {512, 384});
    big->setScale(1.1f);
    big->setOpacity(150);
    engine().textures().finishDecoding();
    const std::uint64_t drawn = engine().drawnFrameCount();
    const int stretchedBySdl = platform->renderer().sdlStretchCount();
    // Standing still, the frame waits for the copy however many frames it takes; then it fades.
    for (int frame = 0; frame < 600 && engine().drawnFrameCount() == drawn; ++frame)
        platform->stepFrame(engine());
    ASSERT_GT(engine().drawnFrameCount(), drawn);
    for (int frame = 1; frame <= 3; ++frame) {
        big->setOpacity(150 + frame);
        platform->stepFrame(engine());
    }
    EXPECT_EQ(platform->renderer().sdlStretchCount(), stretchedBySdl);
    EXPECT_LE(platform->renderer().scaledBytes(), engine::SdlRenderer::kScaledBytesBudget);
    EXPECT_EQ(PixelsUnlikeSdlsOwn(*platform), 0u);
}

// The software renderer places quads at whole pixels: a frame whose quads moved or grew by less
// than lands them on other pixels draws nothing at all, and one where a quad reaches new pixels
// draws that much, showing what a whole frame shows.
TEST_F(SdlTest, AMoveWithinAPixelDrawsNothingAndOneAcrossDrawsOnlyWhatChanged) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writeSpeckledPicture(dir, "backdrop.png", 1024, 768, 8, true), {512, 384});
    auto button = addSprite(writeSpeckledPicture(dir, "button.png", 50, 40, 9, false), {300.2f, 300.5f});
    auto turned = addSprite(writeSpeckledPicture(dir, "turned.png", 30, 30, 10, false), {700.1f, 500});
    turned->setRotation(30);
    engine().drawScene();
    struct Step {
        const char* what;
        Vec2 button, turned;
        float buttonScale;
        bool drawn;
    };
    const Step steps[] = {
        {"moved within the same pixels", {300.6f, 300.5f}, {700.4f, 500}, 1, false},
        {"grown by a hair", {300.6f, 300.5f}, {700.4f, 500}, 1.01f, false},
        {"the button across a pixel", {301.3f, 300.5f}, {700.4f, 500}, 1.01f, true},
        {"the turned one across a pixel", {301.3f, 300.5f}, {701.3f, 500}, 1.01f, true},
        {"both within their new pixels", {301.4f, 300.5f}, {701.4f, 500}, 1.01f, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        button->setPosition(step.button);
        button->setScale(step.buttonScale);
        turned->setPosition(step.turned);
        const int parts = platform->renderer().partFrameCount();
        const int unchanged = platform->renderer().unchangedFrameCount();
        platform->stepFrame(engine());
        EXPECT_EQ(platform->renderer().partFrameCount() - parts, step.drawn ? 1 : 0);
        EXPECT_EQ(platform->renderer().unchangedFrameCount() - unchanged, step.drawn ? 0 : 1);
        EXPECT_EQ(PixelsUnlikeSdlsOwn(*platform), 0u);
    }
}

// Quads at the bottom that stand still from frame to frame are drawn once into a layer; frames
// after it start from the layer and draw only what lies over it, and show what SDL would, as the
// things over it move, as one of the still ones changes, and drawn in part.
TEST_F(SdlTest, StillQuadsUnderMovingOnesAreDrawnOnceAndShowAsBefore) {
    if (std::string(platform->window().renderContext()->info.name) != "software") GTEST_SKIP();
    addSprite(writeSpeckledPicture(dir, "room.png", 1024, 768, 11, true), {512, 384});
    auto door = addSprite(writeSpeckledPicture(dir, "door.png", 300, 500, 12, false), {512, 384});
    addSprite(writeSpeckledPicture(dir, "panel.png", 400, 200, 13, false), {512, 200})->setOpacity(200);
    // Over them, one big thing that moves (every frame drawn whole) and a small one.
    auto big = addSprite(writeSpeckledPicture(dir, "big.png", 900, 700, 14, false), {512, 384});
    auto piece = addSprite(writeSpeckledPicture(dir, "piece.png", 40, 40, 15, false), {100, 700});
    engine().drawScene();
    for (int frame = 1; frame <= 12; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        big->setPosition({512 + 5.0f * static_cast<float>(frame), 384 - 3.0f * static_cast<float>(frame)});
        piece->setPosition({100 + 13.0f * static_cast<float>(frame), 700 - 9.0f * static_cast<float>(frame)});
        piece->setRotation(static_cast<float>(frame) * 11);
        if (frame == 6) door->setOpacity(150);  // the layer no longer holds
        if (frame >= 9) big->setVisible(false); // from here on drawn in part
        platform->stepFrame(engine());
        EXPECT_EQ(PixelsUnlikeSdlsOwn(*platform), 0u);
    }
    // Frames 3 to 5 and 8 and later, at the least, begin from a layer.
    EXPECT_GE(platform->renderer().layerFrameCount(), 6);
    EXPECT_GT(platform->renderer().partFrameCount(), 0);
}

TEST_P(SdlRenderTest, ScreenshotSaysWhyItCannotBeTaken) {
    std::string error;
    EXPECT_FALSE(platform->renderer().screenshot((dir / "early.png").string(), error));
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;

    engine().drawScene();
    std::string path = (dir / "missing-folder" / "frame.png").string();
    EXPECT_FALSE(platform->renderer().screenshot(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlRenderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& software) {
                             return software.param ? "Software" : "Accelerated";
                         });

} // namespace
} // namespace sdltest
