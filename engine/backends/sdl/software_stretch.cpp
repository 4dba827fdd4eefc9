#include "software_stretch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr int kFracBits = 7; // weights in 128ths
constexpr std::uint32_t kOne = 1u << kFracBits;

std::uint32_t SourceIndex(std::int64_t position) { return static_cast<std::uint32_t>(position) >> 16; }
int Fraction(std::int64_t position) {
    return static_cast<int>(static_cast<std::uint32_t>(position >> (16 - kFracBits)) & (kOne - 1u));
}

} // namespace

void LinearStretch::Axis::setUp(int from, int to) {
    step = static_cast<int>((static_cast<std::uint32_t>(from) << 16) / static_cast<std::uint32_t>(to));
    // The first target pixel's centre, half a step in, rounded as SDL rounds it, then moved back by
    // half a source pixel to the source pixel's origin.
    const std::int64_t halfStep = (static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16;
    start = halfStep - 0x8000;
    leadingHeld = trailingHeld = 0;
    std::int64_t position = start;
    for (int i = 0; i < to; ++i, position += step) {
        if (position < 0)
            ++leadingHeld;
        else if (static_cast<int>(SourceIndex(position)) > from - 2)
            ++trailingHeld;
    }
}

bool LinearStretch::possible(int fromWidth, int fromHeight, int toWidth, int toHeight) {
    auto fits = [](int n, int least) { return n >= least && n <= 0xFFFF; };
    return fits(fromWidth, 2) && fits(fromHeight, 2) && fits(toWidth, 1) && fits(toHeight, 1);
}

LinearStretch::LinearStretch(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : fromWidth_(fromWidth), fromHeight_(fromHeight), toWidth_(toWidth), toHeight_(toHeight) {
    across_.setUp(fromWidth, toWidth);
    down_.setUp(fromHeight, toHeight);
    column_.resize(static_cast<std::size_t>(toWidth));
    weight_.resize(static_cast<std::size_t>(toWidth));
    // Each target column: the left one of the two source columns it blends, and the right one's
    // weight. Columns before the first source pixel's centre take the first, those past the last
    // one's take the last.
    const int middleEnd = toWidth_ - across_.trailingHeld;
    // Kept in an int from here on, as SDL keeps it.
    int position = static_cast<int>(across_.start + static_cast<std::int64_t>(across_.leadingHeld) * across_.step);
    for (int x = 0; x < toWidth_; ++x) {
        if (x < across_.leadingHeld) {
            column_[x] = 0, weight_[x] = 0;
        } else if (x < middleEnd) {
            column_[x] = static_cast<int>(SourceIndex(position));
            weight_[x] = static_cast<std::uint32_t>(Fraction(position));
            position += across_.step;
        } else {
            column_[x] = fromWidth_ - 2, weight_[x] = kOne;
        }
    }
}

namespace {

struct Row {
    const std::uint32_t* upper;
    const std::uint32_t* lower; // the row below it, or the same row where the stretch holds the edge
    std::uint32_t above, below; // their weights, in 128ths
};

// One target row, a channel at a time: down first, kept whole; then across, one shift for both.
void BlendRowPortable(const Row& row, const int* column, const std::uint32_t* weight, std::uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        const int c = column[x];
        const std::uint32_t right = weight[x], left = kOne - right;
        const std::uint32_t a = row.upper[c], b = row.upper[c + 1], d = row.lower[c], e = row.lower[c + 1];
        std::uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t leftBlend = ((a >> shift) & 0xFF) * row.above + ((d >> shift) & 0xFF) * row.below;
            const std::uint32_t rightBlend = ((b >> shift) & 0xFF) * row.above + ((e >> shift) & 0xFF) * row.below;
            pixel |= ((leftBlend * left + rightBlend * right) >> (2 * kFracBits)) << shift;
        }
        out[x] = pixel;
    }
}

#if defined(__SSE2__)
// The same arithmetic, four channels of a pair of neighbours at once.
void BlendRowSse2(const Row& row, const int* column, const std::uint32_t* weight, std::uint32_t* out, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i above = _mm_set1_epi16(static_cast<short>(row.above));
    const __m128i below = _mm_set1_epi16(static_cast<short>(row.below));
    for (int x = 0; x < width; ++x) {
        const int c = column[x];
        const int right = static_cast<int>(weight[x]), left = static_cast<int>(kOne) - right;
        // The two neighbours' channels, eight 16-bit lanes: left pixel's four, then the right one's.
        const __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row.upper + c)), zero);
        const __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row.lower + c)), zero);
        const __m128i down = _mm_add_epi16(_mm_mullo_epi16(upper, above), _mm_mullo_epi16(lower, below));
        // Each channel's left and right value side by side, times their weights, summed.
        const __m128i pairs = _mm_unpacklo_epi16(down, _mm_unpackhi_epi64(down, down));
        const __m128i weights = _mm_set1_epi32(
            static_cast<int>((static_cast<std::uint32_t>(right) << 16) | static_cast<std::uint32_t>(left)));
        const __m128i sums = _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 2 * kFracBits);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sums, sums), zero);
        out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    }
}
#endif

} // namespace

void LinearStretch::rows(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch, int firstRow,
                         int endRow, bool portable) const {
    for (int y = firstRow; y < endRow; ++y) {
        const bool held = y < down_.leadingHeld || y > toHeight_ - 1 - down_.trailingHeld;
        const std::int64_t position = down_.start + static_cast<std::int64_t>(y) * down_.step;
        int sourceRow = static_cast<int>(SourceIndex(position));
        std::uint32_t below = static_cast<std::uint32_t>(Fraction(position));
        if (held) sourceRow = y < down_.leadingHeld ? 0 : fromHeight_ - 1, below = 0;
        Row row;
        row.upper = from + static_cast<std::ptrdiff_t>(sourceRow) * fromPitch;
        row.lower = held ? row.upper : row.upper + fromPitch;
        row.above = kOne - below;
        row.below = below;
        std::uint32_t* out = to + static_cast<std::ptrdiff_t>(y) * toPitch;
#if defined(__SSE2__)
        if (!portable) {
            BlendRowSse2(row, column_.data(), weight_.data(), out, toWidth_);
            continue;
        }
#endif
        BlendRowPortable(row, column_.data(), weight_.data(), out, toWidth_);
    }
}

} // namespace engine
