// A 32-bit picture stretched with linear filtering exactly as SDL 2's SDL_SoftStretchLinear
// stretches one on processors with SSE2 or NEON (every x86-64 and 64-bit ARM one): the same
// fixed-point steps, the same rows and columns held at the edges, and the same rounding (the
// vertical blend kept whole, one shift at the end). What it adds is the band: any run of the
// target's rows can be made on its own, so that a big stretch can be spread over several frames
// and every band still lands on the pixels the whole stretch would give. The tests compare it with
// SDL's own stretch, byte for byte.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class LinearStretch {
public:
    // Stretches a picture of `fromWidth` by `fromHeight` pixels to `toWidth` by `toHeight`. Both
    // sides need at least two pixels each way (SDL reads a second row and column) and at most
    // 65535; possible() says whether they have them.
    LinearStretch(int fromWidth, int fromHeight, int toWidth, int toHeight);
    static bool possible(int fromWidth, int fromHeight, int toWidth, int toHeight);

    // Writes the target's rows [firstRow, endRow). Pitches are in pixels; the four bytes of a pixel
    // are stretched each on its own, so any byte order works. With SSE2 four channels go at once;
    // `portable` takes the plain arithmetic instead (the tests check both).
    void rows(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch, int firstRow, int endRow,
              bool portable = false) const;

    int width() const { return toWidth_; }
    int height() const { return toHeight_; }

private:
    // Where the target pixels of one axis sample the source.
    struct Axis {
        std::int64_t start = 0; // the first pixel's position, in 16.16 fixed point
        int step = 0;
        int leadingHeld = 0, trailingHeld = 0; // pixels before the first and past the last source pixel
        void setUp(int from, int to);
    };

    int fromWidth_, fromHeight_, toWidth_, toHeight_;
    Axis across_, down_;
    // Each target column: the left one of the two source columns it blends, and the right one's
    // weight.
    std::vector<int> column_;
    std::vector<std::uint32_t> weight_;
};

} // namespace engine
