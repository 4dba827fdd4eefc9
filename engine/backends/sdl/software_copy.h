// A picture copied at its own size into a 32-bit XRGB surface exactly as SDL 2's software renderer
// copies one for SDL_RenderCopy: placed at whole pixels, clipped, and for a picture with alpha
// blended with the very arithmetic SDL uses (its per-pixel blend at full opacity, its modulated
// blend below), so that the window shows the same pixels; but four pixels at a time where the
// processor has SSE2, and an opaque picture at full opacity a plain copy of rows. The tests
// compare it with SDL's own drawing for every source, alpha and destination value.
#pragma once

#include "software_triangle.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace engine {

// Copies `picture` with its top-left pixel at (x, y) in the target, at `alpha` (255: full
// opacity). An opaque picture at full opacity replaces what is under it.
void CopyPicture(const SoftwarePicture& picture, int x, int y, const SoftwareTarget& target, Uint8 alpha,
                 bool portable = false);

} // namespace engine
