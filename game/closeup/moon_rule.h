// The moon board's rule as a pure function over a board, and a search over it. The board's tap
// handler moves moons with this rule, its indicators show where the rule would send each moon,
// and the hint card takes the next tap of the search: all three read the same rule.
#pragma once

#include "closeup/moon_board.h"

#include <array>
#include <cstddef>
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
// distance still to go twice: it finds solutions within a few taps of the shortest in a fraction
// of a second, where the plain shortest-path search visits tens of millions of boards.
std::vector<std::size_t> SolveMoonBoard(const MoonBoardState& board);

} // namespace game
