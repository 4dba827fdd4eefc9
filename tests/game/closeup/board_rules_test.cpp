// The moon and ball boards' rules as pure functions and the searches over them, checked against
// the boards themselves: the moon board's arrows show the move a tap then makes, and the plans
// the searches find solve the boards when played as taps.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/ball_rule.h"
#include "closeup/moon_rule.h"
#include "closeup/moon_table.h"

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

// Plays `plan` on `board` under the real rule; false if the board is solved before the plan ends.
bool PlayMoonPlan(game::MoonBoardState& board, const std::vector<std::size_t>& plan) {
    for (std::size_t m : plan) {
        if (board.solved()) return false;
        board = game::AfterMoonTap(board, m);
    }
    return true;
}

TEST_F(BoardRulesTest, TheMoonPlanFromTheOpeningIsTheKeptShortestOne) {
    game::MoonBoardState board = game::MoonBoardState::Opening();
    const std::vector<std::size_t> plan = game::SolveMoonBoard(board);
    EXPECT_EQ(plan, std::vector<std::size_t>(game::kMoonOpeningPlan,
                                             game::kMoonOpeningPlan + game::kMoonOpeningPlanSize));
    EXPECT_LE(plan.size(), 45u);
    // No plan is shorter: the search with equal weights finds the shortest.
    EXPECT_EQ(game::SearchMoonPlan(board, {.done = 1, .left = 1}).size(), plan.size());
    // From any board on its way the plan goes on where it stands.
    game::MoonBoardState on = board;
    for (std::size_t i = 0; i < plan.size(); i += 7) {
        EXPECT_EQ(game::SolveMoonBoard(on), std::vector<std::size_t>(plan.begin() + static_cast<long>(i), plan.end()));
        for (std::size_t j = i; j < i + 7 && j < plan.size(); ++j)
            on = game::AfterMoonTap(on, plan[j]);
    }
    ASSERT_TRUE(PlayMoonPlan(board, plan));
    EXPECT_TRUE(board.solved());
}

TEST_F(BoardRulesTest, TheMoonPlanSolvesTheBoardFromWhereverRandomTapsLeftIt) {
    // One search object for every board, started afresh each time, as the hint card uses it.
    game::MoonSearch search;
    struct Case {
        unsigned seed;
        int taps;
    };
    for (const Case c : {Case{0, 1}, Case{1, 5}, Case{2, 17}, Case{3, 40}, Case{4, 90}, Case{5, 150}, Case{6, 300},
                         Case{7, 600}, Case{8, 33}, Case{9, 250}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        game::MoonBoardState board = game::MoonBoardState::Opening();
        std::mt19937 random(c.seed);
        for (int t = 0; t < c.taps; ++t)
            board = game::AfterMoonTap(board, std::uniform_int_distribution<std::size_t>(0, 6)(random));
        const std::vector<std::size_t> plan = game::SolveMoonBoard(board);
        ASSERT_FALSE(plan.empty());
        search.Start(board);
        EXPECT_TRUE(search.Advance(1));
        EXPECT_EQ(search.plan(), plan);
        // Near the shortest: the search that weighs what is left more stays within a few taps.
        const std::size_t shortest = game::SearchMoonPlan(board, {.done = 1, .left = 1}).size();
        EXPECT_LE(plan.size(), shortest + 8);
        EXPECT_TRUE(PlayMoonPlan(board, plan)) << "the plan goes on after the board is solved";
        EXPECT_TRUE(board.solved());
    }
    game::MoonBoardState home = game::MoonBoardState::Opening();
    for (std::size_t m = 0; m < game::kMoonCount; ++m)
        home.hole[m] = kMoons[m].goalHole, home.moved[m] = true;
    EXPECT_TRUE(home.solved());
    EXPECT_TRUE(game::SolveMoonBoard(home).empty());
    // Two moons start at home but a few points off their holes: not solved until they have moved.
    home.moved[3] = false;
    EXPECT_FALSE(home.solved());
    const std::vector<std::size_t> plan = game::SolveMoonBoard(home);
    EXPECT_TRUE(PlayMoonPlan(home, plan));
    EXPECT_TRUE(home.solved());
}

TEST_F(BoardRulesTest, TheMoonPlanLeavesMoonsAtHomeWhereTheyNeedNotMove) {
    // Only the moon showing 1 is away, one path from its goal hole 2, with hole 1's counter
    // pointing at hole 3, where a moon stands at home: one tap brings it in. A tap on any other
    // moon would take that moon away from home for nothing.
    game::MoonBoardState board;
    for (std::size_t m = 0; m < game::kMoonCount; ++m)
        board.hole[m] = kMoons[m].goalHole, board.moved[m] = true;
    board.hole[6] = 1;
    board.counter[0] = 1;
    EXPECT_EQ(game::SolveMoonBoard(board), std::vector<std::size_t>{6});
}

TEST_F(BoardRulesTest, TheKeptMoonTableHoldsTheTapsOfEveryPlacement) {
    // Made again from the board's holes and paths, the table must be the one kept: a change to
    // the board that the kept data missed shows here.
    const std::vector<std::uint8_t> taps = game::ComputeMoonPlacementTaps();
    ASSERT_EQ(taps.size(), game::kMoonPlacements);
    EXPECT_EQ(game::EncodeMoonPlacementTaps(taps).size(), game::kMoonPlacementTableSize);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const game::MoonPlacement holes = game::MoonPlacementAt(i);
        ASSERT_EQ(game::MoonPlacementIndex(holes), i);
        if (game::MoonPlacementTaps(holes) != taps[i]) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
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
