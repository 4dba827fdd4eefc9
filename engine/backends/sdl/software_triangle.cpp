#include "software_triangle.h"

#include "software_blend.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

int Cross(const SDL_Point& a, const SDL_Point& b, int x, int y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// SDL's rule for pixels whose centres lie on an edge: only top and left edges take them.
bool IsTopLeft(const SDL_Point& a, const SDL_Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Narrows [first, last] to the columns x where value + x * step >= 0; false when none are left.
bool Inside(long long value, long long step, int& first, int& last) {
    if (step == 0) return value >= 0 && first <= last;
    if (step > 0) {
        if (value < 0) first = static_cast<int>(std::max<long long>(first, (-value + step - 1) / step));
    } else {
        if (value < 0) return false;
        last = static_cast<int>(std::min<long long>(last, value / -step));
    }
    return first <= last;
}

// A texel coordinate along a row: the quotient of a numerator that grows by a constant step, by
// the triangle's area, rounded down (which the clamp to the picture makes the same as rounding
// toward zero), kept with its remainder.
struct Quotient {
    long long q = 0, r = 0, stepQ = 0, stepR = 0, divisor = 1;
    static long long FloorDiv(long long n, long long d) {
        const long long q = n / d;
        return (n % d != 0 && n < 0) ? q - 1 : q;
    }
    void start(long long numerator, long long step, long long area) {
        divisor = area;
        q = FloorDiv(numerator, area);
        r = numerator - q * area;
        stepQ = FloorDiv(step, area);
        stepR = step - stepQ * area;
    }
    void next() {
        q += stepQ;
        r += stepR;
        if (r >= divisor) r -= divisor, ++q;
    }
    int clamped(int size) const { return static_cast<int>(std::clamp<long long>(q, 0, size - 1)); }
    // The quotient `steps` steps on.
    long long after(int steps) const {
        return q + FloorDiv(r + static_cast<long long>(steps) * stepR, divisor) + steps * stepQ;
    }
};

#if defined(__SSE2__)
// Four pixels blended over `out` from their texels; four clear ones leave the colours as they are.
inline void BlendFour(const std::uint32_t* texels, std::uint32_t* out, bool xrgb, __m128i alpha16, bool full) {
    const __m128i s = blend::AsArgb4(_mm_load_si128(reinterpret_cast<const __m128i*>(texels)), xrgb);
    const __m128i a = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xffff) {
        for (int i = 0; i < 4; ++i)
            out[i] &= 0x00ffffffu;
        return;
    }
    // Four opaque texels at full opacity replace the pixels.
    if (full && _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(s, _mm_set1_epi32(0x00ffffff)));
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), blend::Modulated4(s, d, alpha16));
}
#endif

// One row's covered pixels, `count` from `out`, their texels stepped along by `u` and `v`.
void BlendRun(const SoftwarePicture& picture, Quotient& u, Quotient& v, std::uint32_t* out, int count, Uint8 alpha) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
    alignas(16) std::uint32_t texels[4];
    // Texel coordinates are linear along the row: where both ends of the run lie inside the
    // picture, every pixel's does, and the texel is stepped to by pointer, with no clamping.
    const long long lastU = u.after(count - 1), lastV = v.after(count - 1);
    if (std::min(u.q, lastU) >= 0 && std::max(u.q, lastU) < picture.width && std::min(v.q, lastV) >= 0 &&
        std::max(v.q, lastV) < picture.height) {
        const std::ptrdiff_t pitch = picture.pitchPixels;
        const std::uint32_t* texel = picture.pixels + static_cast<std::ptrdiff_t>(v.q) * pitch + u.q;
        const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(u.stepQ) + static_cast<std::ptrdiff_t>(v.stepQ) * pitch;
        long long ur = u.r, vr = v.r;
        const long long uStep = u.stepR, vStep = v.stepR, area = u.divisor;
        for (; x < count; x += 4) {
            const int n = std::min(4, count - x);
            for (int i = 0; i < n; ++i) {
                texels[i] = *texel;
                texel += step;
                ur += uStep;
                vr += vStep;
                if (ur >= area) ur -= area, ++texel;
                if (vr >= area) vr -= area, texel += pitch;
            }
            if (n == 4) {
                BlendFour(texels, out + x, picture.xrgb, alpha16, alpha == 255);
                continue;
            }
            for (int i = 0; i < n; ++i)
                out[x + i] = blend::Modulated(blend::AsArgb(texels[i], picture.xrgb), out[x + i], alpha);
        }
        return;
    }
#endif
    const auto texel = [&] {
        const std::uint32_t t =
            picture.pixels[static_cast<std::ptrdiff_t>(v.clamped(picture.height)) * picture.pitchPixels +
                           u.clamped(picture.width)];
        u.next();
        v.next();
        return t;
    };
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) {
        for (std::uint32_t& t : texels)
            t = texel();
        BlendFour(texels, out + x, picture.xrgb, alpha16, alpha == 255);
    }
#endif
    for (; x < count; ++x)
        out[x] = blend::Modulated(blend::AsArgb(texel(), picture.xrgb), out[x], alpha);
}

} // namespace

void BlendTriangle(const SoftwarePicture& picture, SDL_Point texels[3], const SoftwareTarget& target,
                   const SDL_Point corners[3], Uint8 alpha, bool portable) {
    const SDL_Point &d0 = corners[0], &d1 = corners[1], &d2 = corners[2];
    int area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;

    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    if (!SDL_IntersectRect(&box, &target.clip, &box)) return;

    // The interpolation reaches the largest texel coordinate itself: those on the far edges step back one.
    {
        const int texMinX = std::min({texels[0].x, texels[1].x, texels[2].x});
        const int texMaxX = std::max({texels[0].x, texels[1].x, texels[2].x});
        const int texMinY = std::min({texels[0].y, texels[1].y, texels[2].y});
        const int texMaxY = std::max({texels[0].y, texels[1].y, texels[2].y});
        for (int i = 0; i < 3; ++i) {
            if (texMaxX > texMinX && texels[i].x == texMaxX) --texels[i].x;
            if (texMaxY > texMinY && texels[i].y == texMaxY) --texels[i].y;
        }
    }
    const SDL_Point &s0 = texels[0], &s1 = texels[1], &s2 = texels[2];

    const bool clockwise = area > 0;
    area = std::abs(area);
    // Steps of the three edge functions per column and per row, on the doubled grid.
    int step0X = (d1.y - d2.y) * 2, step1X = (d2.y - d0.y) * 2, step2X = (d0.y - d1.y) * 2;
    int step0Y = (d2.x - d1.x) * 2, step1Y = (d0.x - d2.x) * 2, step2Y = (d1.x - d0.x) * 2;
    // Their values at the centre of the box's first pixel.
    const int centreX = box.x * 2 + 1, centreY = box.y * 2 + 1;
    int w0Row = Cross(d1, d2, centreX, centreY), w1Row = Cross(d2, d0, centreX, centreY),
        w2Row = Cross(d0, d1, centreX, centreY);
    if (!clockwise) {
        step0X = -step0X, step1X = -step1X, step2X = -step2X;
        step0Y = -step0Y, step1Y = -step1Y, step2Y = -step2Y;
        w0Row = -w0Row, w1Row = -w1Row, w2Row = -w2Row;
    }
    const int bias0 = IsTopLeft(d1, d2, clockwise) ? 0 : -1, bias1 = IsTopLeft(d2, d0, clockwise) ? 0 : -1,
              bias2 = IsTopLeft(d0, d1, clockwise) ? 0 : -1;
    const long long texX0 = s0.x - s2.x, texX1 = s1.x - s2.x, texY0 = s0.y - s2.y, texY1 = s1.y - s2.y;
    // SDL keeps these products in 32 bits.
    const long long texX2 =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(s2.x) * static_cast<std::uint32_t>(area));
    const long long texY2 =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(s2.y) * static_cast<std::uint32_t>(area));
    const bool modulated = alpha != 255;

    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(box.y) * target.pitchPixels + box.x;
    for (int y = 0; y < box.h; ++y, row += target.pitchPixels, w0Row += step0Y, w1Row += step1Y, w2Row += step2Y) {
        int first = 0, last = box.w - 1;
        if (!Inside(w0Row + bias0, step0X, first, last) || !Inside(w1Row + bias1, step1X, first, last) ||
            !Inside(w2Row + bias2, step2X, first, last))
            continue;
        if (!portable) {
            // Along the row the texel coordinates' numerators grow by a constant: stepped exactly,
            // quotient and remainder, with no division a pixel; the blend four pixels at a time.
            const long long w0 = w0Row + static_cast<long long>(first) * step0X;
            const long long w1 = w1Row + static_cast<long long>(first) * step1X;
            Quotient u, v;
            u.start(w0 * texX0 + w1 * texX1 + texX2, step0X * texX0 + step1X * texX1, area);
            v.start(w0 * texY0 + w1 * texY1 + texY2, step0X * texY0 + step1X * texY1, area);
            BlendRun(picture, u, v, row + first, last - first + 1, alpha);
            continue;
        }
        for (int x = first; x <= last; ++x) {
            const long long w0 = w0Row + x * step0X, w1 = w1Row + x * step1X;
            const int u = std::clamp(static_cast<int>((w0 * texX0 + w1 * texX1 + texX2) / area), 0, picture.width - 1);
            const int v = std::clamp(static_cast<int>((w0 * texY0 + w1 * texY1 + texY2) / area), 0, picture.height - 1);
            std::uint32_t texel = picture.pixels[static_cast<std::ptrdiff_t>(v) * picture.pitchPixels + u];
            // An opaque picture in the window's own layout, as RGBA32.
            if (picture.xrgb)
                texel = 0xff000000u | ((texel >> 16) & 0xffu) | (texel & 0xff00u) | ((texel & 0xffu) << 16);
            std::uint32_t& pixel = row[x];
            std::uint32_t a = texel >> 24;
            if (modulated) a = a * alpha / 255;
            // The blend writes the colour back with no alpha: a clear texel leaves the colour alone.
            if (a == 0) {
                pixel &= 0x00ffffffu;
                continue;
            }
            std::uint32_t r = texel & 0xff, g = (texel >> 8) & 0xff, b = (texel >> 16) & 0xff;
            if (a < 255) {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            const std::uint32_t keep = 255 - a;
            r += keep * ((pixel >> 16) & 0xff) / 255;
            g += keep * ((pixel >> 8) & 0xff) / 255;
            b += keep * (pixel & 0xff) / 255;
            pixel = (r << 16) | (g << 8) | b;
        }
    }
}

} // namespace engine
