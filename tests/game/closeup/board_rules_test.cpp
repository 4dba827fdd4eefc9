// The moon and ball boards' rules as pure functions and the searches over them, checked against
// the boards themselves: the moon board's arrows show the move a tap then makes, and the plans
// the searches find solve the boards when played as taps.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/ball_rule.h"
#include "closeup/moon_rule.h"

#include <engine/engine.h>

#include <random>

using engine::Vec2;
using game::kMoons;

namespace {

class BoardRulesTest : public closeuptest::CloseUpTest {
protected:
    // The moon board as the tap rule will see it, read from the close-up.
    static game::MoonBoardState Read(const game::MoonBoard& board) {
        game::MoonBoardState s;
        for (std::size_t m = 0; m < game::kMoonCount; ++m) {
            const auto& moon = *board.moonSprites()[m];
            s.hole[m] = moon.tag();
            s.moved[m] = moon.position() == board.holePoints()[static_cast<std::size_t>(moon.tag() - 1)];
        }
        for (std::size_t h = 0; h < game::kMoonHoleCount; ++h)
            s.counter[h] = engine::Engine::get().store().getInteger(game::MoonCounterKey(static_cast<int>(h) + 1));
        return s;
    }
};

// Random taps, each checked against what the arrows showed just before it.
TEST_F(BoardRulesTest, EachMoonsArrowShowsTheMoveItsTapThenMakes) {
    struct Case {
        unsigned seed;
        int taps;
    };
    for (const Case c : {Case{1, 60}, Case{2, 60}, Case{3, 120}, Case{4, 40}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        Start();
        game::RingAlert& a = Open(11);
        const auto& board = puzzleOf<game::MoonBoard>(a);
        std::mt19937 random(c.seed);
        int moved = 0, stayed = 0;
        for (int t = 0; t < c.taps && game::Index_Dismis == 0; ++t) {
            const std::size_t m = std::uniform_int_distribution<std::size_t>(0, game::kMoonCount - 1)(random);
            const engine::Sprite& arrow = *board.arrows()[m];
            const bool shown = arrow.isVisible();
            const Vec2 arrowAt = arrow.position();
            const float turn = arrow.rotation();
            const int from = board.moonSprites()[m]->tag();
            const game::MoonBoardState predicted = game::AfterMoonTap(Read(board), m);

            tapOn(*board.moonSprites()[m]);
            const int to = board.moonSprites()[m]->tag();
            ASSERT_EQ(to, predicted.hole[m]) << "tap " << t;
            EXPECT_EQ(Read(board).counter, predicted.counter) << "tap " << t;
            if (to == from) {
                ++stayed;
                EXPECT_FALSE(shown) << "tap " << t << ": an arrow on a moon that stays";
            } else {
                ++moved;
                ASSERT_TRUE(shown) << "tap " << t << ": no arrow on a moon that moves";
                const Vec2 a0 = board.holePoints()[static_cast<std::size_t>(from - 1)];
                const Vec2 b0 = board.holePoints()[static_cast<std::size_t>(to - 1)];
                EXPECT_EQ(arrowAt, a0 + (b0 - a0) * 0.5f) << "tap " << t;
                const float expected = -std::atan2(b0.y - a0.y, b0.x - a0.x) * 180 / 3.14159265f;
                EXPECT_NEAR(turn, expected, 0.01) << "tap " << t;
            }
            // While the moon travels the board shows no arrows; they come back when it lands.
            frames(2);
            if (to != from) {
                for (const auto& other : board.arrows())
                    EXPECT_FALSE(other->isVisible());
            }
            seconds(0.8);
        }
        EXPECT_GT(moved, 0);
        EXPECT_GT(stayed, 0);
    }
}

TEST_F(BoardRulesTest, TheMoonSearchSolvesTheBoardFromWhereverRandomTapsLeftIt) {
    // One search object for every board, started afresh each time, as the hint card uses it.
    game::MoonSearch sliced;
    for (unsigned seed : {0u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        game::MoonBoardState board = game::MoonBoardState::Opening();
        std::mt19937 random(seed);
        for (unsigned t = 0; t < seed * 15; ++t)
            board = game::AfterMoonTap(board, std::uniform_int_distribution<std::size_t>(0, 6)(random));
        const std::vector<std::size_t> plan = game::SolveMoonBoard(board);
        ASSERT_FALSE(plan.empty());
        // Run a few boards at a time, the search resumes where it stopped and ends on the same plan.
        sliced.Start(board);
        while (!sliced.Advance(7)) {
        }
        EXPECT_EQ(sliced.plan(), plan);
        for (std::size_t m : plan) {
            EXPECT_FALSE(board.solved()) << "the plan goes on after the board is solved";
            board = game::AfterMoonTap(board, m);
        }
        EXPECT_TRUE(board.solved());
        // A plain shortest-path search needs 42 taps from the opening; this one stays close.
        if (seed == 0) {
            EXPECT_LE(plan.size(), 48u);
        }
    }
    game::MoonBoardState home = game::MoonBoardState::Opening();
    for (std::size_t m = 0; m < game::kMoonCount; ++m)
        home.hole[m] = kMoons[m].goalHole, home.moved[m] = true;
    EXPECT_TRUE(home.solved());
    EXPECT_TRUE(game::SolveMoonBoard(home).empty());
    // Two moons start at home but a few points off their holes: not solved until they have moved.
    home.moved[3] = false;
    EXPECT_FALSE(home.solved());
    EXPECT_FALSE(game::SolveMoonBoard(home).empty());
}

TEST_F(BoardRulesTest, TheMoonPlanPlayedOnTheBoardRevealsTheScrewdriver) {
    Start();
    game::RingAlert& a = Open(11);
    const auto& board = puzzleOf<game::MoonBoard>(a);
    for (std::size_t m : game::SolveMoonBoard(Read(board))) {
        tapOn(*board.moonSprites()[m]);
        seconds(0.8);
    }
    frames(1);
    EXPECT_EQ(game::Index_Dismis, 1);
    for (const auto& arrow : board.arrows())
        EXPECT_FALSE(arrow->isVisible());
}

TEST_F(BoardRulesTest, TheBallSearchFindsTheShortestOrderAndTheBoardFollowsIt) {
    game::BallBoardState solved;
    for (std::size_t b = 0; b < game::kBallCount; ++b)
        solved[b] = game::kBoardBalls[b].answerSocket;
    EXPECT_TRUE(game::SolveBallBoard(solved).empty());

    // One roll away from the answer: the answer's socket of one ball freed into the centre.
    game::BallBoardState oneAway = solved;
    oneAway[0] = game::kCentreSocket;
    std::array<int, game::kSocketCount> filled{};
    for (int s : oneAway)
        filled[static_cast<std::size_t>(s - 1)] = 1;
    const std::vector<std::size_t> plan = game::SolveBallBoard(oneAway);
    if (game::BallRollTarget(game::kCentreSocket, filled) == solved[0]) {
        EXPECT_EQ(plan, (std::vector<std::size_t>{0}));
    } else {
        EXPECT_GT(plan.size(), 1u);
    }

    // From the placing arrangement, played on the board.
    Start();
    for (const auto& ball : game::kBoardBalls)
        *game::Info(ball.item).global = 1;
    game::RingAlert& a = Open(17);
    game::BallBoardState start;
    for (std::size_t b = 0; b < game::kBallCount; ++b) {
        tapOn(a.icon(game::kBoardBalls[b].item));
        seconds(1);
        start[b] = a.icon(game::kBoardBalls[b].item).tag();
    }
    seconds(0.8);
    const std::vector<std::size_t> taps = game::SolveBallBoard(start);
    ASSERT_FALSE(taps.empty());
    for (std::size_t b : taps) {
        tapOn(a.icon(game::kBoardBalls[b].item));
        seconds(0.85);
    }
    seconds(2.5);
    EXPECT_EQ(game::Index_Hammer, 1);
}

} // namespace
