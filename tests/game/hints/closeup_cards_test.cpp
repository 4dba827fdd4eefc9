// The hint card opened over a close-up speaks of that close-up, in every state it can be in, and
// keeps the step it opened on; on the long boards it offers to finish the board and does so with
// the board's own moves, from wherever random play left it.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "closeup/ball_board.h"
#include "closeup/dial_lock.h"
#include "closeup/moon_board.h"
#include "closeup/tile_picture.h"
#include "hints/hint_layer.h"

#include <engine/engine.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace {

using game::HintStep;
using game::InFront;

// What each close-up waits for when something found elsewhere is missing: the progress of the
// earliest step among what it needs. Null for a close-up that never waits (it can always be
// played once open).
const std::map<int, int*>& WaitsFor() {
    static const std::map<int, int*> waits = {
        {1, nullptr},
        {2, nullptr},
        {3, nullptr},
        {4, nullptr},
        {5, &game::Index_3shape},
        {6, nullptr},
        {7, nullptr},
        {8, nullptr},
        {9, &game::Index_3Color},
        {10, nullptr},
        {11, nullptr},
        {12, nullptr},
        {13, &game::Index_6853},
        {14, &game::Index_ShatkonRedYellow}, // the first of the three pieces in the order of play
        {15, &game::Index_Pattern},
        {16, &game::Index_Dismis},
        {17, &game::Index_SkyBall}, // the first ball in the order of play
        {18, &game::Index_Hammer},
        {19, &game::Index_6874},
        {20, &game::Index_BlueKey},
        {21, &game::Index_65},
        {22, &game::Index_YellowKey},
    };
    return waits;
}

class CloseUpCardTest : public closeuptest::CloseUpTest {
protected:
    // A new game in the left room, whatever an earlier start of this test saved.
    void Start() {
        Launch({1024, 768}, true);
        game::SceneManager::OnLeftRoom();
        frames(1);
        calls();
    }
    game::HintLayer& hints() { return *room().hintLayer; }

    // Every step before `stop` done (in the order of play), nothing after it.
    static void DoStepsBefore(const HintStep* stop) {
        for (const HintStep& step : game::HintSteps()) {
            if (&step == stop) return;
            *step.progress = std::max(*step.progress, step.reached);
        }
    }
    static const HintStep* FirstStepOf(int closeup) {
        for (const HintStep& step : game::HintSteps())
            if (step.closeup() == closeup) return &step;
        return nullptr;
    }
    static const HintStep* LastStepOf(int closeup) {
        const HintStep* last = nullptr;
        for (const HintStep& step : game::HintSteps())
            if (step.closeup() == closeup) last = &step;
        return last;
    }
    static const HintStep* StepDoneBy(const int* progress) {
        for (const HintStep& step : game::HintSteps())
            if (step.progress == progress) return &step;
        return nullptr;
    }

    void OpenCard() { tapAt(hints().hintButton->position()); }
    // Shows more up to the step's level.
    void ShowTheStep() {
        while (hints().level() < game::HintLayer::kLevels && hints().moreButton->isVisible())
            tapAt(hints().moreButton->position());
    }
    engine::Vec2 OnScreen(const engine::Node& node) { return node.parent()->convertToWorldSpace(node.position()); }
};

// A table over the close-up table: each close-up in each of its states (playable now, waiting for
// something found elsewhere, done), the card's step and words, and at the step's level its ring.
TEST_F(CloseUpCardTest, ACardOpenedInAnyCloseUpSpeaksOfIt) {
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        const int number = row.number;
        SCOPED_TRACE("close-up " + std::to_string(number));
        ASSERT_TRUE(WaitsFor().contains(number)) << "the table below does not say what it waits for";
        const HintStep* own = FirstStepOf(number);
        ASSERT_NE(own, nullptr) << "no hint step is done in it";

        // Playable now: everything it needs is done; the card gives its own step, and at the
        // step's level rings the puzzle's next move.
        Start();
        DoStepsBefore(own);
        Open(number);
        OpenCard();
        EXPECT_EQ(hints().step(), own);
        EXPECT_EQ(game::CloseUpInFront(own), InFront::Own);
        EXPECT_EQ(hints().body->string(), game::HintText(*own, 1));
        ShowTheStep();
        const game::Hint hint = game::HintToward(own);
        ASSERT_NE(hint.move.kind, game::HintMove::Kind::None);
        EXPECT_TRUE(hints().ring->isVisible());
        EXPECT_EQ(hints().ring->position(), hint.move.from);

        // Waiting for something found elsewhere: the card says so and gives the step that leads
        // to it, whose ring is the way out of the close-up.
        if (int* waits = WaitsFor().at(number)) {
            const HintStep* missing = StepDoneBy(waits);
            ASSERT_NE(missing, nullptr);
            Start();
            DoStepsBefore(missing);
            game::RingAlert& a = Open(number);
            OpenCard();
            EXPECT_EQ(hints().step(), missing);
            EXPECT_EQ(game::CloseUpInFront(missing), InFront::Elsewhere);
            const std::string body = hints().body->string();
            EXPECT_NE(body, game::HintText(*missing, 1));
            EXPECT_NE(body.find(game::HintText(*missing, 1)), std::string::npos) << body;
            ShowTheStep();
            ASSERT_NE(a.closeButton, nullptr);
            EXPECT_EQ(hints().ring->position(), OnScreen(*a.closeButton));
        }

        // Done: nothing is left in it, and the card says so before the game's next step.
        Start();
        const HintStep* last = LastStepOf(number);
        DoStepsBefore(last);
        *last->progress = std::max(*last->progress, last->reached);
        Open(number);
        OpenCard();
        EXPECT_EQ(hints().step(), game::CurrentHintStep());
        EXPECT_EQ(game::CloseUpInFront(hints().step()), InFront::Done);
        if (const HintStep* next = game::CurrentHintStep()) {
            const std::string body = hints().body->string();
            EXPECT_NE(body, game::HintText(*next, 1));
            EXPECT_NE(body.find(game::HintText(*next, 1)), std::string::npos) << body;
        }
    }
}

// The lock set right before its clue was seen: the card names the clue's step, and keeps it
// while it is open, whatever else changes, until that step is done; a card closed on a step that
// is done meanwhile opens on the new one at its first level.
TEST_F(CloseUpCardTest, TheCardKeepsItsStepUntilItIsDone) {
    Start();
    game::RingAlert& a = Open(5);
    const auto& lock = puzzleOf<game::DialLock>(a);
    for (std::size_t i = 0; i < lock.dials().size(); ++i)
        while (lock.counters()[i] != puzzle_data::kShapeCode[i])
            tapOn(*lock.dials()[i]);
    seconds(0.5);
    EXPECT_EQ(game::Index_whiteRedBall, 0) << "the lock opened before its clue was seen";
    OpenCard();
    const HintStep* clue = StepDoneBy(&game::Index_3shape);
    EXPECT_EQ(hints().step(), clue);
    tapAt(hints().moreButton->position());
    EXPECT_EQ(hints().level(), 2);
    const std::string shown = hints().body->string();

    // Something else is done meanwhile (a pick-up's ball): the card stays on its step and level.
    game::Index_YellowBall = 1;
    seconds(0.5);
    EXPECT_EQ(hints().step(), clue);
    EXPECT_EQ(hints().level(), 2);
    EXPECT_EQ(hints().body->string(), shown);

    // Its step done, the open card goes on with the step in front, from its first level. Here the
    // lock, already set right, opens at once, and its prize waits to be taken.
    *clue->progress = clue->reached;
    seconds(0.5);
    EXPECT_EQ(game::Index_whiteRedBall, 1);
    EXPECT_EQ(hints().step(), game::CurrentHintStep());
    EXPECT_EQ(game::CloseUpInFront(hints().step()), InFront::PrizeWaiting);
    EXPECT_EQ(hints().level(), 1);

    // Closed at its second level, its step done meanwhile: opened again, the card starts the new
    // step at its first level.
    tapAt(hints().moreButton->position());
    EXPECT_EQ(hints().level(), 2);
    tapAt(hints().closeButton->position());
    const HintStep* before = hints().step();
    *before->progress = before->reached;
    seconds(0.5);
    OpenCard();
    EXPECT_NE(hints().step(), before);
    EXPECT_EQ(hints().level(), 1);
}

// The long boards, each with random play that leaves it somewhere on the way.
struct LongBoard {
    const char* name;
    int closeup;
    std::function<void(CloseUpCardTest&, game::RingAlert&, std::mt19937&)> playAtRandom;
};

class SolveForMeTest : public CloseUpCardTest, public ::testing::WithParamInterface<int> {
public:
    void Tap(const engine::Node& node) { tapOn(node); }
    void Wait(double s) { seconds(s); }
};

void RandomMoons(CloseUpCardTest& t, game::RingAlert& a, std::mt19937& random) {
    auto& test = static_cast<SolveForMeTest&>(t);
    const auto& board = *a.puzzleAs<game::MoonBoard>();
    const int taps = std::uniform_int_distribution<int>(5, 40)(random);
    for (int i = 0; i < taps; ++i) {
        test.Tap(*board.moonSprites()[std::uniform_int_distribution<std::size_t>(0, game::kMoons.size() - 1)(random)]);
        test.Wait(0.9);
    }
}

void RandomBalls(CloseUpCardTest& t, game::RingAlert& a, std::mt19937& random) {
    auto& test = static_cast<SolveForMeTest&>(t);
    // Some or all of the balls placed; once all are, some rolls.
    const int placed = std::uniform_int_distribution<int>(0, 8)(random);
    for (int i = 0; i < placed; ++i) {
        test.Tap(a.icon(game::kBoardBalls[static_cast<std::size_t>(i)].item));
        test.Wait(1.1);
    }
    test.Wait(1);
    if (placed < 8) return;
    const int rolls = std::uniform_int_distribution<int>(1, 30)(random);
    for (int i = 0; i < rolls && game::Index_Hammer == 0; ++i) {
        const auto& ball = game::kBoardBalls[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
        test.Tap(a.icon(ball.item));
        test.Wait(0.9);
    }
}

void RandomTiles(CloseUpCardTest& t, game::RingAlert& a, std::mt19937& random) {
    auto& test = static_cast<SolveForMeTest&>(t);
    if (std::bernoulli_distribution(0.25)(random)) return; // the stone still in the bar
    test.Tap(a.icon(game::Item::Stone));
    test.Wait(7);
    const auto& picture = *a.puzzleAs<game::TilePicture>();
    const int taps = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < taps && game::Index_Pattern == game::StoneState::kStonePlaced; ++i) {
        test.Tap(*picture.tiles()[std::uniform_int_distribution<std::size_t>(0, picture.tiles().size() - 1)(random)]);
        test.Wait(0.1);
    }
}

const LongBoard kLongBoards[] = {
    {"Moons", 11, RandomMoons},
    {"Balls", 17, RandomBalls},
    {"Tiles", 15, RandomTiles},
};

TEST_P(SolveForMeTest, TheCardFinishesEachLongBoardFromWhereRandomPlayLeftIt) {
    for (const LongBoard& board : kLongBoards) {
        SCOPED_TRACE(std::string(board.name) + " seed " + std::to_string(GetParam()));
        std::mt19937 random(static_cast<unsigned>(GetParam()) * 7919u + static_cast<unsigned>(board.closeup));
        Start();
        DoStepsBefore(FirstStepOf(board.closeup));
        game::RingAlert& a = Open(board.closeup);
        board.playAtRandom(*this, a, random);
        const int& prize = a.prizeState();
        if (prize != game::ItemState::kNotFound) continue; // random play solved it

        OpenCard();
        // The offer comes only with the step's level.
        EXPECT_NE(hints().moreLabel->string(), "Solve it for me");
        ShowTheStep();
        ASSERT_TRUE(hints().moreButton->isVisible());
        EXPECT_EQ(hints().moreLabel->string(), "Solve it for me");
        effects();
        tapAt(hints().moreButton->position());
        EXPECT_TRUE(hints().isSolving());
        EXPECT_FALSE(hints().isOpen());
        EXPECT_TRUE(hints().stopButton->isVisible());
        for (double waited = 0; prize == game::ItemState::kNotFound && waited < 900; waited += 0.5)
            seconds(0.5);
        EXPECT_EQ(prize, game::ItemState::kHeld) << "the board was not finished";
        seconds(1.5); // the praise comes once what was solved has gone
        EXPECT_FALSE(hints().isSolving());
        EXPECT_FALSE(hints().stopMenu->isVisible());
        EXPECT_TRUE(hints().hintMenu->isVisible());
        // The moves were the board's own: its select sound and its praise.
        const std::vector<std::string> played = effects();
        EXPECT_NE(std::find(played.begin(), played.end(), "SelectTool.mp3"), played.end());
        EXPECT_NE(std::find(played.begin(), played.end(), "Taskcompleted.mp3"), played.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SolveForMeTest, ::testing::Values(1, 2, 3));

// The stop button ends the moves at once; the board stays as they left it.
TEST_F(CloseUpCardTest, TheStopButtonEndsTheSolving) {
    Start();
    DoStepsBefore(FirstStepOf(11));
    game::RingAlert& a = Open(11);
    const auto& board = puzzleOf<game::MoonBoard>(a);
    OpenCard();
    ShowTheStep();
    ASSERT_TRUE(hints().offersToFinish());
    tapAt(hints().moreButton->position());
    seconds(4);
    ASSERT_TRUE(hints().isSolving());
    tapAt(hints().stopButton->position());
    EXPECT_FALSE(hints().isSolving());
    seconds(1); // the last move lands
    std::vector<int> holes;
    for (const auto& moon : board.moonSprites())
        holes.push_back(moon->tag());
    seconds(5);
    for (std::size_t m = 0; m < holes.size(); ++m)
        EXPECT_EQ(board.moonSprites()[m]->tag(), holes[m]);
    EXPECT_EQ(game::Index_Dismis, 0);
    // Closing the close-up also ends it.
    OpenCard();
    ShowTheStep();
    tapAt(hints().moreButton->position());
    ASSERT_TRUE(hints().isSolving());
    a.OnCancel(*a.closeButton);
    frames(2);
    EXPECT_FALSE(hints().isSolving());
}

} // namespace
