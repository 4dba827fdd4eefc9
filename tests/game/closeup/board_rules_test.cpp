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

// What a hole's marks show: the hole they light as its next moon's way, or the way its turn
// points at while every way is taken (0 where none).
struct WaysShown {
    int next = 0, blocked = 0, lit = 0;
};
WaysShown WaysOf(const game::MoonBoard& board, int hole) {
    WaysShown shown;
    for (const auto& mark : board.wayMarks()) {
        if (mark.from != hole || !mark.sprite->isVisible()) continue;
        const std::string& picture = mark.sprite->pictureFile();
        if (picture == game::MoonBoard::WayPicture(game::MoonBoard::WayLook::Next)) shown.next = mark.to, ++shown.lit;
        if (picture == game::MoonBoard::WayPicture(game::MoonBoard::WayLook::Blocked))
            shown.blocked = mark.to, ++shown.lit;
    }
    return shown;
}

// Random taps: before and after each, every hole with a moon marks the way a tap on that moon
// takes, and the tapped moon goes where its hole's mark pointed.
TEST_F(BoardRulesTest, EachHolesMarkShowsTheWayItsNextMoonGoes) {
    struct Case {
        unsigned seed;
        int taps;
    };
    for (const Case c : {Case{1, 60}, Case{2, 60}, Case{3, 120}, Case{4, 40}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        Start();
        game::RingAlert& a = Open(11);
        const auto& board = puzzleOf<game::MoonBoard>(a);
        auto checkEveryHole = [&](int t, const char* when) {
            const game::MoonBoardState now = Read(board);
            for (std::size_t m = 0; m < game::kMoonCount; ++m) {
                const int hole = now.hole[m];
                const WaysShown shown = WaysOf(board, hole);
                const int goes = game::AfterMoonTap(now, m).hole[m];
                EXPECT_EQ(shown.lit, 1) << "tap " << t << " " << when << ", hole " << hole;
                EXPECT_EQ(shown.next, goes == hole ? 0 : goes) << "tap " << t << " " << when << ", hole " << hole;
            }
        };
        std::mt19937 random(c.seed);
        int moved = 0, stayed = 0;
        for (int t = 0; t < c.taps && game::Index_Dismis == 0; ++t) {
            checkEveryHole(t, "before");
            const std::size_t m = std::uniform_int_distribution<std::size_t>(0, game::kMoonCount - 1)(random);
            const int from = board.moonSprites()[m]->tag();
            const WaysShown before = WaysOf(board, from);
            tapOn(*board.moonSprites()[m]);
            const int to = board.moonSprites()[m]->tag();
            if (to == from) {
                ++stayed;
                EXPECT_EQ(before.next, 0) << "tap " << t << ": a lit way for a moon that stays";
                EXPECT_NE(before.blocked, 0) << "tap " << t;
                if (game::kMoonHoles[static_cast<std::size_t>(from - 1)].pathCount > 1 && from != 3) {
                    // The turn goes on, and the mark with it.
                    EXPECT_NE(WaysOf(board, from).blocked, before.blocked) << "tap " << t;
                }
            } else {
                ++moved;
                EXPECT_EQ(before.next, to) << "tap " << t << ": the moon left its lit way";
            }
            // At once, while the moon travels, and once it has landed.
            frames(2);
            checkEveryHole(t, "during the move");
            seconds(0.8);
            checkEveryHole(t, "after the move");
        }
        EXPECT_GT(moved, 0);
        EXPECT_GT(stayed, 0);
    }
}

TEST_F(BoardRulesTest, AWayThatLightsUpAnewSwellsSoTheTurnIsSeen) {
    Start();
    game::RingAlert& a = Open(11);
    const auto& board = puzzleOf<game::MoonBoard>(a);
    // The moon in hole 6 goes to hole 5 at counter 0; hole 6 then turns to hole 7.
    ASSERT_EQ(WaysOf(board, 6).next, 5);
    tapOn(*board.moonSprites()[3]);
    EXPECT_EQ(WaysOf(board, 6).next, 7);
    for (const auto& mark : board.wayMarks())
        if (mark.from == 6 && mark.to == 7) {
            EXPECT_GT(mark.sprite->scaleX(), a.scaleMin);
        }
    seconds(0.8);
    for (const auto& mark : board.wayMarks())
        EXPECT_FLOAT_EQ(mark.sprite->scaleX(), a.scaleMin);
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
    EXPECT_EQ(plan,
              std::vector<std::size_t>(game::kMoonOpeningPlan, game::kMoonOpeningPlan + game::kMoonOpeningPlanSize));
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
    for (const auto& mark : board.wayMarks())
        EXPECT_FALSE(mark.sprite->isVisible());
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
