// Close-up 17: a box with eight sockets round a ring and one in the centre. The player first
// places the eight balls from the bar, each on its own socket (over as many visits as it takes);
// once all eight stand there, the board turns into a sliding puzzle: a tapped ball rolls into the
// next socket round the ring, the centre, or the previous one, whichever is free first. When the
// balls stand in the wanted order the balls and the lid slide away and uncover the hammer.
#include "closeup/ball_board.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/log.h>

#include <algorithm>
#include <vector>

namespace game {
namespace {

constexpr int kRingSockets = 8;
constexpr double kRollSeconds = 0.8;
constexpr double kCheckDelay = 0.7;

// The order in which they slide away with the lid.
constexpr Item kSlideAwayOrder[] = {Item::RedBall, Item::BlueBall,     Item::YellowBall, Item::GreenBall,
                                    Item::SkyBall, Item::DarkPinkBall, Item::PinkBall,   Item::NiloBall};

bool AllBallsAt(int value) {
    return std::all_of(kBoardBalls.begin(), kBoardBalls.end(),
                       [&](const BoardBall& b) { return *Info(b.item).global == value; });
}

// The balls stand in the wanted order; tags change when a roll starts, not when it ends.
bool BallsInOrder(const RingAlert& closeup) {
    return std::all_of(kBoardBalls.begin(), kBoardBalls.end(),
                       [&](const BoardBall& b) { return closeup.icon(b.item).tag() == b.answerSocket; });
}

// The sockets a ball in socket k tries, in order.
std::vector<int> RollOrder(int k) {
    if (k == kCentreSocket) return {1, 2, 3, 4, 5, 6, 7, 8};
    return {k % kRingSockets + 1, kCentreSocket, (k + kRingSockets - 2) % kRingSockets + 1};
}

} // namespace

void RingAlert::TouchBallBoard() {
    // Placing: a ball in the bar flies to its own socket.
    for (const BoardBall& ball : kBoardBalls) {
        engine::Sprite& sprite = icon(ball.item);
        int& global = *Info(ball.item).global;
        if (!Hit(sprite) || global != 1) continue;
        PlayEffect(kSoundSelectTool);
        global = 2;
        TouchEnable(false);
        sprite.runAction(engine::sequence({
            engine::moveTo(1, slotPoints[static_cast<std::size_t>(sprite.tag() - 1)]),
            engine::callback([this] { TouchEnable(true); }),
        }));
        const auto same = [&](const SpritePtr& s) { return s.get() == &sprite; };
        std::erase_if(ballIconList, same);
        std::erase_if(barSprites, same);
    }
    if (AllBallsAt(2)) {
        SetCloseEnabled(false);
        UpdateDesignOnce(kCheckDelay);
    }

    // Sliding: the first ball hit rolls.
    if (AllBallsAt(3) && Index_Hammer == 0) {
        for (const SpritePtr& ball : ballIconList) {
            if (!Hit(*ball)) continue;
            PlayEffect(kSoundSelectTool);
            TouchEnable(false);
            ScheduleStep("TouchTrue", &RingAlert::TouchTrue, kRollSeconds);
            touchedTag = ball->tag();
            engine::log("TAG = %d", touchedTag);
            const int from = touchedTag;
            if (from < 1 || from > kCentreSocket) continue;
            for (int to : RollOrder(from)) {
                if (socketFilled[static_cast<std::size_t>(to - 1)] != 0) continue;
                ball->runAction(engine::spawn({
                    engine::moveTo(kRollSeconds, slotPoints[static_cast<std::size_t>(to - 1)]),
                    engine::rotateBy(kRollSeconds, 360),
                }));
                ball->setTag(to);
                socketFilled[static_cast<std::size_t>(from - 1)] = 0;
                socketFilled[static_cast<std::size_t>(to - 1)] = 1;
                break;
            }
            break;
        }
    }

    // The order check runs on every tap, in either phase; the finish comes while the last ball
    // is still rolling.
    if (BallsInOrder(*this) && Index_Hammer == 0) {
        UpdateDesignOnce(kCheckDelay);
        TouchEnable(false);
    }
}

void RingAlert::UpdateBallBoard() {
    for (const BoardBall& ball : kBoardBalls)
        *Info(ball.item).global = 3;
    for (Item ball : kBallListOrder)
        ballIconList.push_back(iconPtr(ball));

    if (!BallsInOrder(*this) || Index_Hammer != 0) return;
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    for (Item ball : kSlideAwayOrder)
        puzzleGroup.push_back(iconPtr(ball));
    puzzleGroup.push_back(boxLidSprite);
    for (const SpritePtr& sprite : puzzleGroup) {
        const engine::Vec2 p = sprite->position();
        sprite->runAction(engine::sequence({
            engine::moveTo(1, {p.x + 550 * scaleX, p.y}),
            engine::callback([this] { TouchEnable(true); }),
        }));
    }
    Index_Hammer = 1;
    itemSprite->runAction(engine::sequence({engine::delay(0.4), engine::fadeIn(1)}));
}

void RingAlert::PrepareBallBoard() {
    slotPoints[kCentreSocket - 1] = holeSprites[kCentreSocket - 1]->position();
    for (std::size_t i = 0; i < 9; ++i)
        holeList.push_back(holeSprites[i]);
}

} // namespace game
