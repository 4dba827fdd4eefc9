#include "closeup/moon_rule.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace game {

MoonBoardState MoonBoardState::Opening() {
    MoonBoardState board;
    for (std::size_t m = 0; m < kMoonCount; ++m)
        board.hole[m] = kMoons[m].startHole;
    return board;
}

bool MoonBoardState::filled(int h) const { return std::find(hole.begin(), hole.end(), h) != hole.end(); }

bool MoonBoardState::solved() const {
    for (std::size_t m = 0; m < kMoonCount; ++m)
        if (hole[m] != kMoons[m].goalHole || !moved[m]) return false;
    return true;
}

MoonMove MoonTapRule(int from, int counter, const std::array<int, kMoonHoleCount>& holeFilled) {
    const MoonHole& hole = kMoonHoles[static_cast<std::size_t>(from - 1)];
    auto free = [&](int h) { return holeFilled[static_cast<std::size_t>(h - 1)] == 0; };
    if (hole.pathCount == 1) return {.to = free(hole.paths[0]) ? hole.paths[0] : 0};
    if (counter < 0 || counter >= hole.pathCount) return {};
    int to = 0;
    for (int i = 0; i < hole.pathCount && to == 0; ++i) {
        const int next = from == kStubbornHole ? i : (counter + i) % hole.pathCount;
        const int candidate = hole.paths[static_cast<std::size_t>(next)];
        if (free(candidate)) to = candidate;
    }
    return {.to = to, .turnsCounter = true, .counterAfter = (counter + 1) % hole.pathCount};
}

MoonBoardState AfterMoonTap(const MoonBoardState& board, std::size_t moon) {
    std::array<int, kMoonHoleCount> filled{};
    for (int h : board.hole)
        filled[static_cast<std::size_t>(h - 1)] = 1;
    MoonBoardState next = board;
    const int from = board.hole[moon];
    const MoonMove move = MoonTapRule(from, board.counter[static_cast<std::size_t>(from - 1)], filled);
    if (move.turnsCounter) next.counter[static_cast<std::size_t>(from - 1)] = move.counterAfter;
    if (move.to != 0) {
        next.hole[moon] = move.to;
        next.moved[moon] = true;
    }
    return next;
}

namespace {

// Path lengths between holes (hole h at h - 1).
using Distances = std::array<std::array<int, kMoonHoleCount>, kMoonHoleCount>;

Distances HoleDistances() {
    Distances d;
    for (std::size_t a = 0; a < kMoonHoleCount; ++a) {
        d[a].fill(1000);
        d[a][a] = 0;
        for (int i = 0; i < kMoonHoles[a].pathCount; ++i)
            d[a][static_cast<std::size_t>(kMoonHoles[a].paths[static_cast<std::size_t>(i)] - 1)] = 1;
    }
    for (std::size_t k = 0; k < kMoonHoleCount; ++k)
        for (std::size_t a = 0; a < kMoonHoleCount; ++a)
            for (std::size_t b = 0; b < kMoonHoleCount; ++b)
                d[a][b] = std::min(d[a][b], d[a][k] + d[k][b]);
    return d;
}

// Every tap moves at most one moon one path: the sum of what each moon still has to travel never
// overestimates the taps left. A moon at home that has not moved yet must still leave and return.
int TapsLeftAtLeast(const MoonBoardState& board, const Distances& d) {
    int taps = 0;
    for (std::size_t m = 0; m < kMoonCount; ++m) {
        const auto at = static_cast<std::size_t>(board.hole[m] - 1);
        const auto goal = static_cast<std::size_t>(kMoons[m].goalHole - 1);
        taps += d[at][goal] + (at == goal && !board.moved[m] ? 2 : 0);
    }
    return taps;
}

// A board in 64 bits: four bits per moon's hole, one per moved flag, two per counter. A moved flag
// only tells boards apart while its moon stands in its start hole, so elsewhere it is left out.
std::uint64_t Key(const MoonBoardState& board) {
    std::uint64_t key = 0;
    for (std::size_t m = 0; m < kMoonCount; ++m) {
        key = key << 4 | static_cast<std::uint64_t>(board.hole[m]);
        key = key << 1 | (board.moved[m] && board.hole[m] == kMoons[m].startHole ? 1u : 0u);
    }
    // The stubborn hole's counter turns but never changes what a tap there does.
    for (std::size_t h = 0; h < kMoonHoleCount; ++h)
        key = key << 2 | (h + 1 == kStubbornHole ? 0u : static_cast<std::uint64_t>(board.counter[h] & 3));
    return key;
}

constexpr int kDistanceWeight = 2;

} // namespace

std::vector<std::size_t> SolveMoonBoard(const MoonBoardState& start) {
    if (start.solved()) return {};
    static const Distances distances = HoleDistances();
    struct Visited {
        MoonBoardState board;
        int taps;
        std::size_t parent; // index into `visited`
        std::size_t moon;   // the tap that led here
    };
    struct Open {
        int priority;
        std::size_t index;
        bool operator<(const Open& o) const { return priority > o.priority; }
    };
    std::vector<Visited> visited{{start, 0, 0, 0}};
    std::unordered_map<std::uint64_t, std::size_t> seen{{Key(start), 0}};
    std::priority_queue<Open> open;
    open.push({kDistanceWeight * TapsLeftAtLeast(start, distances), 0});
    while (!open.empty()) {
        const std::size_t current = open.top().index;
        open.pop();
        const MoonBoardState board = visited[current].board;
        const int taps = visited[current].taps;
        if (board.solved()) {
            std::vector<std::size_t> plan;
            for (std::size_t i = current; i != 0; i = visited[i].parent)
                plan.push_back(visited[i].moon);
            return {plan.rbegin(), plan.rend()};
        }
        for (std::size_t m = 0; m < kMoonCount; ++m) {
            const MoonBoardState next = AfterMoonTap(board, m);
            auto [it, fresh] = seen.try_emplace(Key(next), visited.size());
            if (!fresh && visited[it->second].taps <= taps + 1) continue;
            if (fresh) {
                visited.push_back({next, taps + 1, current, m});
            } else {
                visited[it->second] = {next, taps + 1, current, m};
            }
            open.push({taps + 1 + kDistanceWeight * TapsLeftAtLeast(next, distances), it->second});
        }
    }
    return {};
}

} // namespace game
