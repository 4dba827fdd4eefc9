// Pictures copied at their own size by the renderer's own loop must give, pixel for pixel, what
// SDL's software renderer gives for the same copy of an RGBA32 picture: the way every picture was
// drawn before opaque ones were kept in the window's own format.
#include "software_copy.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// One column for each 8-bit source value and one row for each alpha.
constexpr int kSide = 256;

// A window-format surface with a software renderer drawing into it. It is 40 pixels larger each
// way than the big picture, so a copy that strays outside its rectangle lands on pixels that are
// compared too. The renderer goes first on destruction because it draws into the surface.
struct Surface {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide + 40, kSide + 40, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Surface() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(surface->pixels); }
    int pitch() const { return surface->pitch / 4; }
    // Each channel follows `d` differently, so swapped channels show: 90 gives red 90, green 165
    // and blue 0. The unused top byte varies with the position.
    void fill(std::uint8_t d) const {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                pixels()[y * pitch() + x] = (static_cast<std::uint32_t>(d) << 16) |
                                            (static_cast<std::uint32_t>(255 - d) << 8) | (d ^ 0x5au) |
                                            (static_cast<std::uint32_t>((x * 7 + y) & 0xff) << 24);
    }
    // Masks off the top byte, which carries no colour in this format, so two surfaces may differ
    // there and still count as equal.
    std::vector<std::uint32_t> colours() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                out.push_back(pixels()[y * pitch() + x] & 0x00ffffffu);
        return out;
    }
};

// Every source value (across) against every alpha (down), its three channels told apart.
std::vector<std::uint32_t> EveryValueAndAlpha(bool opaque) {
    std::vector<std::uint32_t> rgba(kSide * kSide);
    for (std::uint32_t a = 0; a < kSide; ++a)
        for (std::uint32_t s = 0; s < kSide; ++s)
            rgba[a * kSide + s] = s | ((255 - s) << 8) | ((s ^ 0xa5u) << 16) | ((opaque ? 255 : a) << 24);
    return rgba;
}

TEST(SoftwareCopyTest, EveryValueAlphaAndOpacityBlendsAsSdlBlendsAnRgbaPicture) {
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque, in the window's format" : "with alpha, RGBA32");
        const std::vector<std::uint32_t> rgba = EveryValueAndAlpha(opaque);
        std::vector<std::uint32_t> xrgb(rgba.size());
        // The opaque picture is handed to CopyPicture in the window's format, while SDL's texture
        // keeps the RGBA32 original; both must hold the same colours.
        SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_RGBA32, rgba.data(), kSide * 4, SDL_PIXELFORMAT_RGB888,
                          xrgb.data(), kSide * 4);
        Surface bySdl, ours;
        SDL_Texture* texture =
            SDL_CreateTexture(bySdl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        SDL_UpdateTexture(texture, nullptr, rgba.data(), kSide * 4);
        const engine::SoftwarePicture picture{opaque ? xrgb.data() : rgba.data(), kSide, kSide, kSide, opaque};
        const engine::SoftwareTarget target{ours.pixels(), ours.pitch(), {0, 0, ours.surface->w, ours.surface->h}};
        for (int alpha : {255, 254, 200, 128, 127, 64, 1, 0}) {
            // Opaque at full opacity is copied unblended, as the renderer draws it.
            SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
            for (bool portable : {false, true}) {
                // Every destination value for the per-pixel blend at full opacity; every fifth for
                // the rest, whose arithmetic is one formula scaled by the opacity (and for an opaque
                // picture, whose rows are all alike).
                const int step = portable ? 17 : (alpha == 255 && !opaque ? 1 : 5);
                // Differences are summed over all backgrounds and checked once, so a broken blend
                // gives one message per opacity and path instead of thousands.
                std::size_t differing = 0;
                for (int d = 0; d < 256; d += step) {
                    // Blending changes the destination, so both surfaces are refilled with the
                    // same background before each copy.
                    bySdl.fill(static_cast<std::uint8_t>(d));
                    ours.fill(static_cast<std::uint8_t>(d));
                    const SDL_Rect at{13, 7, kSide, kSide};
                    SDL_RenderCopy(bySdl.renderer, texture, nullptr, &at);
                    // SDL queues render commands; without the flush the surface could still show
                    // the background when it is read.
                    SDL_RenderFlush(bySdl.renderer);
                    engine::CopyPicture(picture, at.x, at.y, target, static_cast<Uint8>(alpha), portable);
                    const auto want = bySdl.colours(), got = ours.colours();
                    for (std::size_t i = 0; i < want.size(); ++i)
                        differing += want[i] != got[i];
                }
                EXPECT_EQ(differing, 0u) << "opacity " << alpha << (portable ? ", portable" : ", fastest");
            }
        }
        // Textures belong to their renderer, so this one must go before `bySdl` ends with the loop
        // body.
        SDL_DestroyTexture(texture);
    }
}

TEST(SoftwareCopyTest, PicturesPastTheEdgesAndTheClipLandWhereSdlPutsThem) {
    std::mt19937 random(11);
    for (bool opaque : {false, true}) {
        // Unequal sides make a mix-up of width and height visible.
        const int w = 37, h = 23;
        std::vector<std::uint32_t> rgba(w * h), xrgb(w * h);
        for (std::uint32_t& p : rgba)
            p = static_cast<std::uint32_t>(random()) | (opaque ? 0xff000000u : 0);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, SDL_PIXELFORMAT_RGB888, xrgb.data(), w * 4);
        Surface bySdl, ours;
        SDL_Texture* texture =
            SDL_CreateTexture(bySdl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const engine::SoftwarePicture picture{opaque ? xrgb.data() : rgba.data(), w, w, h, opaque};
        // The whole surface, a strip over columns 20 to 69 and rows 30 to 38, and a small corner.
        const SDL_Rect clips[] = {{0, 0, kSide + 40, kSide + 40}, {20, 30, 50, 9}, {0, 0, 5, 5}};
        // Against the whole surface, the first place leaves 27x18 pixels visible, the second 20x10
        // and the fourth a single column. The third crosses the strip's top and bottom edges; the
        // last ends at row -28, so nothing may be drawn.
        const SDL_Point places[] = {{-10, -5}, {kSide + 20, kSide + 30}, {25, 28}, {-36, 3}, {3, -50}};
        for (const SDL_Rect& clip : clips)
            for (const SDL_Point& at : places) {
                SCOPED_TRACE("at " + std::to_string(at.x) + "," + std::to_string(at.y) + ", clip " +
                             std::to_string(clip.x) + "," + std::to_string(clip.y) + " " + std::to_string(clip.w));
                bySdl.fill(90);
                ours.fill(90);
                // The clip stays on SDL's renderer until the next one is set, while CopyPicture
                // gets its clip with the target on each call. fill() writes the memory directly,
                // so the clip does not limit the new background.
                SDL_RenderSetClipRect(bySdl.renderer, &clip);
                const SDL_Rect dst{at.x, at.y, w, h};
                SDL_RenderCopy(bySdl.renderer, texture, nullptr, &dst);
                SDL_RenderFlush(bySdl.renderer);
                engine::CopyPicture(picture, at.x, at.y, {ours.pixels(), ours.pitch(), clip}, 255);
                EXPECT_EQ(ours.colours(), bySdl.colours());
            }
        SDL_DestroyTexture(texture);
    }
}

} // namespace
