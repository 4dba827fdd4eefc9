// A textured triangle blended into a 32-bit XRGB surface exactly as SDL 2's software renderer
// blends one for SDL_RenderGeometry from an RGBA32 picture with a uniform white vertex colour: the
// same pixels covered (its edge functions and top-left rule, on whole-pixel corners), the same
// texel for each (its integer interpolation) and the same arithmetic per channel. What differs is
// the cost: each row visits only the pixels inside the triangle instead of its bounding box, and a
// texel that is fully transparent leaves the pixel's colour as it was without the blend's
// conversions. The tests compare it with SDL's own drawing, pixel for pixel.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace engine {

struct SoftwarePicture {
    // RGBA32 (red in the lowest byte), or for an opaque picture XRGB8888 (the window's own format,
    // the top byte unread).
    const std::uint32_t* pixels;
    int pitchPixels;
    int width, height;
    bool xrgb = false;
};

struct SoftwareTarget {
    std::uint32_t* pixels; // XRGB8888
    int pitchPixels;
    SDL_Rect clip; // the pixels that may be written, inside the surface
};

// `corners` are window pixels as SDL keeps them (truncated to whole pixels, then doubled);
// `texels` the picture's corners in texels, as SDL takes them from the texture coordinates.
// The pixels of each row are visited in a run, their texels stepped along exactly (no division a
// pixel) and blended four at a time with SSE2; `portable` takes one pixel at a time, each texel
// worked out on its own, instead (the tests check both).
void BlendTriangle(const SoftwarePicture& picture, SDL_Point texels[3], const SoftwareTarget& target,
                   const SDL_Point corners[3], Uint8 alpha, bool portable = false);

} // namespace engine
