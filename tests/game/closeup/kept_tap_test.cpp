// A tap made while a short move has touch off (a moon, a ball on its way) is kept and carried out
// once the move ends: one at most, and none once the board it was meant for is solved. Wheels and
// dials turn at once and keep touch on, so taps in quick succession each turn them.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/ball_board.h"
#include "closeup/ball_rule.h"
#include "closeup/dial_lock.h"
#include "closeup/digit_lock.h"
#include "closeup/moon_board.h"
#include "closeup/moon_table.h"

#include <functional>

using game::Item;

namespace {

class KeptTapTest : public closeuptest::CloseUpTest {
protected:
    // Places every ball on the ball board, which starts its rolling phase.
    game::RingAlert& openBallsToRoll() {
        for (const auto& ball : game::kBoardBalls)
            *game::Info(ball.item).global = game::ItemState::kHeld;
        game::RingAlert& a = Open(17);
        for (const auto& ball : game::kBoardBalls) {
            tapOn(a.icon(ball.item));
            seconds(1);
        }
        seconds(0.7);
        return a;
    }
    // The first ball after `skip` that can roll with the sockets filled as given; -1 if none.
    static int RollingBall(const game::RingAlert& a, const std::array<int, game::kSocketCount>& filled, int skip) {
        for (std::size_t b = 0; b < game::kBoardBalls.size(); ++b)
            if (static_cast<int>(b) != skip &&
                game::BallRollTarget(a.icon(game::kBoardBalls[b].item).tag(), filled) != 0)
                return static_cast<int>(b);
        return -1;
    }
};

// Each case: what to open, the first tap that starts a move, the tap made during it, and how to
// tell that second tap's effect.
TEST_F(KeptTapTest, ATapDuringAMoveIsCarriedOutOnceTheMoveEnds) {
    struct Case {
        const char* name;
        double moveSeconds;
        // Opens the close-up and answers the first and second nodes to tap and a reading of the
        // second tap's effect.
        std::function<void(const engine::Node*&, const engine::Node*&, std::function<int()>&)> open;
    };
    const Case cases[] = {
        {"moon", 0.8,
         [&](const engine::Node*& first, const engine::Node*& second, std::function<int()>& effect) {
             const auto& board = puzzleOf<game::MoonBoard>(Open(11));
             first = board.moonSprites()[3].get();  // from hole 6 to 5
             second = board.moonSprites()[4].get(); // from hole 8 to 7
             effect = [&board] { return board.moonSprites()[4]->tag(); };
         }},
        {"ball placed", 1.0,
         [&](const engine::Node*& first, const engine::Node*& second, std::function<int()>& effect) {
             game::Index_YellowBall = game::Index_GreenBall = game::ItemState::kHeld;
             game::RingAlert& a = Open(17);
             first = &a.icon(Item::YellowBall);
             second = &a.icon(Item::GreenBall);
             effect = [] { return game::Index_GreenBall; };
         }},
        {"ball rolled", 0.8,
         [&](const engine::Node*& first, const engine::Node*& second, std::function<int()>& effect) {
             game::RingAlert& a = openBallsToRoll();
             const auto& board = puzzleOf<game::BallBoard>(a);
             std::array<int, game::kSocketCount> filled = board.socketFilled();
             const int one = RollingBall(a, filled, -1);
             ASSERT_GE(one, 0);
             const engine::Sprite& ball = a.icon(game::kBoardBalls[static_cast<std::size_t>(one)].item);
             const int from = ball.tag();
             filled[static_cast<std::size_t>(from - 1)] = 0;
             filled[static_cast<std::size_t>(game::BallRollTarget(from, board.socketFilled()) - 1)] = 1;
             const int two = RollingBall(a, filled, one);
             ASSERT_GE(two, 0);
             first = &ball;
             second = &a.icon(game::kBoardBalls[static_cast<std::size_t>(two)].item);
             effect = [&a, two] { return a.icon(game::kBoardBalls[static_cast<std::size_t>(two)].item).tag(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        const engine::Node *first = nullptr, *second = nullptr;
        std::function<int()> effect;
        c.open(first, second, effect);
        ASSERT_TRUE(first && second);
        const int before = effect();
        const engine::Vec2 secondAt = second->position();
        tapOn(*first);
        seconds(c.moveSeconds * 0.4);
        tapAt(secondAt);
        EXPECT_EQ(effect(), before) << "carried out during the move";
        seconds(c.moveSeconds * 0.6);
        frames(2);
        EXPECT_NE(effect(), before) << "the tap made during the move was lost";
    }
}

TEST_F(KeptTapTest, OnlyOneTapIsKeptAndNoneOnceTheBoardIsSolved) {
    Start();
    game::RingAlert& a = Open(11);
    const auto& board = puzzleOf<game::MoonBoard>(a);
    // Two taps during one move: the first is carried out, the second was dropped.
    tapOn(*board.moonSprites()[3]); // hole 6 to 5
    seconds(0.2);
    tapOn(*board.moonSprites()[4]); // hole 8 to 7
    seconds(0.2);
    tapOn(*board.moonSprites()[5]); // hole 10, whose way to 7 the kept tap takes
    seconds(0.4);
    frames(2);
    EXPECT_EQ(board.moonSprites()[4]->tag(), 7);
    seconds(0.8);
    EXPECT_EQ(board.moonSprites()[5]->tag(), 10);

    // The shortest plan from the opening, with a tap on another moon during its last move.
    Start();
    game::RingAlert& b = Open(11);
    const auto& fresh = puzzleOf<game::MoonBoard>(b);
    for (std::size_t i = 0; i < game::kMoonOpeningPlanSize; ++i) {
        tapOn(*fresh.moonSprites()[game::kMoonOpeningPlan[i]]);
        if (i + 1 < game::kMoonOpeningPlanSize) seconds(0.8);
    }
    std::size_t other = (game::kMoonOpeningPlan[game::kMoonOpeningPlanSize - 1] + 1) % game::kMoonCount;
    const int otherHole = fresh.moonSprites()[other]->tag();
    seconds(0.3);
    tapOn(*fresh.moonSprites()[other]);
    seconds(0.6);
    frames(2);
    EXPECT_EQ(game::Index_Dismis, game::ItemState::kHeld);
    EXPECT_EQ(fresh.moonSprites()[other]->tag(), otherHole);
}

TEST_F(KeptTapTest, WheelsAndDialsTurnOnEveryTapHoweverQuick) {
    // A tap in the frame after the last one still turns the wheel or dial again.
    auto twoQuickTaps = [&](const engine::Node& node, const std::function<int()>& counter) {
        const int before = counter();
        tapOn(node);
        const int once = counter();
        frames(1);
        tapOn(node);
        EXPECT_NE(once, before);
        EXPECT_NE(counter(), once);
    };
    Start();
    const auto& wheels = puzzleOf<game::DigitLock>(Open(13));
    twoQuickTaps(*wheels.wheels()[0], [&] { return wheels.counters()[0]; });
    Start();
    const auto& dials = puzzleOf<game::DialLock>(Open(5));
    twoQuickTaps(*dials.dials()[0], [&] { return dials.counters()[0]; });
}

} // namespace
