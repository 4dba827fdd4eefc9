// A desktop platform on SDL's offscreen video driver and dummy sound driver, with a running scene,
// coloured pictures written for the test and the frame read back as pixels.
#pragma once

#include "sdl_platform.h"

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sdltest {

using Rgba = std::array<std::uint8_t, 4>;

// Points SDL at its window-less drivers; called before anything starts SDL.
void useOffscreenDrivers();

// Writes a PNG filled with one colour, or with `top` over the upper half and `bottom` below.
std::string writePicture(const std::filesystem::path& dir, const std::string& name, int width, int height, Rgba colour);
std::string writeSplitPicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                              Rgba top, Rgba bottom);

// Writes a PNG of speckles: every texel another colour, and (unless opaque) another alpha, fully
// clear and fully opaque ones among them; the same speckles for the same seed.
std::string writeSpeckledPicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                                 unsigned seed, bool opaque);

// A decoded PNG.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    static Image load(const std::string& path);
    Rgba at(int x, int y) const; // x right, y down from the top-left pixel
};

class SdlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a platform and opens its window; the fixture's own platform by default.
    std::unique_ptr<engine::SdlPlatform> start(const engine::SdlOptions& options);
    virtual engine::SdlOptions defaultOptions() const;
    engine::Engine& engine() { return engine::Engine::get(); }
    std::shared_ptr<engine::Sprite> addSprite(const std::string& file, engine::Vec2 position, int zOrder = 0);
    // Draws one frame and reads it back through a screenshot file.
    Image shoot();

    std::filesystem::path dir;
    std::unique_ptr<engine::SdlPlatform> platform;
    std::shared_ptr<engine::Scene> scene;
};

} // namespace sdltest
