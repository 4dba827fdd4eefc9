/*
 * Gives every placement of the moons a number, finds how many taps each needs at the least, and
 * packs those counts into text that can be read back one entry at a time. The maker runs the slow
 * way once: a walk back from the goal fills an array by placement number, and the encoder turns it
 * into characters. The planner's lookup goes from placement to number to the four characters that
 * hold it. Numbering, packing and path lengths must stay the same on both sides, or kept text no
 * longer matches what the lookup expects.
 */
#include "closeup/moon_table.h"

#include <algorithm>

namespace game {
namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Path lengths between holes (hole h at h - 1).
using Distances = std::array<std::array<int, kMoonHoleCount>, kMoonHoleCount>;

Distances ComputeHoleDistances() {
    Distances d;
    for (std::size_t a = 0; a < kMoonHoleCount; ++a) {
        // 1000 means no path known yet: longer than any real path, yet small enough that adding
        // two of them cannot overflow.
        d[a].fill(1000);
        d[a][a] = 0;
        for (int i = 0; i < kMoonHoles[a].pathCount; ++i)
            d[a][static_cast<std::size_t>(kMoonHoles[a].paths[static_cast<std::size_t>(i)] - 1)] = 1;
    }
    // The hole passed through must be the outermost loop: after round k, each entry is the
    // shortest way using only the first k + 1 holes in between.
    for (std::size_t k = 0; k < kMoonHoleCount; ++k)
        for (std::size_t a = 0; a < kMoonHoleCount; ++a)
            for (std::size_t b = 0; b < kMoonHoleCount; ++b)
                d[a][b] = std::min(d[a][b], d[a][k] + d[k][b]);
    return d;
}

const Distances& HoleDistances() {
    static const Distances distances = ComputeHoleDistances();
    return distances;
}

constexpr std::array<std::uint8_t, 256> Base64Values() {
    std::array<std::uint8_t, 256> values{};
    for (std::size_t i = 0; i < kBase64.size(); ++i)
        values[static_cast<unsigned char>(kBase64[i])] = static_cast<std::uint8_t>(i);
    return values;
}
constexpr std::array<std::uint8_t, 256> kBase64Values = Base64Values();

// Set bits in the eleven hole bits, by table: the build targets no processor with a count
// instruction.
constexpr std::array<std::uint8_t, 2048> BitCounts() {
    std::array<std::uint8_t, 2048> counts{};
    // Half of i is already counted, and only its lowest bit is new: 6 takes the 2 of 3 and adds 0.
    for (std::size_t i = 1; i < counts.size(); ++i)
        counts[i] = static_cast<std::uint8_t>(counts[i / 2] + (i & 1));
    return counts;
}
constexpr std::array<std::uint8_t, 2048> kBitCounts = BitCounts();

} // namespace

// Holes must be distinct and from 1 to 11. The first moon in hole 3 has two free holes below it,
// so the index is 2; the second in hole 5 has three (1, 2 and 4), giving 2 * 10 + 3 = 23.
std::size_t MoonPlacementIndex(const MoonPlacement& holes) {
    // Each moon in turn picks one of the holes the moons before it left free.
    unsigned used = 0;
    std::size_t index = 0;
    for (std::size_t m = 0; m < kMoonCount; ++m) {
        const unsigned bit = 1u << (holes[m] - 1);
        index = index * (kMoonHoleCount - m) + kBitCounts[~used & (bit - 1)];
        used |= bit;
    }
    return index;
}

MoonPlacement MoonPlacementAt(std::size_t index) {
    std::array<std::size_t, kMoonCount> pick{};
    // The last moon's pick was added last, so it comes off first.
    for (std::size_t m = kMoonCount; m-- > 0;) {
        pick[m] = index % (kMoonHoleCount - m);
        index /= kMoonHoleCount - m;
    }
    MoonPlacement holes{};
    unsigned used = 0;
    for (std::size_t m = 0; m < kMoonCount; ++m) {
        std::size_t left = pick[m];
        for (int h = 1; h <= static_cast<int>(kMoonHoleCount); ++h) {
            if (used >> (h - 1) & 1) continue;
            // Counts down over free holes only: a pick of 3 with hole 3 taken passes 1, 2 and 4
            // and lands on 5.
            if (left-- == 0) {
                holes[m] = h;
                used |= 1u << (h - 1);
                break;
            }
        }
    }
    return holes;
}

// Other moons in the way are ignored. As a tap moves one moon along one path, the sum is never
// more than the taps needed.
int MoonPathsHome(const MoonPlacement& holes) {
    const Distances& d = HoleDistances();
    int paths = 0;
    for (std::size_t m = 0; m < kMoonCount; ++m)
        paths += d[static_cast<std::size_t>(holes[m] - 1)][static_cast<std::size_t>(kMoons[m].goalHole - 1)];
    return paths;
}

std::vector<std::uint8_t> ComputeMoonPlacementTaps() {
    constexpr std::uint8_t kUnseen = 0xFF;
    std::vector<std::uint8_t> taps(kMoonPlacements, kUnseen);
    std::vector<std::uint32_t> queue;
    queue.reserve(kMoonPlacements);
    MoonPlacement goal{};
    for (std::size_t m = 0; m < kMoonCount; ++m)
        goal[m] = kMoons[m].goalHole;
    queue.push_back(static_cast<std::uint32_t>(MoonPlacementIndex(goal)));
    taps[queue.front()] = 0;
    // A move into a free hole can always be made back, so the walk from the goal over the same
    // moves finds each placement's taps to the goal.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const MoonPlacement holes = MoonPlacementAt(queue[i]);
        const std::uint8_t next = static_cast<std::uint8_t>(taps[queue[i]] + 1);
        unsigned used = 0;
        for (int h : holes)
            used |= 1u << (h - 1);
        for (std::size_t m = 0; m < kMoonCount; ++m) {
            const MoonHole& hole = kMoonHoles[static_cast<std::size_t>(holes[m] - 1)];
            for (int p = 0; p < hole.pathCount; ++p) {
                const int to = hole.paths[static_cast<std::size_t>(p)];
                if (used >> (to - 1) & 1) continue;
                MoonPlacement moved = holes;
                moved[m] = to;
                const std::size_t at = MoonPlacementIndex(moved);
                if (taps[at] != kUnseen) continue;
                taps[at] = next;
                queue.push_back(static_cast<std::uint32_t>(at));
            }
        }
    }
    return taps;
}

std::string EncodeMoonPlacementTaps(const std::vector<std::uint8_t>& taps) {
    std::vector<std::uint8_t> bytes((taps.size() + 1) / 2);
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const int extra = (taps[i] - MoonPathsHome(MoonPlacementAt(i))) / 2;
        // Each value must fit four bits. 9 taps with 5 paths home keep 2, put in the high half
        // when the index is odd.
        bytes[i / 2] |= static_cast<std::uint8_t>(extra << (i % 2 * 4));
    }
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (i + j < bytes.size() ? bytes[i + j] : 0);
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kBase64[group >> shift & 63];
    }
    return text;
}

int MoonPlacementTaps(const MoonPlacement& holes) {
    const std::size_t index = MoonPlacementIndex(holes);
    // Two placements a byte, three bytes in four characters.
    const std::size_t byte = index / 2;
    const std::size_t first = byte / 3 * 4;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j)
        group = group << 6 | kBase64Values[static_cast<unsigned char>(kMoonPlacementTable[first + j])];
    // Index 9 is in byte 4, the middle byte of the second group, so the shift is 8; being odd, it
    // then takes the high half.
    const unsigned value = group >> (16 - byte % 3 * 8) & 0xFF;
    const int extra = static_cast<int>(value >> (index % 2 * 4) & 15);
    return MoonPathsHome(holes) + 2 * extra;
}

} // namespace game
