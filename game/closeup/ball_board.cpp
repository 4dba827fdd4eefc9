#include "closeup/ball_board.h"

#include "closeup/ball_rule.h"
#include "closeup/board_plan.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "app/strings.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kRingSockets = puzzle_data::kRingSockets;
constexpr double kRollSeconds = 0.8;
constexpr double kCheckDelay = 0.7;
constexpr double kPlaceSeconds = 1;
constexpr int kGhostOpacity = 110;

// The note lies over the empty centre of the ring while the balls are placed.
constexpr engine::Vec2 kNotePoint = {512, 424};
constexpr const char* kNoteFont = "DejaVuSans-Bold.ttf";
constexpr float kNoteTextHeight = 18;
constexpr float kNoteTextWidth = 390;
constexpr engine::Color kNoteInk = {74, 44, 28};
constexpr double kNoteFadeSeconds = 0.3;
constexpr double kNoteShownSeconds = 5;

// The order of the list that the rolling rule tests, first hit first.
constexpr Item kBallListOrder[] = {Item::YellowBall, Item::GreenBall, Item::BlueBall, Item::DarkPinkBall,
                                   Item::SkyBall,    Item::PinkBall,  Item::RedBall,  Item::NiloBall};

// The order in which they slide away with the lid.
constexpr Item kSlideAwayOrder[] = {Item::RedBall, Item::BlueBall,     Item::YellowBall, Item::GreenBall,
                                    Item::SkyBall, Item::DarkPinkBall, Item::PinkBall,   Item::NiloBall};

// The balls as the player sees them.
std::string BallWords(Item item) {
    switch (item) {
    case Item::NiloBall: return Tr("ball.nilo");
    case Item::GreenBall: return Tr("ball.green");
    case Item::BlueBall: return Tr("ball.blue");
    case Item::DarkPinkBall: return Tr("ball.dark_pink");
    case Item::PinkBall: return Tr("ball.pink");
    case Item::RedBall: return Tr("ball.red");
    case Item::SkyBall: return Tr("ball.sky");
    case Item::YellowBall: return Tr("ball.yellow");
    default: return {}; // not a ball: the board holds none
    }
}

bool AllBallsAt(int value) {
    return std::all_of(kBoardBalls.begin(), kBoardBalls.end(),
                       [&](const BoardBall& b) { return *Info(b.item).global == value; });
}

// Some ball is not on the board yet: the balls cannot roll.
bool SomeBallMissing() {
    return std::any_of(kBoardBalls.begin(), kBoardBalls.end(),
                       [](const BoardBall& b) { return *Info(b.item).global < ItemState::kUsed; });
}

} // namespace

void BallBoard::Build() {
    const engine::Vec2 centre = Design(puzzle_data::kBallBoardCentre);
    box_ = Place({.file = "Big_Box_1_1-ipad.png", .at = centre, .map = Mapping::Uniform});
    lid_ = Place({.file = "Big_Box_2_1-ipad.png", .at = centre, .map = Mapping::Uniform});
    // Socket markers carry the tags 11, 22, ... 99; the last is the centre.
    for (std::size_t i = 0; i < kSockets; ++i)
        markers_[i] = Place({.file = "BlackBall.png",
                             .at = Design(puzzle_data::kSocketMarkerPoints[i]),
                             .map = Mapping::Uniform,
                             .tag = 11 * (static_cast<int>(i) + 1),
                             .opacity = 0});
    for (std::size_t i = 0; i < kRingSockets; ++i)
        socketPoints_[i] = frame().GetPositionMin(Design(puzzle_data::kSocketPoints[i]));
    socketPoints_[kCentreSocket - 1] = markers_[kCentreSocket - 1]->position();

    // Where a ball in hand goes: a faint picture of it in its socket, ringed with light.
    socketGhost_ = Place({.file = "Colour_Boll_1_1-ipad.png",
                          .at = centre,
                          .map = Mapping::Uniform,
                          .opacity = kGhostOpacity,
                          .visible = false});
    socketGlow_ = Place({.file = "Socket_Glow_1_1-ipad.png", .at = centre, .map = Mapping::Uniform, .visible = false});
}

void BallBoard::OnBarBuilt() {
    // The note shows over the balls, which are the bar's icons.
    note_ = Place({.file = "Ball_Note_1_1-ipad.png", .at = kNotePoint, .map = Mapping::Uniform, .visible = false});
    RingAlert& f = frame();
    noteText_ = engine::Text::create(kNoteFont, kNoteTextHeight * f.scaleMin, Tr("ball_board.note"));
    noteText_->setColor(kNoteInk);
    noteText_->setWrapWidth(kNoteTextWidth * f.scaleMin);
    noteText_->setAlignment(engine::TextAlign::Centre);
    noteText_->setPosition(f.GetPositionMin(kNotePoint));
    noteText_->setVisible(false);
    f.addChild(noteText_);

    for (Item ball : kBallListOrder)
        ballList_.push_back(frame().iconPtr(ball));
    // Every ring socket starts taken: the balls stand on them once placed.
    for (std::size_t i = 0; i < kRingSockets; ++i)
        socketFilled_[i] = 1;
    socketFilled_[kCentreSocket - 1] = 0;
}

// A placed ball stands in its socket.
bool BallBoard::ShowUsedItem(Item item) {
    if (std::none_of(kBoardBalls.begin(), kBoardBalls.end(), [&](const BoardBall& b) { return b.item == item; }))
        return false;
    engine::Sprite& sprite = frame().icon(item);
    sprite.setVisible(true);
    sprite.setPosition(socketPoints_[static_cast<std::size_t>(sprite.tag() - 1)]);
    return true;
}

// The balls stand in the wanted order; tags change when a roll starts, not when it ends.
bool BallBoard::BallsInOrder() const {
    return std::all_of(kBoardBalls.begin(), kBoardBalls.end(),
                       [&](const BoardBall& b) { return frame().icon(b.item).tag() == b.answerSocket; });
}

void BallBoard::Tap() {
    RingAlert& f = frame();
    // A tap on a placed ball while some are still missing: the note says why nothing rolls.
    if (SomeBallMissing()) {
        for (const BoardBall& ball : kBoardBalls)
            if (*Info(ball.item).global == ItemState::kUsed && Hit(f.icon(ball.item))) ShowNote();
    }
    if (AllBallsAt(ItemState::kUsed)) {
        f.SetCloseEnabled(false);
        f.UpdateDesignOnce(kCheckDelay);
    }

    // Sliding: the first ball hit rolls.
    if (AllBallsAt(ItemState::kFinished) && f.prizeState() == ItemState::kNotFound) {
        for (const SpritePtr& ball : ballList_) {
            if (!Hit(*ball)) continue;
            touchedTag_ = TouchToken(*ball, kRollSeconds);
            const int from = touchedTag_;
            if (from < 1 || from > kCentreSocket) continue;
            if (const int to = BallRollTarget(from, socketFilled_); to != 0) {
                ball->runAction(engine::spawn({
                    engine::moveTo(kRollSeconds, socketPoints_[static_cast<std::size_t>(to - 1)]),
                    engine::rotateBy(kRollSeconds, 360),
                }));
                ball->setTag(to);
                socketFilled_[static_cast<std::size_t>(from - 1)] = 0;
                socketFilled_[static_cast<std::size_t>(to - 1)] = 1;
            }
            break;
        }
    }

    // The order check runs on every tap, in either phase; the finish comes while the last ball
    // is still rolling.
    if (BallsInOrder() && f.prizeState() == ItemState::kNotFound) {
        f.UpdateDesignOnce(kCheckDelay);
        f.TouchEnable(false);
    }
}

// A ball in the bar goes to its own socket, the one its tag names.
const engine::Node* BallBoard::ItemTarget(Item item) const {
    if (std::none_of(kBoardBalls.begin(), kBoardBalls.end(), [&](const BoardBall& b) { return b.item == item; }) ||
        *Info(item).global != ItemState::kHeld)
        return nullptr;
    return markers_[static_cast<std::size_t>(frame().icon(item).tag() - 1)].get();
}

// The ball flies to its socket, from the bar or from wherever it was brought onto the socket.
void BallBoard::UseItem(Item item, bool) {
    RingAlert& f = frame();
    engine::Sprite& sprite = f.icon(item);
    *Info(item).global = ItemState::kUsed;
    // The next ball may be tapped while this one flies; that tap waits for the landing.
    f.TouchOffKeepingTap();
    sprite.runAction(engine::sequence({
        engine::moveTo(kPlaceSeconds, socketPoints_[static_cast<std::size_t>(sprite.tag() - 1)]),
        engine::callback([this, &f] {
            HideSocketGlow();
            if (SomeBallMissing()) ShowNote();
            f.TouchEnable(true);
        }),
    }));
    std::erase_if(ballList_, [&](const SpritePtr& s) { return s.get() == &sprite; });
    f.StopSliding(sprite);
    if (AllBallsAt(ItemState::kUsed)) {
        f.SetCloseEnabled(false);
        f.UpdateDesignOnce(kCheckDelay);
    }
}

// The socket lights while its ball is in hand, and stays lit while the ball flies there.
void BallBoard::ItemChosen(Item item, bool chosen) {
    if (!chosen) {
        if (*Info(item).global == ItemState::kHeld) HideSocketGlow();
        return;
    }
    if (!ItemTarget(item)) return;
    const RingAlert& f = frame();
    const engine::Vec2 socket = socketPoints_[static_cast<std::size_t>(f.icon(item).tag() - 1)];
    socketGhost_->setPicture(Info(item).image);
    socketGhost_->setPosition(socket);
    socketGhost_->setVisible(true);
    socketGlow_->stopAllActions();
    socketGlow_->setPosition(socket);
    socketGlow_->setScale(f.scaleMin);
    socketGlow_->setVisible(true);
    socketGlow_->runAction(engine::repeatForever(engine::sequence({
        engine::scaleTo(0.4, f.scaleMin * 1.12f),
        engine::scaleTo(0.4, f.scaleMin),
    })));
}

void BallBoard::HideSocketGlow() {
    socketGhost_->setVisible(false);
    socketGlow_->stopAllActions();
    socketGlow_->setVisible(false);
}

void BallBoard::ShowNote() {
    if (noteShown_) return;
    noteShown_ = true;
    for (engine::Node* node : {static_cast<engine::Node*>(note_.get()), static_cast<engine::Node*>(noteText_.get())}) {
        node->setOpacity(0);
        node->setVisible(true);
        node->runAction(engine::sequence({
            engine::fadeIn(kNoteFadeSeconds),
            engine::delay(kNoteShownSeconds),
            engine::fadeOut(kNoteFadeSeconds),
            engine::callback([node] { node->setVisible(false); }),
        }));
    }
}

void BallBoard::UpdateDesign() {
    RingAlert& f = frame();
    for (const BoardBall& ball : kBoardBalls)
        *Info(ball.item).global = ItemState::kFinished;
    for (Item ball : kBallListOrder)
        ballList_.push_back(f.iconPtr(ball));

    if (!BallsInOrder() || f.prizeState() != ItemState::kNotFound) return;
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    for (Item ball : kSlideAwayOrder)
        slideAway_.push_back(f.iconPtr(ball));
    slideAway_.push_back(lid_);
    // The balls and the lid slide off to the right, wholly out of the window.
    SlideOutOfWindow(slideAway_, Edge::Right, 1, [&f] { f.TouchEnable(true); });
    f.prizeState() = ItemState::kHeld;
    f.itemSprite->runAction(engine::sequence({engine::delay(0.4), engine::fadeIn(1)}));
}

// Placing first: a held ball from the bar, else the first ball still to be found. Then the
// shortest way to the wanted order, kept while the player follows it.
PuzzleMove BallBoard::NextMove() {
    static BoardPlan<BallBoardState> plan;
    const RingAlert& f = frame();
    if (f.prizeState() != ItemState::kNotFound) return {};
    for (const BoardBall& ball : kBoardBalls)
        if (*Info(ball.item).global == ItemState::kHeld)
            return TapIcon(ball.item, Tr("move.ball_to_place", {{"ball", BallWords(ball.item)}}));
    for (const BoardBall& ball : kBoardBalls)
        if (const int& global = *Info(ball.item).global; global == ItemState::kNotFound)
            return Needs(global, ItemState::kHeld);
    BallBoardState now;
    for (std::size_t b = 0; b < kBallCount; ++b) {
        const engine::Sprite& icon = f.icon(kBoardBalls[b].item);
        if (icon.runningActionCount() > 0 || *Info(kBoardBalls[b].item).global != ItemState::kFinished) return {};
        now[b] = icon.tag();
    }
    std::optional<std::size_t> ball = plan.next(now);
    if (!ball) {
        plan.Make(now, SolveBallBoard(now), [](BallBoardState b, std::size_t t) {
            std::array<int, kSocketCount> filled{};
            for (int s : b)
                filled[static_cast<std::size_t>(s - 1)] = 1;
            b[t] = BallRollTarget(b[t], filled);
            return b;
        });
        ball = plan.next(now);
    }
    if (!ball) return {};
    return TapOn(f.icon(kBoardBalls[*ball].item), Tr("move.ball", {{"ball", BallWords(kBoardBalls[*ball].item)}}));
}

} // namespace game
