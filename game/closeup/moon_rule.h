// The moon board's rule as a pure function over a board, and a search over it. The board's tap
// handler moves moons with this rule, its indicators show where the rule would send each moon,
// and the hint card takes the next tap of the search: all three read the same rule.
#pragma once

#include "closeup/moon_board.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace game {

inline constexpr std::size_t kMoonCount = kMoons.size();
inline constexpr std::size_t kMoonHoleCount = kMoonHoles.size();

// The board as the rule sees it.
struct MoonBoardState {
    std::array<int, kMoonCount> hole{};        // the hole of each moon, by list index
    std::array<bool, kMoonCount> moved{};      // stands exactly on a hole point (has moved at least once)
    std::array<int, kMoonHoleCount> counter{}; // each hole's turn counter, hole h at h - 1

    static MoonBoardState Opening();
    bool filled(int hole) const;
    bool solved() const;
    friend bool operator==(const MoonBoardState&, const MoonBoardState&) = default;
};

struct MoonMove {
    int to = 0;                // the hole the moon goes to; 0 when it stays
    bool turnsCounter = false; // the tap stores counterAfter as the hole's counter
    int counterAfter = 0;
};

// What a tap on a moon in hole `from` does, given which holes hold a moon (hole h at h - 1) and
// the hole's counter. A hole with one path has no counter to turn; a counter outside its range
// makes the tap do nothing and changes nothing.
MoonMove MoonTapRule(int from, int counter, const std::array<int, kMoonHoleCount>& holeFilled);

// The board after a tap on moon `moon`.
MoonBoardState AfterMoonTap(const MoonBoardState& board, std::size_t moon);

// Moons to tap, by list index, that solve the board from `board`; empty when it is solved already
// or cannot be solved. A best-first search over the rule, counters included, that weighs the
// distance still to go twice: it finds solutions within a few taps of the shortest after some
// 630,000 boards from the opening board, a second or more of processor time (too long for one
// frame: the hint card spreads it over frames with MoonSearch), where the plain shortest-path
// search visits tens of millions of boards.
std::vector<std::size_t> SolveMoonBoard(const MoonBoardState& board);

// The same search, run a bounded number of boards at a time, so that a caller on the frame thread
// can spread it over frames and keep every frame short. Each call to Advance() takes up where the
// last one stopped; the plan is that of SolveMoonBoard() for the same board.
class MoonSearch {
public:
    MoonSearch() = default;
    MoonSearch(const MoonSearch&) = delete;
    MoonSearch& operator=(const MoonSearch&) = delete;

    void Start(const MoonBoardState& board);
    // Expands at most `boards` boards; true once the search has ended and plan() holds its answer.
    bool Advance(std::size_t boards);
    bool started() const { return started_; }
    bool done() const { return done_; }
    const MoonBoardState& from() const { return from_; }
    // Empty when the start board is solved already or cannot be solved.
    const std::vector<std::size_t>& plan() const { return plan_; }
    // Hands back about `bytes` of the memory an ended search kept, in blocks: a caller on the frame
    // thread spreads the release of a large search over frames.
    void ReleaseSpent(std::size_t bytes);

private:
    // A board met, in 16 bytes: millions are kept, so the board itself is kept as its key.
    struct Visited {
        std::uint64_t key;
        std::uint32_t parent; // index into visited_
        std::uint16_t taps;
        std::uint8_t moon; // the tap that led here
    };
    struct FreeSlots {
        void operator()(std::uint32_t* slots) const { std::free(slots); }
    };
    static constexpr std::size_t kBlockBits = 16;
    static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
    using Slots = std::unique_ptr<std::uint32_t[], FreeSlots>;

    Visited& visited(std::size_t i) { return visited_[i >> kBlockBits][i & (kBlock - 1)]; }
    void Keep(const Visited& board);
    // The slot of `key` in the table: the one holding it, or the empty one where it belongs.
    std::uint32_t& SlotOf(std::uint64_t key);
    static constexpr std::size_t kSlotBlockBits = 10;
    static constexpr std::size_t kSlotBlock = std::size_t{1} << kSlotBlockBits;
    std::uint32_t& Slot(std::size_t at);
    void MakeSlots(std::size_t count);
    void Push(int priority, std::size_t index);
    void Grow();
    void Finish(std::size_t solvedAt);

    MoonBoardState from_{};
    bool started_ = false, done_ = false;
    // Boards in blocks of kBlock: growing never copies what is kept, and the blocks can be handed
    // back one at a time.
    std::vector<std::unique_ptr<Visited[]>> visited_;
    std::size_t visitedCount_ = 0;
    // The boards still to expand, by priority (taps so far plus the weighted distance left), the
    // last one in first within a priority. Priorities are small: a list for each is cheaper than
    // a heap of millions.
    std::vector<std::vector<std::uint32_t>> open_;
    std::size_t lowest_ = 0; // no list below it holds a board
    // Open addressing over the boards: each slot holds an index + 1, 0 while empty. Its blocks of
    // kSlotBlock are made zeroed when first touched, so that no frame clears the whole table.
    std::vector<Slots> slots_;
    std::size_t slotMask_ = 0;
    // What an ended search kept, still to hand back.
    std::vector<std::unique_ptr<Visited[]>> spentVisited_;
    std::vector<Slots> spentSlots_;
    std::vector<std::vector<std::uint32_t>> spentOpen_;
    std::vector<std::size_t> plan_;
};

} // namespace game
