#include "software_copy.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// x / 255 rounded down, exact for every x up to 255 * 255.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// A source pixel as SDL reads it: blue, green, red in the window's byte order, alpha on top.
std::uint32_t AsArgb(std::uint32_t texel, bool xrgb) {
    if (xrgb) return texel | 0xff000000u;
    return (texel & 0xff00ff00u) | ((texel >> 16) & 0xffu) | ((texel & 0xffu) << 16);
}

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

// SDL's blend below full opacity: the alpha scaled, the colour premultiplied, in 255ths.
std::uint32_t BlendModulated(std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
    const std::uint32_t a = Div255((s >> 24) * alpha), keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= (Div255(sc * a) + Div255(keep * dc)) << shift;
    }
    return out;
}

void RowPortable(const std::uint32_t* from, std::uint32_t* to, int width, bool xrgb, std::uint32_t alpha) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t s = AsArgb(from[x], xrgb);
        to[x] = alpha == 255 ? BlendFull(s, to[x]) : BlendModulated(s, to[x], alpha);
    }
}

#if defined(__SSE2__)
// Four source pixels in the window's byte order, alpha on top.
__m128i LoadArgb(const std::uint32_t* from, bool xrgb) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    if (xrgb) return _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xff000000u)));
    const __m128i keep = _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xff00ff00u)));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(s, 16), _mm_set1_epi32(0xff));
    const __m128i blue = _mm_slli_epi32(_mm_and_si128(s, _mm_set1_epi32(0xff)), 16);
    return _mm_or_si128(keep, _mm_or_si128(red, blue));
}

// Each pixel's alpha in all four of its 16-bit lanes.
__m128i SpreadAlpha(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

__m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels as 16-bit lanes, blended as BlendFull() does.
__m128i BlendFull16(__m128i s, __m128i d) {
    const __m128i a = SpreadAlpha(s);
    const __m128i mixed = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a))), 8);
    const __m128i opaque = _mm_cmpeq_epi16(a, _mm_set1_epi16(255));
    return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
}

// Two pixels as 16-bit lanes, blended as BlendModulated() does.
__m128i BlendModulated16(__m128i s, __m128i d, __m128i alpha) {
    const __m128i a = Div255x8(_mm_mullo_epi16(SpreadAlpha(s), alpha));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(Div255x8(_mm_mullo_epi16(s, a)), Div255x8(_mm_mullo_epi16(d, keep)));
}

void RowSse2(const std::uint32_t* from, std::uint32_t* to, int width, bool xrgb, std::uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i s = LoadArgb(from + x, xrgb);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        __m128i lo, hi;
        if (alpha == 255) {
            lo = BlendFull16(sLo, dLo);
            hi = BlendFull16(sHi, dHi);
        } else {
            lo = BlendModulated16(sLo, dLo, alpha16);
            hi = BlendModulated16(sHi, dHi, alpha16);
        }
        // The top byte carries no colour: the window's format has no alpha.
        const __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00ffffff));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), out);
    }
    RowPortable(from + x, to + x, width - x, xrgb, alpha);
}
#endif

} // namespace

void CopyPicture(const SoftwarePicture& picture, int x, int y, const SoftwareTarget& target, Uint8 alpha,
                 bool portable) {
    const SDL_Rect placed{x, y, picture.width, picture.height};
    SDL_Rect drawn{};
    if (!SDL_IntersectRect(&placed, &target.clip, &drawn)) return;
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
