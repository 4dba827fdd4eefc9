// Triangles blended a row at a time, their texels stepped along and four pixels blended at once,
// must give, pixel for pixel, what working out each pixel on its own gives (which the render tests
// hold to SDL's own drawing): small and huge triangles, both windings, past the clip, every opacity
// kind, and pictures in both layouts.
#include "software_triangle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(SoftwareTriangleTest, RowsSteppedAndBlendedFourAtATimeGiveWhatEachPixelWorkedOutAloneGives) {
    constexpr int kWidth = 700, kHeight = 500;
    std::mt19937 random(5);
    const auto upTo = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int covered = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool xrgb = round % 3 == 0;
        const int w = 2 + upTo(round % 5 == 0 ? 600 : 60), h = 2 + upTo(round % 7 == 0 ? 400 : 60);
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(w) * h);
        for (std::uint32_t& p : picture) {
            p = static_cast<std::uint32_t>(random());
            // Runs of clear and opaque texels too, as pictures have them.
            if (!xrgb && upTo(3) == 0) p &= 0x00ffffffu;
            if (!xrgb && upTo(3) == 0) p |= 0xff000000u;
        }
        const engine::SoftwarePicture from{picture.data(), w, w, h, xrgb};
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::uint32_t& p : background)
            p = static_cast<std::uint32_t>(random());
        std::vector<std::uint32_t> fast = background, plain = background;
        const SDL_Rect clip = round % 4 == 0 ? SDL_Rect{50, 40, 300, 200} : SDL_Rect{0, 0, kWidth, kHeight};
        // Corners on the doubled grid, reaching past the target at times.
        const int reach = round % 6 == 0 ? 3000 : 700;
        SDL_Point corners[3];
        for (SDL_Point& c : corners)
            c = {upTo(reach) - reach / 4, upTo(reach) - reach / 4};
        SDL_Point texels[3] = {{0, 0}, {w, upTo(h)}, {upTo(w), h}};
        SDL_Point texelsAgain[3] = {texels[0], texels[1], texels[2]};
        const Uint8 alpha = round % 2 == 0 ? 255 : static_cast<Uint8>(upTo(256));
        engine::BlendTriangle(from, texels, {fast.data(), kWidth, clip}, corners, alpha, false);
        engine::BlendTriangle(from, texelsAgain, {plain.data(), kWidth, clip}, corners, alpha, true);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < fast.size(); ++i)
            differing += (fast[i] & 0x00ffffffu) != (plain[i] & 0x00ffffffu);
        EXPECT_EQ(differing, 0u);
        covered += plain != background;
    }
    EXPECT_GT(covered, 200) << "too few triangles covered anything";
}

} // namespace
