/*
 * Works out the one touch that brings the player nearer to the current hint step, from the live
 * screen and the progress variables. CurrentHint looks at the running screen and handles the menu
 * and the end panel itself; otherwise it passes on to InCloseUp or InRoom. InCloseUp deals with a
 * waiting prize or a wrong close-up, then InsideTheStep picks the move by the step's action. The
 * moon and ball boards need searches, so their plans are held in function statics and reused from
 * call to call while the board still fits them.
 */
#include "hints/hint_guide.h"

#include "app/progress.h"
#include "closeup/ball_rule.h"
#include "closeup/dial_lock.h"
#include "closeup/digit_lock.h"
#include "closeup/exit_door.h"
#include "closeup/lid.h"
#include "closeup/moon_rule.h"
#include "closeup/ring_alert.h"
#include "closeup/ring_cut.h"
#include "closeup/tile_picture.h"
#include "menu/main_menu.h"
#include "rooms/room.h"

#include <engine/engine.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace game {
namespace {

// InRoom compares indices here: nextButton leads towards a higher index, backButton towards a
// lower one.
constexpr std::array<std::string_view, 3> kRoomOrder = {"LeftRoom", "Main_Room", "Right_Room"};

// A node's position is in its parent's space, so it is the parent that converts it. Without a
// parent the position is taken as it is.
engine::Vec2 OnScreen(const engine::Node& node) {
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

HintMove Tap(const engine::Node& node) { return {.kind = HintMove::Kind::Tap, .from = OnScreen(node)}; }
HintMove Drag(const engine::Node& from, const engine::Node& to) {
    return {.kind = HintMove::Kind::Drag, .from = OnScreen(from), .to = OnScreen(to)};
}
// A default HintMove has kind None, so nothing is highlighted.
HintMove Wait() { return {}; }

// The balls as the player sees them.
std::string BallWords(Item item) {
    switch (item) {
    case Item::NiloBall: return "dark blue ball";
    case Item::GreenBall: return "green ball";
    case Item::BlueBall: return "blue ball";
    case Item::DarkPinkBall: return "dark pink ball";
    case Item::PinkBall: return "pink ball";
    case Item::RedBall: return "red ball";
    case Item::SkyBall: return "sky blue ball";
    case Item::YellowBall: return "yellow ball";
    default: return "ball";
    }
}

bool Moving(const engine::Node& node) { return node.runningActionCount() > 0; }

// Plans kept between calls: valid while the board is what the plan expects next.
template <class Board> struct Plan {
    // Runs parallel to taps: boards[i] is the board on which taps[i] is due. The board after the
    // last tap is not stored.
    std::vector<Board> boards; // the board before each tap
    std::vector<std::size_t> taps;
    // Index of the step last matched; it moves only forward until the plan is replaced.
    std::size_t at = 0;

    // An unchanged board gives the same tap again, and a board further along moves the plan on:
    // with at = 1, a match at boards[2] sets at to 2 and returns taps[2]. A board that is not
    // ahead in the plan gives nullopt, which makes the caller plan anew.
    std::optional<std::size_t> next(const Board& now) {
        for (std::size_t i = at; i < boards.size(); ++i)
            if (boards[i] == now) return taps[at = i];
        return std::nullopt;
    }
};

MoonBoardState MoonBoardNow(const MoonBoard& board) {
    MoonBoardState state;
    auto& store = engine::Engine::get().store();
    for (std::size_t m = 0; m < kMoonCount; ++m) {
        // A moon's tag is the number of the hole it is in, counted from 1, hence the - 1 when
        // indexing holePoints().
        const engine::Sprite& moon = *board.moonSprites()[m];
        state.hole[m] = moon.tag();
        // A moon away from its start hole has surely moved. One whose tag is still the start hole
        // counts as moved only if it stands exactly on that hole's point.
        state.moved[m] = moon.tag() != kMoons[m].startHole ||
                         moon.position() == board.holePoints()[static_cast<std::size_t>(moon.tag() - 1)];
    }
    for (std::size_t h = 0; h < kMoonHoleCount; ++h)
        state.counter[h] = store.getInteger(MoonCounterKey(static_cast<int>(h) + 1));
    return state;
}

// The moon search runs in slices of about this much processor time, at most one slice a frame,
// so that it never holds a frame up; the card asks every frame while it is open on the step.
constexpr auto kMoonSearchSlice = std::chrono::microseconds(2000);
// The clock is read only between batches, so a slice can overrun its 2 ms by up to one batch.
constexpr std::size_t kMoonBoardsBetweenClockReads = 64;
// What an ended search kept goes back a few megabytes a call.
constexpr std::size_t kMoonSearchReleasePerCall = std::size_t{4} << 20;

// Runs the search for one slice of this frame; true once it has ended.
bool AdvanceForAFrame(MoonSearch& search) {
    // Starts at the largest value, so that frame 0 is not taken for one already served.
    static std::uint64_t lastFrame = ~std::uint64_t{0};
    const std::uint64_t frame = engine::Engine::get().frameCount();
    // A second call in the same frame does no more searching and only reports whether the search
    // has ended.
    if (frame == lastFrame) return search.done();
    lastFrame = frame;
    const auto until = std::chrono::steady_clock::now() + kMoonSearchSlice;
    // A batch runs before the clock is checked, so every served frame makes some progress, however
    // slow the machine.
    while (!search.Advance(kMoonBoardsBetweenClockReads))
        if (std::chrono::steady_clock::now() >= until) return false;
    return true;
}

HintMove NextMoonTap(const MoonBoard& board) {
    static Plan<MoonBoardState> plan;
    static MoonSearch search;
    search.ReleaseSpent(kMoonSearchReleasePerCall);
    for (const auto& moon : board.moonSprites())
        if (Moving(*moon)) return Wait();
    // Read only once no moon is moving, so the state is never taken from a board halfway through a
    // tap.
    const MoonBoardState now = MoonBoardNow(board);
    if (now.solved()) return Wait();
    std::optional<std::size_t> moon = plan.next(now);
    if (!moon) {
        // A search still running for this same board is continued; if the board has changed since
        // it started, its result would not fit, so it starts over.
        if (!search.started() || !(search.from() == now)) search.Start(now);
        if (!AdvanceForAFrame(search)) {
            HintMove working = Wait();
            working.working = true;
            return working;
        }
        plan = {};
        plan.taps = search.plan();
        MoonBoardState b = now;
        // The search returns only taps, so they are replayed from the present board to record the
        // board before each one.
        for (std::size_t m : plan.taps) {
            plan.boards.push_back(b);
            b = AfterMoonTap(b, m);
        }
        // boards[0] is the present board, so this yields the first tap. An empty plan yields
        // nothing, and the hint is to wait.
        moon = plan.next(now);
    }
    if (!moon) return Wait();
    HintMove move = Tap(*board.moonSprites()[*moon]);
    move.next = "the moon marked " + std::to_string(kMoons[*moon].picture);
    return move;
}

HintMove NextBallTap(const RingAlert& closeup) {
    static Plan<BallBoardState> plan;
    for (const BoardBall& ball : kBoardBalls) {
        // Balls still held go onto the board first; the search below needs every ball in a socket.
        if (*Info(ball.item).global == ItemState::kHeld) {
            HintMove move = Tap(closeup.icon(ball.item));
            move.next = "the " + BallWords(ball.item) + " in the bar to place it";
            return move;
        }
    }
    if (Index_Hammer != 0) return Wait();
    BallBoardState now;
    for (std::size_t b = 0; b < kBallCount; ++b) {
        const engine::Sprite& icon = closeup.icon(kBoardBalls[b].item);
        // The plan is made only when all balls are placed and at rest, because the tags read here
        // are its starting board.
        if (Moving(icon) || *Info(kBoardBalls[b].item).global != ItemState::kFinished) return Wait();
        now[b] = icon.tag();
    }
    std::optional<std::size_t> ball = plan.next(now);
    if (!ball) {
        plan = {};
        // Unlike the moon search, this one runs to its end within the call.
        plan.taps = SolveBallBoard(now);
        BallBoardState b = now;
        std::array<int, kSocketCount> filled{};
        for (std::size_t t : plan.taps) {
            plan.boards.push_back(b);
            // The occupied sockets change with each roll, so they are marked afresh before every
            // tap. Sockets count from 1: a ball in socket 3 marks filled[2].
            filled.fill(0);
            for (int s : b)
                filled[static_cast<std::size_t>(s - 1)] = 1;
            b[t] = BallRollTarget(b[t], filled);
        }
        ball = plan.next(now);
    }
    if (!ball) return Wait();
    HintMove move = Tap(closeup.icon(kBoardBalls[*ball].item));
    move.next = "the " + BallWords(kBoardBalls[*ball].item);
    return move;
}

// A dial or wheel counter that shows `wanted`; wheels show 0 as picture 10.
template <class Sprites>
HintMove NextDial(const Sprites& dials, std::span<const int> counters, std::span<const int> code, bool digits) {
    // The first dial that is wrong stays the target until its counter matches, then the next wrong
    // one follows. The loop ends at the shorter of the two lists.
    for (std::size_t i = 0; i < code.size() && i < counters.size(); ++i) {
        const int wanted = digits && code[i] == 0 ? DigitLock::kLastPicture : code[i];
        if (counters[i] != wanted) return Tap(*dials[i]);
    }
    return Wait();
}

bool NeedsTheBar(HintAction action) {
    return action == HintAction::Lid || action == HintAction::PlaceStone || action == HintAction::UseItem ||
           action == HintAction::BallBoard;
}

HintMove InsideTheStep(const RingAlert& a, const HintStep& step) {
    // Icons in a hidden bar cannot be tapped, so the visible pull tab or handle comes first. If
    // neither is visible, the step's own move is given.
    if (NeedsTheBar(step.action) && a.barHidden) {
        for (const auto* tab : {a.barPullTab.get(), a.barHandle.get()})
            if (tab && tab->isVisible()) return Tap(*tab);
    }
    // Where a case needs a certain puzzle and the open close-up holds another, the cast gives null
    // and the hint is to wait.
    switch (step.action) {
    case HintAction::Look: return a.closeButton ? Tap(*a.closeButton) : Wait();
    case HintAction::Take: return a.itemSprite ? Tap(*a.itemSprite) : Wait();
    case HintAction::DialLock:
        if (const auto* lock = a.puzzleAs<DialLock>())
            return NextDial(lock->dials(), lock->counters(), step.code, false);
        return Wait();
    case HintAction::DigitLock:
        if (const auto* lock = a.puzzleAs<DigitLock>())
            return NextDial(lock->wheels(), lock->counters(), step.code, true);
        return Wait();
    case HintAction::RingCut:
        if (const auto* ring = a.puzzleAs<RingCut>()) {
            // Tap clears both conditions for a cut piece, so the hint goes on to the next ring in
            // order.
            for (std::size_t i = 0; i < ring->pieces().size(); ++i)
                if (ring->pieceTaken()[i] == 0 && ring->pieces()[i]->isVisible()) return Tap(*ring->pieces()[i]);
        }
        return Wait();
    case HintAction::MoonBoard:
        if (const auto* board = a.puzzleAs<MoonBoard>()) return NextMoonTap(*board);
        return Wait();
    case HintAction::Lid:
        if (const auto* lid = a.puzzleAs<Lid>()) {
            // With several items held, the order of kLidPlaces decides which is dragged first.
            for (const LidPlace& place : kLidPlaces)
                if (*Info(place.item).global == ItemState::kHeld)
                    return Drag(a.icon(place.item), *lid->dropTargets()[static_cast<std::size_t>(place.dropTarget)]);
        }
        return Wait();
    case HintAction::PlaceStone: return Index_Pattern == kStoneHeld ? Tap(a.icon(Item::Stone)) : Wait();
    case HintAction::TilePicture:
        // The stone comes before the tiles, since the picture is accepted only once it is placed.
        if (Index_Pattern == kStoneHeld) return Tap(a.icon(Item::Stone));
        if (const auto* picture = a.puzzleAs<TilePicture>(); picture && Index_Pattern == kStonePlaced) {
            // The first wrong tile stays the target until it is right: showing 4 with 2 wanted, it
            // takes three taps, 4 to 5 to 1 to 2.
            for (std::size_t t = 0; t < picture->tiles().size(); ++t)
                if (picture->tileState()[t] != puzzle_data::kTileAnswer[t]) return Tap(*picture->tiles()[t]);
        }
        return Wait();
    case HintAction::UseItem: return *Info(step.item).global == ItemState::kHeld ? Tap(a.icon(step.item)) : Wait();
    case HintAction::BallBoard:
        if (a.puzzleAs<BallBoard>()) return NextBallTap(a);
        return Wait();
    case HintAction::ExitDoor:
        if (const auto* door = a.puzzleAs<ExitDoor>(); door && Index_YellowKey == ItemState::kHeld)
            return Tap(*door->door());
        return Wait();
    }
    // Every case above returns; this covers an enum value that none of them names.
    return Wait();
}

// The prize of a solved puzzle that keeps the close-up shut until it is taken.
bool PrizeWaiting(const RingAlert& a) {
    // Opacity and scale are both checked because prizes appear in different ways: RingCut grows
    // its prize, TilePicture fades it in. Until that has begun there is nothing to tap.
    const auto& item = a.itemSprite;
    return a.closeButton && !a.closeButton->isEnabled() && item && item->isVisible() && item->opacity() > 0 &&
           item->scaleX() > 0;
}

HintMove InCloseUp(const RingAlert& a, const HintStep& step) {
    // Comes before the step is compared: the close button is disabled while a prize waits, so in
    // another step's close-up the lines below could only answer with a wait.
    if (PrizeWaiting(a)) return Tap(*a.itemSprite);
    if (AlertIndex == step.closeup) return InsideTheStep(a, step);
    if (a.closeButton && a.closeButton->isEnabled()) return Tap(*a.closeButton);
    return Wait();
}

HintMove InRoom(const Room& room, const HintStep& step) {
    if (room.ScreenName() == step.room) {
        if (engine::Sprite* object = room.object(step.object)) return Tap(*object);
        return Wait();
    }
    // From LeftRoom (0) to Right_Room (2) the next button is marked, and again from Main_Room (1),
    // one room per touch. A name not in the list counts as index 0.
    int here = 0, there = 0;
    for (int i = 0; i < static_cast<int>(kRoomOrder.size()); ++i) {
        if (kRoomOrder[static_cast<std::size_t>(i)] == room.ScreenName()) here = i;
        if (kRoomOrder[static_cast<std::size_t>(i)] == step.room) there = i;
    }
    const auto& button = there > here ? room.nextButton : room.backButton;
    return button ? Tap(*button) : Wait();
}

} // namespace

Hint CurrentHint() {
    // The step is filled in first, so the early returns below still give the card its text, only
    // without a touch to mark.
    Hint hint{.step = CurrentHintStep()};
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene || scene->children().empty()) return hint;
    engine::Node& screen = *scene->children().front();
    if (auto* menu = engine::kindCast<MainMenu>(&screen)) {
        if (menu->playButton) hint.move = Tap(*menu->playButton);
        return hint;
    }
    auto* room = engine::kindCast<Room>(&screen);
    if (!room) return hint;
    // The close-up opened last is the one in front; after the finale's more-games button the end
    // panel may lie under others, and its replay button is the way on.
    const RingAlert* front = nullptr;
    for (const auto& child : room->children()) {
        if (const auto* closeup = engine::kindCast<const RingAlert>(child.get())) {
            // Checked before the step, which is null once the game is over, so the replay button
            // would otherwise never be marked. While it is still at scale 0 the hint is to wait.
            if (closeup->gameOverPanel && closeup->gameOverPanel->scaleX() > 0 && closeup->replayButton) {
                hint.move = closeup->replayButton->scaleX() > 0 ? Tap(*closeup->replayButton) : Wait();
                return hint;
            }
            // No break here: a later close-up replaces an earlier one, and the end panel is still
            // looked for among the rest.
            front = closeup;
        }
    }
    if (!hint.step) return hint;
    // A close-up may still be among the children when IS_ALERTOPEN is not 1; the hint then points
    // into the room.
    hint.move = front && IS_ALERTOPEN == 1 ? InCloseUp(*front, *hint.step) : InRoom(*room, *hint.step);
    return hint;
}

} // namespace game
