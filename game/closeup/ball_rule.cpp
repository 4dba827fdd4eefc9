/*
 * Decides where a tapped ball rolls and searches breadth first for the shortest series of taps
 * that solves the board. BallRollTarget takes the first free socket from BallRollOrder, and
 * SolveBallBoard tries that roll for each ball of a board it reaches. The functions keep no state
 * between calls.
 */
#include "closeup/ball_rule.h"

#include <map>
#include <queue>

namespace game {

std::vector<int> BallRollOrder(int from) {
    constexpr int ring = puzzle_data::kRingSockets;
    if (from == kCentreSocket) {
        std::vector<int> all;
        for (int k = 1; k <= ring; ++k)
            all.push_back(k);
        return all;
    }
    // With eight ring sockets and the centre as 9, socket 1 tries 2, 9, 8 and socket 8 tries 1, 9,
    // 7; adding ring before the remainder keeps the step back from going negative.
    return {from % ring + 1, kCentreSocket, (from + ring - 2) % ring + 1};
}

int BallRollTarget(int from, const std::array<int, kSocketCount>& socketFilled) {
    for (int to : BallRollOrder(from))
        if (socketFilled[static_cast<std::size_t>(to - 1)] == 0) return to;
    return 0;
}

bool BallBoardSolved(const BallBoardState& board) {
    for (std::size_t b = 0; b < kBallCount; ++b)
        if (board[b] != kBoardBalls[b].answerSocket) return false;
    return true;
}

std::vector<std::size_t> SolveBallBoard(const BallBoardState& start) {
    // 9! arrangements of eight balls in nine sockets at most: few enough to search them all.
    std::map<BallBoardState, std::pair<BallBoardState, std::size_t>> parent{{start, {start, kBallCount}}};
    std::queue<BallBoardState> open;
    open.push(start);
    while (!open.empty()) {
        const BallBoardState board = open.front();
        open.pop();
        if (BallBoardSolved(board)) {
            std::vector<std::size_t> plan;
            // The start's entry carries kBallCount, which is no ball's index, and so ends the walk
            // back; the taps come out last first.
            for (BallBoardState b = board; parent.at(b).second != kBallCount; b = parent.at(b).first)
                plan.push_back(parent.at(b).second);
            return {plan.rbegin(), plan.rend()};
        }
        std::array<int, kSocketCount> filled{};
        for (int s : board)
            filled[static_cast<std::size_t>(s - 1)] = 1;
        for (std::size_t b = 0; b < kBallCount; ++b) {
            const int to = BallRollTarget(board[b], filled);
            if (to == 0) continue;
            BallBoardState next = board;
            next[b] = to;
            // Only a board not met before is queued, so the first and shortest route to it is kept
            // and the search ends.
            if (parent.emplace(next, std::pair{board, b}).second) open.push(next);
        }
    }
    return {};
}

} // namespace game
