// A plan of taps that solves a board, kept between the times a hint asks for the next tap: it
// stays good while the board is one the plan passes through, so a player who follows it (or
// comes back to it) is not searched for again.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace game {

template <class Board> class BoardPlan {
public:
    // The tap the plan makes from `now`, if the plan passes through it from where it last was.
    std::optional<std::size_t> next(const Board& now) {
        for (std::size_t i = at_; i < boards_.size(); ++i)
            if (boards_[i] == now) return taps_[at_ = i];
        return std::nullopt;
    }
    // A new plan of `taps` from `from`; `after(board, tap)` is the board a tap leaves.
    template <class After> void Make(const Board& from, std::vector<std::size_t> taps, After after) {
        boards_.clear();
        taps_ = std::move(taps);
        at_ = 0;
        Board board = from;
        for (std::size_t tap : taps_) {
            boards_.push_back(board);
            board = after(board, tap);
        }
    }

private:
    std::vector<Board> boards_; // the board before each tap
    std::vector<std::size_t> taps_;
    std::size_t at_ = 0;
};

} // namespace game
