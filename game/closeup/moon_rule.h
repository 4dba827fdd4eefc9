// The moon board's rule as a pure function over a board, and a planner over it. The board's tap
// handler moves moons with this rule, its marks show where the rule sends each hole's next moon,
// and the hint card and the solver take their taps from the planner: all read the same rule.
#pragma once

#include "closeup/moon_board.h"

#include <array>
#include <cstddef>
#include <cstdint>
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
// or cannot be solved. From the opening board, or any board on the way of its kept plan, the rest
// of that plan (the shortest there is). From elsewhere, a best-first search over the rule that
// leans on a kept table of taps left (moon_table.h): a plan within a few taps of the shortest
// after a few thousand boards at the most. Neither moves a moon away from its goal hole where a
// plan as short does not.
std::vector<std::size_t> SolveMoonBoard(const MoonBoardState& board);

// The planner behind a start-and-advance face, for callers that spread work over frames: the
// plan is ready after the first Advance().
class MoonSearch {
public:
    MoonSearch() = default;
    MoonSearch(const MoonSearch&) = delete;
    MoonSearch& operator=(const MoonSearch&) = delete;

    void Start(const MoonBoardState& board);
    // True once plan() holds the answer; `boards` is no longer needed and left for callers.
    bool Advance(std::size_t boards);
    bool started() const { return started_; }
    bool done() const { return done_; }
    const MoonBoardState& from() const { return from_; }
    // Empty when the start board is solved already or cannot be solved.
    const std::vector<std::size_t>& plan() const { return plan_; }
    // The planner keeps nothing between plans; left for callers.
    void ReleaseSpent(std::size_t) {}

private:
    MoonBoardState from_{};
    bool started_ = false, done_ = false;
    std::vector<std::size_t> plan_;
};

} // namespace game
