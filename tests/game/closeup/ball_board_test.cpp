// Close-up 17: placing the eight balls, rolling them into order, and the hammer under the lid.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/ball_board.h"

#include <map>
#include <queue>

using engine::Vec2;
using game::Item;
using game::kBoardBalls;

namespace {

class BallBoardTest : public closeuptest::CloseUpTest {
protected:
    // Opens the board with every ball held and places all eight, which starts the rolling phase.
    game::RingAlert& placeAll() {
        for (const auto& ball : kBoardBalls)
            *game::Info(ball.item).global = 1;
        game::RingAlert& a = Open(17);
        for (const auto& ball : kBoardBalls) {
            tapOn(a.icon(ball.item));
            seconds(1);
        }
        seconds(0.7);
        return a;
    }
    int socketOf(game::RingAlert& a, Item ball) { return a.icon(ball).tag(); }
};

// The lid's picture marks each socket with the ball picture the shared puzzle data names; the
// game's board must mean the same ball by it, or the lid would show a wrong answer.
TEST(BallBoardAnswer, EachBallsPictureIsTheItemsIcon) {
    for (const auto& ball : kBoardBalls) {
        SCOPED_TRACE(game::Info(ball.item).name);
        EXPECT_EQ(std::string(game::Info(ball.item).image),
                  "Colour_Boll_1_" + std::to_string(ball.picture) + "-ipad.png");
        EXPECT_GE(ball.answerSocket, 1);
    }
}

// The sockets a ball in socket k tries, written out from the rules: the next one round the ring,
// the centre, the previous one; from the centre, 1 to 8.
std::vector<int> Tries(int k) {
    if (k == 9) return {1, 2, 3, 4, 5, 6, 7, 8};
    return {k % 8 + 1, 9, k == 1 ? 8 : k - 1};
}

// Breadth-first over the roll rule from the placing arrangement; the balls to tap, in order.
std::vector<std::size_t> Solve() {
    using Sockets = std::array<int, 8>; // by kBoardBalls index
    Sockets start, goal;
    for (std::size_t b = 0; b < 8; ++b) {
        start[b] = game::Info(kBoardBalls[b].item).closeupTag;
        goal[b] = kBoardBalls[b].answerSocket;
    }
    std::map<Sockets, std::pair<Sockets, std::size_t>> parent;
    std::queue<Sockets> q;
    parent[start] = {start, 99};
    q.push(start);
    while (!q.empty()) {
        Sockets s = q.front();
        q.pop();
        if (s == goal) {
            std::vector<std::size_t> taps;
            for (Sockets k = s; parent[k].second != 99; k = parent[k].first)
                taps.push_back(parent[k].second);
            return {taps.rbegin(), taps.rend()};
        }
        for (std::size_t b = 0; b < 8; ++b) {
            Sockets next = s;
            for (int to : Tries(s[b])) {
                if (std::find(s.begin(), s.end(), to) != s.end()) continue;
                next[b] = to;
                break;
            }
            if (parent.emplace(next, std::pair{s, b}).second) q.push(next);
        }
    }
    return {};
}

TEST_F(BallBoardTest, ABallCanBePlacedBeforeTheOthersAreFound) {
    Start();
    game::Index_NiloBall = 1;
    game::RingAlert& a = Open(17);
    auto& board = puzzleOf<game::BallBoard>(a);
    engine::Sprite& nilo = a.icon(Item::NiloBall);
    tapOn(nilo);
    EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
    EXPECT_EQ(game::Index_NiloBall, 2);
    EXPECT_FALSE(a.touchListener->isEnabled());
    EXPECT_FALSE(a.Lists(nilo));
    EXPECT_EQ(std::count(board.ballList().begin(), board.ballList().end(), a.iconPtr(Item::NiloBall)), 0);
    seconds(1);
    EXPECT_EQ(nilo.position(), (Vec2{515, 210}));
    EXPECT_TRUE(a.touchListener->isEnabled());
    EXPECT_TRUE(a.closeButton->isEnabled());
    tap(512, 132); // the bar slides away; the placed ball stays on the board
    seconds(0.9);
    EXPECT_EQ(nilo.position(), (Vec2{515, 210}));

    tap(512, 5); // bring it back, leave and come again: the ball is still on its socket
    seconds(0.9);
    tap(900, 146);
    game::RingAlert& again = Open(17);
    EXPECT_TRUE(again.icon(Item::NiloBall).isVisible());
    EXPECT_EQ(again.icon(Item::NiloBall).position(), (Vec2{515, 210}));
}

// The socket a ball goes to lights up, with a faint picture of the ball in it, as soon as the
// ball is picked up and before it moves; it stays lit while the ball flies there.
TEST_F(BallBoardTest, TheSocketABallGoesToShowsBeforeItFlies) {
    for (const auto& ball : kBoardBalls) {
        for (bool dragged : {false, true}) {
            SCOPED_TRACE(std::string(game::Info(ball.item).name) + (dragged ? ", dragged" : ", tapped"));
            Start({1136, 640}, true);
            *game::Info(ball.item).global = 1;
            game::RingAlert& a = Open(17);
            const auto& board = puzzleOf<game::BallBoard>(a);
            engine::Sprite& icon = a.icon(ball.item);
            const Vec2 home = icon.position();
            const Vec2 socket = board.socketPoints()[static_cast<std::size_t>(icon.tag() - 1)];
            EXPECT_FALSE(board.socketGlow()->isVisible());
            platform->touchDown(home);
            EXPECT_TRUE(board.socketGlow()->isVisible());
            EXPECT_EQ(board.socketGlow()->position(), socket);
            EXPECT_TRUE(board.socketGhost()->isVisible());
            EXPECT_EQ(board.socketGhost()->position(), socket);
            EXPECT_EQ(board.socketGhost()->pictureFile(), game::Info(ball.item).image);
            EXPECT_EQ(icon.position(), home);
            EXPECT_EQ(*game::Info(ball.item).global, 1);
            if (dragged) {
                platform->touchMove({home.x, socket.y}); // on the way, still shown
                EXPECT_TRUE(board.socketGhost()->isVisible());
                platform->touchMove(socket);
            } else {
                platform->touchUp(home);
            }
            EXPECT_EQ(*game::Info(ball.item).global, 2);
            seconds(0.9);
            EXPECT_TRUE(board.socketGlow()->isVisible());
            seconds(0.15);
            EXPECT_EQ(icon.position(), socket);
            EXPECT_FALSE(board.socketGlow()->isVisible());
            EXPECT_FALSE(board.socketGhost()->isVisible());
            if (dragged) platform->touchUp(socket);
        }
    }
}

TEST_F(BallBoardTest, ABallPutBackUnusedPutsOutItsSocket) {
    Start();
    game::Index_SkyBall = 1;
    game::RingAlert& a = Open(17);
    const auto& board = puzzleOf<game::BallBoard>(a);
    drag(a.icon(Item::SkyBall).position(), {{900, 700}});
    EXPECT_FALSE(board.socketGlow()->isVisible());
    EXPECT_FALSE(board.socketGhost()->isVisible());
    EXPECT_EQ(game::Index_SkyBall, 1);
}

// Once a visit, the first ball that lands while others are missing brings up a note that the
// balls roll once all eight are in; so does a tap on a placed ball, which does nothing else yet.
TEST_F(BallBoardTest, ANoteSaysOnceAVisitThatTheBallsRollWhenAllEightAreIn) {
    Start();
    game::Index_NiloBall = 1;
    game::Index_GreenBall = 1;
    game::RingAlert& a = Open(17);
    const auto& board = puzzleOf<game::BallBoard>(a);
    EXPECT_FALSE(board.note()->isVisible());
    EXPECT_NE(board.noteText()->string().find("all eight"), std::string::npos);
    tapOn(a.icon(Item::NiloBall));
    seconds(0.9);
    EXPECT_FALSE(board.note()->isVisible());
    seconds(0.15);
    EXPECT_TRUE(board.note()->isVisible());
    EXPECT_TRUE(board.noteText()->isVisible());
    seconds(0.4);
    EXPECT_EQ(board.note()->opacity(), 255);
    EXPECT_EQ(board.noteText()->opacity(), 255);
    tapOn(a.icon(Item::GreenBall));
    seconds(5.2);
    EXPECT_FALSE(board.note()->isVisible());
    EXPECT_FALSE(board.noteText()->isVisible());
    tapOn(a.icon(Item::NiloBall)); // once a visit
    seconds(0.5);
    EXPECT_FALSE(board.note()->isVisible());

    tap(900, 146);
    game::Index_BlueBall = 1;
    game::RingAlert& again = Open(17);
    tapOn(again.icon(Item::GreenBall)); // a placed ball
    seconds(0.4);
    EXPECT_TRUE(puzzleOf<game::BallBoard>(again).note()->isVisible());
    EXPECT_EQ(game::Index_GreenBall, 2);
}

TEST_F(BallBoardTest, TheEighthBallBringsNoNote) {
    Start();
    for (const auto& ball : kBoardBalls)
        *game::Info(ball.item).global = 2;
    game::Index_YellowBall = 1;
    game::RingAlert& a = Open(17);
    tapOn(a.icon(Item::YellowBall));
    seconds(1.1);
    EXPECT_FALSE(puzzleOf<game::BallBoard>(a).note()->isVisible());
}

TEST_F(BallBoardTest, TheEighthBallLocksTheWayOutAndStartsTheRolling) {
    Start();
    for (const auto& ball : kBoardBalls)
        *game::Info(ball.item).global = 2;
    game::Index_YellowBall = 1;
    game::RingAlert& a = Open(17);
    tapOn(a.icon(Item::YellowBall));
    EXPECT_FALSE(a.closeButton->isEnabled());
    seconds(0.65);
    EXPECT_EQ(game::Index_NiloBall, 2);
    seconds(0.1);
    for (const auto& ball : kBoardBalls)
        EXPECT_EQ(*game::Info(ball.item).global, 3);
    EXPECT_EQ(game::Index_Hammer, 0);
}

TEST_F(BallBoardTest, TheRollRule) {
    Start();
    game::RingAlert& a = placeAll();
    auto& board = puzzleOf<game::BallBoard>(a);
    effects();
    // A ring ball whose next socket is full goes to the free centre.
    tapOn(a.icon(Item::NiloBall));
    EXPECT_EQ(logged("TAG = 1"), 1);
    EXPECT_EQ(socketOf(a, Item::NiloBall), 9);
    seconds(0.8);
    EXPECT_EQ(a.icon(Item::NiloBall).position(), board.socketPoints()[8]);
    EXPECT_FLOAT_EQ(a.icon(Item::NiloBall).rotation(), 360);

    // Next socket and centre full, previous socket full too: nothing moves, the tap still counts.
    effects();
    const Vec2 blue = a.icon(Item::BlueBall).position();
    tapOn(a.icon(Item::BlueBall));
    EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
    EXPECT_FALSE(a.touchListener->isEnabled());
    seconds(0.8);
    EXPECT_TRUE(a.touchListener->isEnabled());
    EXPECT_EQ(a.icon(Item::BlueBall).position(), blue);
    EXPECT_EQ(socketOf(a, Item::BlueBall), 3);

    tapOn(a.icon(Item::GreenBall)); // socket 2: next and centre full, so its previous, 1
    seconds(0.8);
    tapOn(a.icon(Item::YellowBall)); // socket 8: its next (1), the centre and its previous (7) are full
    seconds(0.8);
    EXPECT_EQ(socketOf(a, Item::GreenBall), 1);
    EXPECT_EQ(socketOf(a, Item::YellowBall), 8);
    // From the centre a ball goes to the lowest free socket.
    tapOn(a.icon(Item::NiloBall));
    EXPECT_EQ(socketOf(a, Item::NiloBall), 2);
    EXPECT_EQ(board.socketFilled(), (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(BallBoardTest, ASearchFindsTheOrderAndPlayingItYieldsTheHammer) {
    const std::vector<std::size_t> taps = Solve();
    ASSERT_FALSE(taps.empty()) << "the ball board cannot be solved from the placing arrangement";

    Start();
    game::RingAlert& a = placeAll();
    auto& board = puzzleOf<game::BallBoard>(a);
    for (std::size_t i = 0; i < taps.size(); ++i) {
        ASSERT_EQ(game::Index_Hammer, 0);
        tapOn(a.icon(kBoardBalls[taps[i]].item));
        if (i + 1 < taps.size()) seconds(0.8);
    }
    // The finish comes 0.7 s after the last tap, while that ball is still rolling.
    EXPECT_FALSE(a.touchListener->isEnabled());
    seconds(0.65);
    EXPECT_EQ(game::Index_Hammer, 0);
    effects();
    seconds(0.1);
    EXPECT_EQ(game::Index_Hammer, 1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Taskcompleted.mp3", "welldone1.mp3"}));
    seconds(1.5);
    // The lid has slid off to the right, wholly out of the window.
    EXPECT_GT(board.lid()->boundingBox().minX(), 1024);
    EXPECT_EQ(board.lid()->position().y, 429);
    EXPECT_EQ(a.itemSprite->opacity(), 255);
    EXPECT_FALSE(a.closeButton->isEnabled());
    tapOn(*a.itemSprite);
    EXPECT_TRUE(a.closeButton->isEnabled());
    seconds(2.1);
    EXPECT_EQ(a.itemSprite->position(), (Vec2{73, 55}));
    EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), 0.5f);
}

} // namespace
