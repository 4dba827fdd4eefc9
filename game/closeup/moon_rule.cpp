#include "closeup/moon_rule.h"

#include <algorithm>
#include <cstdint>
#include <new>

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

Distances ComputeHoleDistances() {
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

const Distances& HoleDistances() {
    static const Distances distances = ComputeHoleDistances();
    return distances;
}

constexpr int kDistanceWeight = 2;
// A search from the opening meets about 4.7 million boards; the table keeps under 70% full.
constexpr std::size_t kFirstSlots = std::size_t{1} << 23;

} // namespace

std::vector<std::size_t> SolveMoonBoard(const MoonBoardState& start) {
    MoonSearch search;
    search.Start(start);
    while (!search.Advance(1 << 16)) {
    }
    return search.plan();
}

void MoonSearch::Start(const MoonBoardState& board) {
    Finish(0);
    plan_.clear();
    from_ = board;
    started_ = true;
    done_ = board.solved();
    if (done_) return;
    MakeSlots(kFirstSlots);
    Keep({Key(board), 0, 0, 0});
    SlotOf(Key(board)) = 1;
    Push(kDistanceWeight * TapsLeftAtLeast(board, HoleDistances()), 0);
}

void MoonSearch::Keep(const Visited& board) {
    if ((visitedCount_ & (kBlock - 1)) == 0) visited_.push_back(std::unique_ptr<Visited[]>(new Visited[kBlock]));
    visited(visitedCount_++) = board;
}

void MoonSearch::MakeSlots(std::size_t count) {
    for (Slots& block : slots_)
        if (block) spentSlots_.push_back(std::move(block));
    slots_.clear();
    slots_.resize(count / kSlotBlock);
    slotMask_ = count - 1;
}

std::uint32_t& MoonSearch::Slot(std::size_t at) {
    Slots& block = slots_[at >> kSlotBlockBits];
    if (!block) {
        block.reset(static_cast<std::uint32_t*>(std::calloc(kSlotBlock, sizeof(std::uint32_t))));
        if (!block) throw std::bad_alloc();
    }
    return block[at & (kSlotBlock - 1)];
}

void MoonSearch::Push(int priority, std::size_t index) {
    const auto at = static_cast<std::size_t>(priority);
    if (at >= open_.size()) open_.resize(at + 1);
    open_[at].push_back(static_cast<std::uint32_t>(index));
    lowest_ = std::min(lowest_, at);
}

std::uint32_t& MoonSearch::SlotOf(std::uint64_t key) {
    // A multiplicative hash spreads the packed fields over the table's low bits.
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & slotMask_;
    while (Slot(at) != 0 && visited(Slot(at) - 1).key != key)
        at = (at + 1) & slotMask_;
    return Slot(at);
}

void MoonSearch::Grow() {
    // Only a search from an unusual board meets more boards than the table was made for.
    MakeSlots((slotMask_ + 1) * 2);
    for (std::size_t i = 0; i < visitedCount_; ++i)
        SlotOf(visited(i).key) = static_cast<std::uint32_t>(i + 1);
}

void MoonSearch::Finish(std::size_t solvedAt) {
    if (visitedCount_ > 0) {
        for (std::size_t i = solvedAt; i != 0; i = visited(i).parent)
            plan_.push_back(visited(i).moon);
        std::reverse(plan_.begin(), plan_.end());
    }
    done_ = true;
    // Handing back a search's hundred megabytes at once would hold up a frame; ReleaseSpent()
    // does it a block at a time.
    for (auto& block : visited_)
        spentVisited_.push_back(std::move(block));
    for (Slots& block : slots_)
        if (block) spentSlots_.push_back(std::move(block));
    for (auto& list : open_)
        if (list.capacity() > 0) spentOpen_.push_back(std::move(list));
    visited_.clear();
    slots_.clear();
    open_.clear();
    visitedCount_ = 0;
    lowest_ = 0;
}

void MoonSearch::ReleaseSpent(std::size_t bytes) {
    for (std::size_t released = 0; released < bytes;) {
        if (!spentVisited_.empty()) {
            spentVisited_.pop_back();
            released += kBlock * sizeof(Visited);
        } else if (!spentSlots_.empty()) {
            spentSlots_.pop_back();
            released += kSlotBlock * sizeof(std::uint32_t);
        } else if (!spentOpen_.empty()) {
            released += spentOpen_.back().capacity() * sizeof(std::uint32_t);
            spentOpen_.pop_back();
        } else {
            return;
        }
    }
}

bool MoonSearch::Advance(std::size_t boards) {
    if (done_ || !started_) return done_;
    const Distances& distances = HoleDistances();
    for (std::size_t n = 0; n < boards; ++n) {
        while (lowest_ < open_.size() && open_[lowest_].empty())
            ++lowest_;
        if (lowest_ == open_.size()) {
            Finish(0);
            return true;
        }
        const std::size_t current = open_[lowest_].back();
        open_[lowest_].pop_back();
        const MoonBoardState board = FromKey(visited(current).key);
        const int taps = visited(current).taps;
        if (board.solved()) {
            Finish(current);
            return true;
        }
        for (std::size_t m = 0; m < kMoonCount; ++m) {
            const MoonBoardState next = AfterMoonTap(board, m);
            const std::uint64_t key = Key(next);
            std::uint32_t* slot = &SlotOf(key);
            const Visited reached{key, static_cast<std::uint32_t>(current), static_cast<std::uint16_t>(taps + 1),
                                  static_cast<std::uint8_t>(m)};
            std::size_t index;
            if (*slot == 0) {
                if ((visitedCount_ + 1) * 10 > (slotMask_ + 1) * 7) {
                    Grow();
                    slot = &SlotOf(key);
                }
                index = visitedCount_;
                Keep(reached);
                *slot = static_cast<std::uint32_t>(index + 1);
            } else {
                index = *slot - 1;
                if (visited(index).taps <= taps + 1) continue;
                visited(index) = reached;
            }
            Push(taps + 1 + kDistanceWeight * TapsLeftAtLeast(next, distances), index);
        }
    }
    return false;
}

} // namespace game
