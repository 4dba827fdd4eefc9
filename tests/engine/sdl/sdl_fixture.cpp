/*
 * Gives SDL tests a working engine platform without a screen, pictures written to disk, and drawn
 * frames read back as pixels. SetUp makes a fresh folder, starts the platform, points the engine's
 * assets at that folder and runs an empty scene. A test then writes pictures there, adds sprites
 * by file name and calls shoot() to draw and decode a frame. The engine is one shared instance, so
 * TearDown drops the scene, the platform and the textures before the next test.
 */
#include "sdl_fixture.h"

#include "sdl_window.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <unistd.h>

namespace sdltest {

// The last argument of setenv overwrites, so drivers already set in the caller's environment do
// not win.
void useOffscreenDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Returns the bare name, not the path, because sprites are looked up under the asset directory. An
// odd height gives the spare row to `bottom`: of 5 rows, 0 and 1 are `top`, 2 to 4 `bottom`.
std::string writeSplitPicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                              Rgba top, Rgba bottom) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::uint8_t c : (y < height / 2 ? top : bottom))
                rgba.push_back(c);
    EXPECT_NE(stbi_write_png((dir / name).c_str(), width, height, 4, rgba.data(), width * 4), 0);
    return name;
}

std::string writePicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                         Rgba colour) {
    return writeSplitPicture(dir, name, width, height, colour, colour);
}

std::string writeSpeckledPicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                                 unsigned seed, bool opaque) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    unsigned state = seed;
    // A linear congruential step that relies on unsigned wrap-around; bits 16 to 23 are taken
    // because the lowest bits of such a generator repeat quickly.
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16 & 0xff; };
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>(next());
        const unsigned kind = next() % 4;
        // Kinds 2 and 3 draw one more byte for the alpha, so the same seed gives different colours
        // with and without `opaque`.
        rgba[i + 3] = opaque || kind == 0 ? 255 : kind == 1 ? 0 : static_cast<std::uint8_t>(next());
    }
    EXPECT_NE(stbi_write_png((dir / name).c_str(), width, height, 4, rgba.data(), width * 4), 0);
    return name;
}

Image Image::load(const std::string& path) {
    Image image;
    int channels = 0;
    // Asking for 4 channels makes stb expand any picture to RGBA, which the size computed below
    // depends on.
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) {
        ADD_FAILURE() << "cannot decode " << path;
        return {};
    }
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width * image.height * 4));
    stbi_image_free(pixels);
    return image;
}

Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << width << "x" << height << " image";
        return {};
    }
    // Rows are packed without padding: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

engine::SdlOptions SdlTest::defaultOptions() const {
    engine::SdlOptions options;
    options.softwareRenderer = true;
    options.vsync = false;
    return options;
}

// The drivers must be chosen before create() starts SDL. Null comes back only when create() fails;
// a window that does not open is recorded as a failure, but the platform is still returned.
std::unique_ptr<engine::SdlPlatform> SdlTest::start(const engine::SdlOptions& options) {
    useOffscreenDrivers();
    std::string error;
    auto p = engine::SdlPlatform::create(options, error);
    if (!p) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    p->install();
    if (!p->window().open("Quorvane test", {})) ADD_FAILURE() << p->window().error();
    return p;
}

void SdlTest::SetUp() {
    // The process id and test name keep tests running side by side out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("quorvane-sdl-test-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform = start(defaultOptions());
    // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs, with
    // `scene` null.
    ASSERT_TRUE(platform);
    engine().setAssetDirectory(dir.string());
    engine().setAnimationInterval(1.0 / 60.0);
    engine().startAnimation();
    scene = engine::Scene::create();
    engine().runWithScene(scene);
}

void SdlTest::TearDown() {
    scene.reset();
    platform.reset();
    // After the window: the textures' handles must not touch the renderer that is gone.
    engine().textures().clear();
    std::filesystem::remove_all(dir);
}

std::shared_ptr<engine::Sprite> SdlTest::addSprite(const std::string& file, engine::Vec2 position, int zOrder) {
    auto sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    scene->addChild(sprite, zOrder);
    return sprite;
}

Image SdlTest::shoot() {
    engine().drawScene();
    std::string path = (dir / "frame.png").string();
    std::string error;
    EXPECT_TRUE(platform->screenshot(path, error)) << error;
    return Image::load(path);
}

} // namespace sdltest
