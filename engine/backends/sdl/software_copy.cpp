/*
 * Clips a picture to the target and writes it row by row, choosing the cheapest loop that gives
 * the right pixels. An opaque picture at full opacity is copied by memcpy; other rows go to the
 * SSE2 loop where it is compiled in and `portable` is not set, else to the scalar one. Both loops
 * choose the blend by alpha: 255 takes the 256ths formula here, anything lower the 255ths of
 * software_blend.h. The two round differently, so they can't be swapped: colour 200 at pixel alpha
 * 128 over 100 gives 150 in 256ths, 149 in 255ths.
 */
#include "software_copy.h"

#include "software_blend.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

using blend::AsArgb;
using blend::Div255;

// SDL's per-pixel blend at full opacity: a clear pixel is left, an opaque one copied, any other
// mixed in 256ths.
std::uint32_t BlendFull(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s & 0x00ffffffu;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= ((sc * a + dc * (256 - a)) >> 8) << shift;
    }
    return out;
}

void RowPortable(const std::uint32_t* from, std::uint32_t* to, int width, bool xrgb, std::uint32_t alpha) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t s = AsArgb(from[x], xrgb);
        to[x] = alpha == 255 ? BlendFull(s, to[x]) : blend::Modulated(s, to[x], alpha);
    }
}

#if defined(__SSE2__)
// Two pixels as 16-bit lanes, blended as BlendFull() does.
__m128i BlendFull16(__m128i s, __m128i d) {
    // The sums fit unsigned 16-bit lanes, since 255 * 256 = 65280 is the largest. A clear pixel
    // needs no mask, as d * 256 >> 8 is d, but an opaque one does: 255 over 0 would mix to 65025
    // >> 8 = 254.
    const __m128i a = blend::SpreadAlpha(s);
    const __m128i mixed = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a))), 8);
    const __m128i opaque = _mm_cmpeq_epi16(a, _mm_set1_epi16(255));
    return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
}

void RowSse2(const std::uint32_t* from, std::uint32_t* to, int width, bool xrgb, std::uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        // Unaligned loads and stores, because clipping can start a row at any pixel.
        const __m128i s = blend::AsArgb4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), xrgb);
        if (alpha == 255) {
            // Four clear pixels leave the window as it is, four opaque ones replace it.
            const __m128i a = _mm_srli_epi32(s, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_and_si128(s, _mm_set1_epi32(0x00ffffff)));
                continue;
            }
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        __m128i out;
        if (alpha == 255) {
            // The top byte carries no colour: the window's format has no alpha.
            out = _mm_and_si128(_mm_packus_epi16(BlendFull16(sLo, dLo), BlendFull16(sHi, dHi)),
                                _mm_set1_epi32(0x00ffffff));
        } else {
            out = blend::Modulated4(s, d, alpha16);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), out);
    }
    // The last zero to three pixels: a width of 10 leaves two, and a width below 4 is done wholly
    // here.
    RowPortable(from + x, to + x, width - x, xrgb, alpha);
}
#endif

} // namespace

void CopyPicture(const SoftwarePicture& picture, int x, int y, const SoftwareTarget& target, Uint8 alpha,
                 bool portable) {
    const SDL_Rect placed{x, y, picture.width, picture.height};
    SDL_Rect drawn{};
    // The clip is the only bound on the writes below, so it must lie within the target's pixels.
    if (!SDL_IntersectRect(&placed, &target.clip, &drawn)) return;
    // Skips the rows and columns clipped off the top and left: with x = -3 and a clip starting at
    // 0, reading starts at the picture's column 3.
    const std::uint32_t* from =
        picture.pixels + static_cast<std::ptrdiff_t>(drawn.y - y) * picture.pitchPixels + (drawn.x - x);
    std::uint32_t* to = target.pixels + static_cast<std::ptrdiff_t>(drawn.y) * target.pitchPixels + drawn.x;
    for (int row = 0; row < drawn.h; ++row, from += picture.pitchPixels, to += target.pitchPixels) {
        if (picture.xrgb && alpha == 255) {
            std::memcpy(to, from, static_cast<std::size_t>(drawn.w) * 4);
            continue;
        }
#if defined(__SSE2__)
        if (!portable) {
            RowSse2(from, to, drawn.w, picture.xrgb, alpha);
            continue;
        }
#endif
        RowPortable(from, to, drawn.w, picture.xrgb, alpha);
    }
}

} // namespace engine
