// The arithmetic SDL 2's software renderer blends with, shared by the renderer's own copy and
// triangle loops: pixels in the window's byte order (blue lowest), alpha on top.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::blend {

// x / 255 rounded down, exact for every x up to 255 * 255.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// A picture's pixel as the window's byte order has it, alpha on top: RGBA32 swapped, or an
// opaque pixel already in the window's own format.
inline std::uint32_t AsArgb(std::uint32_t texel, bool xrgb) {
    if (xrgb) return texel | 0xff000000u;
    return (texel & 0xff00ff00u) | ((texel >> 16) & 0xffu) | ((texel & 0xffu) << 16);
}

// SDL's blend below full opacity, and of triangles at any: the alpha scaled, the colour
// premultiplied, in 255ths.
inline std::uint32_t Modulated(std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
    const std::uint32_t a = Div255((s >> 24) * alpha), keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= (Div255(sc * a) + Div255(keep * dc)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Four pixels of a picture in the window's byte order, alpha on top.
inline __m128i AsArgb4(__m128i s, bool xrgb) {
    if (xrgb) return _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xff000000u)));
    const __m128i keep = _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xff00ff00u)));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(s, 16), _mm_set1_epi32(0xff));
    const __m128i blue = _mm_slli_epi32(_mm_and_si128(s, _mm_set1_epi32(0xff)), 16);
    return _mm_or_si128(keep, _mm_or_si128(red, blue));
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i SpreadAlpha(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels as 16-bit lanes, blended as Modulated() does.
inline __m128i Modulated16(__m128i s, __m128i d, __m128i alpha) {
    const __m128i a = Div255x8(_mm_mullo_epi16(SpreadAlpha(s), alpha));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(Div255x8(_mm_mullo_epi16(s, a)), Div255x8(_mm_mullo_epi16(d, keep)));
}

// Four pixels blended as Modulated() does; the top byte comes out clear.
inline __m128i Modulated4(__m128i s, __m128i d, __m128i alpha16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Modulated16(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alpha16);
    const __m128i hi = Modulated16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alpha16);
    return _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00ffffff));
}
#endif

} // namespace engine::blend
