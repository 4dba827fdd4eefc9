// The ball board's roll rule as a pure function over a board, and the shortest way to the wanted
// order by a breadth-first search over it. The board's tap handler rolls balls with this rule and
// the hint card takes the next tap of the search.
#pragma once

#include "closeup/ball_board.h"

#include <array>
#include <cstddef>
#include <vector>

namespace game {

inline constexpr std::size_t kBallCount = kBoardBalls.size();
inline constexpr std::size_t kSocketCount = puzzle_data::kSocketPoints.size();

// The sockets a ball in socket `from` tries, in order: the next round the ring, the centre, the
// previous; from the centre, every ring socket from the first.
std::vector<int> BallRollOrder(int from);

// Where a tap rolls a ball in socket `from`, given which sockets hold a ball (socket k at k - 1);
// 0 when every socket it tries is full.
int BallRollTarget(int from, const std::array<int, kSocketCount>& socketFilled);

// The socket of each ball, in the order of kBoardBalls.
using BallBoardState = std::array<int, kBallCount>;

bool BallBoardSolved(const BallBoardState& board);

// Balls to tap, by their place in kBoardBalls, that bring the board into the wanted order with as
// few taps as there can be; empty when it is in order already or cannot get there.
std::vector<std::size_t> SolveBallBoard(const BallBoardState& board);

} // namespace game
