#include "closeup/moon_rule.h"

#include "closeup/moon_table.h"

#include <algorithm>
#include <cstdint>
#include <queue>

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

// The board a key was made from. The stubborn hole's counter comes back as 0: it never changes
// what a tap does, and the key leaves it out.
MoonBoardState FromKey(std::uint64_t key) {
    MoonBoardState board;
    for (std::size_t h = kMoonHoleCount; h-- > 0;) {
        board.counter[h] = static_cast<int>(key & 3);
        key >>= 2;
    }
    for (std::size_t m = kMoonCount; m-- > 0;) {
        const bool movedFlag = (key & 1) != 0;
        board.hole[m] = static_cast<int>(key >> 1 & 15);
        board.moved[m] = board.hole[m] != kMoons[m].startHole || movedFlag;
        key >>= 5;
    }
    return board;
}

// Taps still needed at the least: those of the kept table, which lets every tap pick its hole,
// and, where a moon at home has not moved yet and so must leave and come back, each moon's paths
// home plus those two taps.
int TapsLeftAtLeast(const MoonBoardState& board, MoonPlacementTapsFn placementTaps) {
    int unmovedAtHome = 0;
    for (std::size_t m = 0; m < kMoonCount; ++m)
        if (board.hole[m] == kMoons[m].goalHole && !board.moved[m]) ++unmovedAtHome;
    return std::max(placementTaps(board.hole), MoonPathsHome(board.hole) + 2 * unmovedAtHome);
}

// A tap costs this much; a moon that leaves its goal hole costs one more, so that among plans of
// one length the search prefers the one that leaves home moons where they are.
constexpr int kTapCost = 8;

constexpr MoonPlanWeights kNearShortest{.done = 2, .left = 3, .mostBoards = 1500};
constexpr MoonPlanWeights kQuick{.done = 2, .left = 5};

} // namespace

std::vector<std::size_t> SearchMoonPlan(const MoonBoardState& start, MoonPlanWeights weights,
                                        MoonPlacementTapsFn placementTaps) {
    if (start.solved()) return {};
    // A board met, in 16 bytes: the board itself is kept as its key.
    struct Reached {
        std::uint64_t key;
        std::uint32_t parent;
        std::uint16_t cost;
        std::uint8_t moon; // the tap that led here
    };
    struct Open {
        int priority, cost;
        std::uint32_t index;
        // The lowest priority first; among equals the one furthest on.
        bool operator<(const Open& o) const { return priority != o.priority ? priority > o.priority : cost < o.cost; }
    };
    std::vector<Reached> reached;
    // Open addressing over the boards met: each slot holds an index into `reached` plus one, 0
    // while empty; kept at most half full.
    std::vector<std::uint32_t> slots(std::size_t{1} << 14);
    auto slotOf = [&](std::uint64_t key) -> std::uint32_t& {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots[at] != 0 && reached[slots[at] - 1].key != key)
            at = (at + 1) & mask;
        return slots[at];
    };
    auto grow = [&] {
        slots.assign(slots.size() * 2, 0);
        for (std::size_t i = 0; i < reached.size(); ++i)
            slotOf(reached[i].key) = static_cast<std::uint32_t>(i + 1);
    };
    std::priority_queue<Open> open;
    std::size_t expanded = 0;
    auto priority = [&](const MoonBoardState& b, int cost) {
        return weights.done * cost + weights.left * kTapCost * TapsLeftAtLeast(b, placementTaps);
    };
    reached.push_back({Key(start), 0, 0, 0});
    slotOf(reached.back().key) = 1;
    open.push({priority(start, 0), 0, 0});
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        if (reached[top.index].cost != top.cost) continue; // reached again more cheaply since
        if (weights.mostBoards != 0 && ++expanded > weights.mostBoards) return {};
        const MoonBoardState board = top.index == 0 ? start : FromKey(reached[top.index].key);
        if (board.solved()) {
            std::vector<std::size_t> plan;
            for (std::uint32_t i = top.index; i != 0; i = reached[i].parent)
                plan.push_back(reached[i].moon);
            std::reverse(plan.begin(), plan.end());
            return plan;
        }
        for (std::size_t m = 0; m < kMoonCount; ++m) {
            const MoonBoardState next = AfterMoonTap(board, m);
            const bool leavesHome = board.hole[m] == kMoons[m].goalHole && next.hole[m] != board.hole[m];
            const int cost = top.cost + kTapCost + (leavesHome ? 1 : 0);
            const std::uint64_t key = Key(next);
            const Reached r{key, top.index, static_cast<std::uint16_t>(cost), static_cast<std::uint8_t>(m)};
            std::uint32_t* slot = &slotOf(key);
            if (*slot == 0) {
                if ((reached.size() + 1) * 2 > slots.size()) {
                    grow();
                    slot = &slotOf(key);
                }
                reached.push_back(r);
                *slot = static_cast<std::uint32_t>(reached.size());
            } else if (reached[*slot - 1].cost > cost) {
                reached[*slot - 1] = r;
            } else {
                continue;
            }
            open.push({priority(next, cost), cost, *slot - 1});
        }
    }
    return {};
}

std::vector<std::size_t> SolveMoonBoard(const MoonBoardState& start) {
    // On the way of the opening's plan: the rest of it.
    const std::uint64_t key = Key(start);
    MoonBoardState board = MoonBoardState::Opening();
    for (std::size_t i = 0; i <= kMoonOpeningPlanSize; ++i) {
        if (Key(board) == key) {
            std::vector<std::size_t> plan(kMoonOpeningPlan + i, kMoonOpeningPlan + kMoonOpeningPlanSize);
            return plan;
        }
        if (i < kMoonOpeningPlanSize) board = AfterMoonTap(board, kMoonOpeningPlan[i]);
    }
    // Most boards have a plan within a few taps of the shortest after a thousand boards or so;
    // the few that need more get one that may be a few taps longer, but as fast.
    if (std::vector<std::size_t> plan = SearchMoonPlan(start, kNearShortest); !plan.empty() || start.solved())
        return plan;
    return SearchMoonPlan(start, kQuick);
}

void MoonSearch::Start(const MoonBoardState& board) {
    from_ = board;
    started_ = true;
    done_ = false;
    plan_.clear();
}

bool MoonSearch::Advance(std::size_t) {
    if (!started_) return false;
    if (!done_) {
        plan_ = SolveMoonBoard(from_);
        done_ = true;
    }
    return true;
}

} // namespace game
