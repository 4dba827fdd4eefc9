// The stretch made a band of rows at a time must give, byte for byte, what SDL's own linear
// stretch gives for the whole picture: the renderer draws stretched pictures from copies made this
// way, and the window must show what SDL would show.
#include "software_stretch.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Case {
    int fromWidth, fromHeight, toWidth, toHeight;
};

std::vector<std::uint32_t> BySdl(std::vector<std::uint32_t>& from, const Case& c) {
    std::vector<std::uint32_t> to(static_cast<std::size_t>(c.toWidth) * c.toHeight, 0);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(from.data(), c.fromWidth, c.fromHeight, 32,
                                                             c.fromWidth * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormatFrom(to.data(), c.toWidth, c.toHeight, 32, c.toWidth * 4, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(SDL_SoftStretchLinear(source, nullptr, target, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    return to;
}

TEST(LinearStretchTest, BandsOfRowsGiveWhatSdlGivesForTheWholePicture) {
    const Case cases[] = {
        {37, 23, 96, 39},       // grown both ways
        {136, 136, 89, 89},     // shrunk
        {1024, 160, 1024, 112}, // rows only
        {490, 490, 514, 514},   // grown a little
        {80, 80, 77, 78},       // a pixel or three less
        {2, 2, 41, 17},         // the smallest picture, much grown
        {301, 7, 13, 61},       // shrunk one way, grown the other
        {255, 99, 1, 1},        // to a single pixel
        {64, 64, 64, 64},       // the same size
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " to " +
                     std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight));
        ASSERT_TRUE(engine::LinearStretch::possible(c.fromWidth, c.fromHeight, c.toWidth, c.toHeight));
        std::vector<std::uint32_t> from(static_cast<std::size_t>(c.fromWidth) * c.fromHeight);
        for (std::uint32_t& p : from)
            p = static_cast<std::uint32_t>(random());
        const std::vector<std::uint32_t> expected = BySdl(from, c);

        for (bool portable : {false, true}) {
            SCOPED_TRACE(portable ? "portable" : "fastest");
            // Into a wider target, so that the pitch is not the width; bands of 1, 2, 3... rows.
            const int pitch = c.toWidth + 5;
            std::vector<std::uint32_t> to(static_cast<std::size_t>(pitch) * c.toHeight, 0);
            const engine::LinearStretch stretch(c.fromWidth, c.fromHeight, c.toWidth, c.toHeight);
            for (int row = 0, band = 1; row < c.toHeight; row += band, ++band)
                stretch.rows(from.data(), c.fromWidth, to.data(), pitch, row, std::min(c.toHeight, row + band),
                             portable);
            std::size_t differing = 0;
            for (int y = 0; y < c.toHeight; ++y)
                for (int x = 0; x < c.toWidth; ++x)
                    differing += to[static_cast<std::size_t>(y) * pitch + x] !=
                                 expected[static_cast<std::size_t>(y) * c.toWidth + x];
            EXPECT_EQ(differing, 0u);
        }
    }
}

TEST(LinearStretchTest, PicturesSdlCannotStretchAreNotTaken) {
    EXPECT_FALSE(engine::LinearStretch::possible(1, 40, 20, 20));
    EXPECT_FALSE(engine::LinearStretch::possible(40, 1, 20, 20));
    EXPECT_FALSE(engine::LinearStretch::possible(40, 40, 0, 20));
    EXPECT_FALSE(engine::LinearStretch::possible(70000, 40, 20, 20));
}

} // namespace
