// Close-up 11: the moon board's move rule, its turn counters, and a full solution found here by a
// search over the rules and played as taps. The search is what keeps the board winnable whenever
// its tables change.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/moon_board.h"
#include "closeup/moon_table.h"

#include <engine/engine.h>

#include <queue>
#include <random>
#include <unordered_map>

using engine::Vec2;
using game::kMoonHoles;
using game::kMoons;

namespace {

// Checks the moon board against a separate model of its rules. Board holds one arrangement and
// applies a tap to it, Solve searches those arrangements for a winning list of taps, and the first
// test plays that list on the real board and compares the two after every move. The other tests
// set hole flags, counters and sprite positions by hand to pin down single rules. A moon sprite's
// tag is the number of the hole it is in, counting from 1, while holeFilled and holePoints are
// indexed from 0, so hole h is entry h - 1.
class MoonBoardTest : public closeuptest::CloseUpTest {
protected:
    // The counters live in the engine's store under the hole number, so hole 4 is read from
    // "Tag4".
    int counter(int hole) { return engine().store().getInteger("Tag" + std::to_string(hole)); }
    engine::Sprite& moonIn(game::RingAlert& a, int hole) {
        const auto& moons = puzzleOf<game::MoonBoard>(a).moonSprites();
        for (const auto& m : moons)
            if (m->tag() == hole) return *m;
        ADD_FAILURE() << "no moon in hole " << hole;
        // Records a failure but still returns a real sprite, so the reference stays valid while
        // the test runs on.
        return *moons[0];
    }
};

// The board as the rules see it: where each moon is, each hole's counter, and whether the two
// moons that start in their goal holes (a few units off) have moved yet.
struct Board {
    std::array<int, 7> hole{};
    // Twelve entries let holes 1 to 11 index directly; entry 0 is unused.
    std::array<int, 12> counter{}; // by hole number
    bool moved3 = false, moved4 = false;

    static Board Opening() {
        Board b;
        for (std::size_t m = 0; m < 7; ++m)
            b.hole[m] = kMoons[m].startHole;
        return b;
    }
    bool filled(int h) const { return std::find(hole.begin(), hole.end(), h) != hole.end(); }
    bool solved() const {
        for (std::size_t m = 0; m < 7; ++m)
            if (hole[m] != kMoons[m].goalHole) return false;
        // Moons 3 and 4 have the right hole number from the start but stand slightly off it.
        // Without the two flags the model would call the board solved before the game does.
        return moved3 && moved4;
    }
    // The move rule, written out from the rules of the board.
    Board tap(std::size_t m) const {
        Board b = *this;
        const int h = hole[m];
        const game::MoonHole& node = kMoonHoles[static_cast<std::size_t>(h - 1)];
        int to = 0;
        // A hole with a single path neither reads nor advances its counter.
        if (node.pathCount == 1) {
            if (!filled(node.paths[0])) to = node.paths[0];
        } else {
            // The counter picks the path tried first, and the rest follow in a circle. In hole 4,
            // with paths 1 and 5, a counter of 1 tries 5 first and then 1. Hole 3 ignores the
            // counter and starts from its first path.
            const int s = counter[static_cast<std::size_t>(h)];
            for (int i = 0; i < node.pathCount && !to; ++i) {
                const int d = node.paths[static_cast<std::size_t>(h == 3 ? i : (s + i) % node.pathCount)];
                if (!filled(d)) to = d;
            }
            // The counter advances even when the moon finds no free hole, so a blocked tap still
            // changes the board. It wraps at the path count: with two paths, 1 goes back to 0.
            b.counter[static_cast<std::size_t>(h)] = (s + 1) % node.pathCount;
        }
        // Holes count from 1, so 0 can stand for no move.
        if (to) {
            b.hole[m] = to;
            b.moved3 = b.moved3 || m == 3;
            b.moved4 = b.moved4 || m == 4;
        }
        return b;
    }
    // Packs the board into 46 bits: 2 for the flags, 7 x 4 for the holes and 8 x 2 for the
    // counters. Hole 3's counter is left out because it never affects the choice, and holes 2 and
    // 11 have no turning counter. Two bits hold counters 0 to 3, so a hole with more than four
    // paths would need wider fields.
    std::uint64_t key() const {
        std::uint64_t k = (moved3 ? 1u : 0u) | (moved4 ? 2u : 0u);
        for (int h : hole)
            k = k << 4 | static_cast<std::uint64_t>(h);
        for (int h : {1, 4, 5, 6, 7, 8, 9, 10})
            k = k << 2 | static_cast<std::uint64_t>(counter[static_cast<std::size_t>(h)]);
        return k;
    }
};

// Path lengths between holes, for the search's estimate.
int Distance(int from, int to) {
    // Breadth-first over the paths, ignoring the other moons and the counters. -1 marks a hole not
    // reached yet, which also keeps the walk from going round in circles.
    std::array<int, 12> d;
    d.fill(-1);
    std::queue<int> q;
    d[static_cast<std::size_t>(from)] = 0;
    q.push(from);
    while (!q.empty()) {
        int h = q.front();
        q.pop();
        const auto& node = kMoonHoles[static_cast<std::size_t>(h - 1)];
        for (int i = 0; i < node.pathCount; ++i) {
            int n = node.paths[static_cast<std::size_t>(i)];
            if (d[static_cast<std::size_t>(n)] < 0) {
                d[static_cast<std::size_t>(n)] = d[static_cast<std::size_t>(h)] + 1;
                q.push(n);
            }
        }
    }
    return d[static_cast<std::size_t>(to)];
}

// Best-first search from the opening board; returns the moons to tap, by list index.
std::vector<std::size_t> Solve() {
    auto estimate = [](const Board& b) {
        // An unmoved moon 3 or 4 has distance 0, yet it needs at least two taps, one out and one
        // back.
        int e = (b.moved3 ? 0 : 2) + (b.moved4 ? 0 : 2);
        for (std::size_t m = 0; m < 7; ++m)
            e += Distance(b.hole[m], kMoons[m].goalHole);
        return e;
    };
    struct Entry {
        int priority, steps;
        Board board;
        // priority_queue keeps the largest entry on top, so the comparison is reversed to bring
        // out the lowest priority.
        bool operator<(const Entry& o) const { return priority > o.priority; }
    };
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::size_t>> parent;
    std::unordered_map<std::uint64_t, Board> boards;
    std::priority_queue<Entry> open;
    const Board start = Board::Opening();
    // 99 is not a moon index, so it marks the opening board and stops the walk back along the
    // parents.
    parent[start.key()] = {start.key(), 99};
    boards[start.key()] = start;
    // Weighting the estimate by 3 favours boards near the goal over short routes: 5 steps with an
    // estimate of 4 gives 5 + 12 = 17. The solution found need not be the shortest, which is why
    // the test sets only an upper limit on its length.
    open.push({3 * estimate(start), 0, start});
    while (!open.empty()) {
        Entry e = open.top();
        open.pop();
        if (e.board.solved()) {
            std::vector<std::size_t> taps;
            for (std::uint64_t k = e.board.key(); parent[k].second != 99; k = parent[k].first)
                taps.push_back(parent[k].second);
            return {taps.rbegin(), taps.rend()};
        }
        for (std::size_t m = 0; m < 7; ++m) {
            Board next = e.board.tap(m);
            // A board reached before is dropped, including one left unchanged by a blocked tap in
            // a single-path hole.
            if (!parent.emplace(next.key(), std::pair{e.board.key(), m}).second) continue;
            open.push({e.steps + 1 + 3 * estimate(next), e.steps + 1, next});
        }
    }
    return {};
}

TEST_F(MoonBoardTest, ASearchOverTheRulesFindsASolutionAndPlayingItRevealsTheScrewdriver) {
    const std::vector<std::size_t> taps = Solve();
    ASSERT_FALSE(taps.empty()) << "the board cannot be solved from its opening arrangement";
    EXPECT_LE(taps.size(), 80u);

    Start();
    game::RingAlert& a = Open(11);
    auto& board = puzzleOf<game::MoonBoard>(a);
    Board model = Board::Opening();
    for (std::size_t m : taps) {
        ASSERT_EQ(game::Index_Dismis, 0) << "solved early";
        tapOn(*board.moonSprites()[m]);
        model = model.tap(m);
        seconds(0.8);
        for (std::size_t k = 0; k < 7; ++k)
            ASSERT_EQ(board.moonSprites()[k]->tag(), model.hole[k]);
    }
    frames(1);
    EXPECT_EQ(game::Index_Dismis, 1);
    EXPECT_FALSE(a.closeButton->isEnabled());
    EXPECT_FALSE(a.touchListener->isEnabled());
    effects();
    seconds(1.1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Taskcompleted.mp3", "welldone1.mp3"}));
    EXPECT_TRUE(board.moonList().empty());
    EXPECT_FALSE(board.moonPanel()->isVisible());
    seconds(1);
    EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), 1);
    tapOn(*a.itemSprite);
    seconds(2);
    EXPECT_EQ(a.itemSprite->position(), (Vec2{851, 55}));
    EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), 0.3f);
    EXPECT_TRUE(a.closeButton->isEnabled());
}

TEST_F(MoonBoardTest, AMoveEndsExactlyOnItsHoleAndOnlyThenCounts) {
    Start();
    game::RingAlert& a = Open(11);
    auto& board = puzzleOf<game::MoonBoard>(a);
    // Every moon but the two that start at home already exactly in its goal hole.
    for (std::size_t m : {0u, 1u, 2u, 5u, 6u}) {
        board.moonSprites()[m]->setPosition(board.holePoints()[static_cast<std::size_t>(kMoons[m].goalHole - 1)]);
        board.moonSprites()[m]->setTag(kMoons[m].goalHole);
    }
    frames(2);
    EXPECT_EQ(game::Index_Dismis, 0); // moons 3 and 4 stand a few units off their holes

    // Moon 3 moves out of hole 6 and back; while moving it matches nothing.
    board.holeFilled().fill(1);
    board.holeFilled()[4] = 0; // hole 5 free
    // Puts moon 4 exactly on hole 8, leaving moon 3 as the last one out of place.
    board.moonSprites()[4]->setPosition(board.holePoints()[7]);
    tapOn(*board.moonSprites()[3]);
    EXPECT_EQ(board.moonSprites()[3]->tag(), 5);
    seconds(0.8);
    EXPECT_EQ(board.moonSprites()[3]->position(), board.holePoints()[4]);
    tapOn(*board.moonSprites()[3]); // hole 5 tries 3, 4, then 6
    EXPECT_EQ(board.moonSprites()[3]->tag(), 6);
    // The tag already says 6, but the sprite is still on its way, so the board must not count as
    // solved yet.
    seconds(0.4);
    EXPECT_EQ(game::Index_Dismis, 0);
    seconds(0.4);
    frames(1);
    EXPECT_EQ(game::Index_Dismis, 1);
}

TEST_F(MoonBoardTest, AMoonWithNoFreeNeighbourStaysButTheTapCounts) {
    Start();
    game::RingAlert& a = Open(11);
    auto& board = puzzleOf<game::MoonBoard>(a);
    board.holeFilled().fill(1);
    engine::Sprite& moon = moonIn(a, 4);
    const Vec2 at = moon.position();
    tapOn(moon);
    EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
    EXPECT_EQ(logged("TAG = 4"), 1);
    // Touch is locked even though the moon goes nowhere, and it is back within 0.8 s.
    EXPECT_FALSE(a.touchListener->isEnabled());
    EXPECT_EQ(counter(4), 1);
    seconds(0.8);
    EXPECT_TRUE(a.touchListener->isEnabled());
    EXPECT_EQ(moon.position(), at);
    EXPECT_EQ(moon.tag(), 4);
}

TEST_F(MoonBoardTest, CountersChooseTheHoleTriedFirst) {
    struct Case {
        const char* name;
        int hole;
        int storedCounter;
        std::vector<int> freeHoles; // every other hole is full
        int movesTo;                // 0: stays
        int counterAfter;
    };
    // The out-of-range row has no counterpart in the model, whose counters always wrap: there a
    // stored 5 must move nothing and stay 5.
    const Case cases[] = {
        {"hole 4 at 0 tries 1", 4, 0, {1, 5}, 1, 1},
        {"hole 4 at 1 tries 5", 4, 1, {1, 5}, 5, 0},
        {"hole 3 prefers 1 at 0", 3, 0, {1, 5}, 1, 1},
        {"hole 3 prefers 1 at 1 too", 3, 1, {1, 5}, 1, 0},
        {"hole 3 takes 5 when 1 is full", 3, 1, {5}, 5, 0},
        {"hole 6 at 1 tries 7 first", 6, 1, {5, 7}, 7, 0},
        {"hole 8 passes over a full hole", 8, 0, {9}, 9, 1},
        {"a counter out of range does nothing", 4, 5, {1, 5}, 0, 5},
        {"hole 2 has one path and no counter", 2, 0, {1}, 1, 0},
        {"hole 11 with hole 7 full stays", 11, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        game::RingAlert& a = Open(11);
        auto& board = puzzleOf<game::MoonBoard>(a);
        board.holeFilled().fill(1);
        for (int h : c.freeHoles)
            board.holeFilled()[static_cast<std::size_t>(h - 1)] = 0;
        // The counter is stored after Open because opening the close-up sets the counters back to
        // 0.
        engine().store().setInteger("Tag" + std::to_string(c.hole), c.storedCounter);
        engine::Sprite& moon = moonIn(a, c.hole);
        tapOn(moon);
        EXPECT_EQ(moon.tag(), c.movesTo ? c.movesTo : c.hole);
        EXPECT_EQ(counter(c.hole), c.counterAfter);
        if (c.movesTo) {
            // The flags change at the tap itself; the sprite reaches the new hole within the 0.8 s
            // that follow.
            EXPECT_EQ(board.holeFilled()[static_cast<std::size_t>(c.hole - 1)], 0);
            EXPECT_EQ(board.holeFilled()[static_cast<std::size_t>(c.movesTo - 1)], 1);
            seconds(0.8);
            EXPECT_EQ(moon.position(), board.holePoints()[static_cast<std::size_t>(c.movesTo - 1)]);
        }
    }
}

TEST_F(MoonBoardTest, ReopeningStartsTheBoardAfresh) {
    Start();
    game::RingAlert& first = Open(11);
    tapOn(moonIn(first, 3));
    seconds(0.8);
    EXPECT_EQ(counter(3), 1);
    tap(900, 146);
    game::RingAlert& again = Open(11);
    auto& againBoard = puzzleOf<game::MoonBoard>(again);
    // The first visit left this counter at 1, so a 0 here shows that opening resets it.
    EXPECT_EQ(counter(3), 0);
    for (std::size_t m = 0; m < 7; ++m)
        EXPECT_EQ(againBoard.moonSprites()[m]->tag(), kMoons[m].startHole);
    EXPECT_EQ(againBoard.moonSprites()[1]->position(), game::Design(kMoons[1].start));
}

// The reset button, after random taps (and one in the middle of a move), puts back the opening:
// every moon at its start point and hole, every hole's counter at 0, the same ways lit; and the
// board then plays exactly as a fresh one does.
TEST_F(MoonBoardTest, ResetPutsTheMoonsAndCountersBackAsTheBoardOpened) {
    struct Look {
        std::vector<Vec2> moons;
        std::vector<int> tags, counters;
        std::vector<std::string> ways;
        std::array<int, 11> filled;
        bool operator==(const Look&) const = default;
    };
    auto lookOf = [&](const game::MoonBoard& board) {
        Look look;
        for (const auto& m : board.moonSprites())
            look.moons.push_back(m->position()), look.tags.push_back(m->tag());
        for (int h = 1; h <= game::kMoonTagKeys; ++h)
            look.counters.push_back(counter(h));
        for (const auto& mark : board.wayMarks())
            look.ways.push_back(mark.sprite->pictureFile());
        look.filled = board.holeFilled();
        return look;
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Start();
        game::RingAlert& a = Open(11);
        const auto& board = puzzleOf<game::MoonBoard>(a);
        const Look opening = lookOf(board);
        std::mt19937 random(seed);
        tapOn(*board.moonSprites()[3]); // from hole 6 to 5, off its start point
        seconds(0.8);
        for (unsigned t = 0; t < 10 * seed; ++t) {
            tapOn(*board.moonSprites()[std::uniform_int_distribution<std::size_t>(0, 6)(random)]);
            seconds(0.8);
        }
        ASSERT_NE(lookOf(board), opening);
        // Reset while a moon is on its way: kept until the move ends, then carried out.
        tapOn(*board.moonSprites()[std::uniform_int_distribution<std::size_t>(0, 6)(random)]);
        seconds(0.3);
        tapOn(*board.resetButton());
        seconds(0.6);
        frames(2);
        EXPECT_TRUE(lookOf(board) == opening);
        for (const auto& m : board.moonSprites())
            EXPECT_EQ(m->runningActionCount(), 0);
        // Played from here, the opening's plan solves the board (once: a solved board is kept for
        // the next start).
        if (seed != 3) continue;
        for (std::size_t i = 0; i < game::kMoonOpeningPlanSize; ++i) {
            ASSERT_EQ(game::Index_Dismis, 0) << "solved early";
            tapOn(*board.moonSprites()[game::kMoonOpeningPlan[i]]);
            seconds(0.8);
        }
        frames(1);
        EXPECT_EQ(game::Index_Dismis, 1);
        EXPECT_FALSE(board.resetButton()->isVisible());
    }
}

} // namespace
