// Close-up 17: a box with eight sockets round a ring and one in the centre. The player first
// places the eight balls from the bar, each on its own socket (over as many visits as it takes),
// by a tap on its icon or a drag onto that socket, which lights up as soon as the ball is picked
// up; a note says, once a visit, that the balls roll only when all eight are in;
// once all eight stand there, the board turns into a sliding puzzle: a tapped ball rolls into the
// next socket round the ring, the centre, or the previous one, whichever is free first. When the
// balls stand in the wanted order the balls and the lid slide away and uncover the prize. A ball
// icon's tag is the socket it stands in. The socket points and the wanted order are the shared
// puzzle data, which the lid's picture shows.
#pragma once

#include "closeup/design_point.h"
#include "closeup/puzzle.h"
#include "rooms/item_catalogue.h"

#include <puzzle_data.h>

#include <engine/text.h>

#include <array>

namespace game {

using puzzle_data::kCentreSocket;

struct BoardBall {
    Item item;
    int picture;                                             // "Colour_Boll_1_<picture>-ipad.png"
    int answerSocket = puzzle_data::AnswerSocketOf(picture); // where the ball must stand to open the box
};

// In the order the placing rule tests them; each is placed on the socket equal to its tag.
inline constexpr std::array<BoardBall, 8> kBoardBalls = {{
    {.item = Item::NiloBall, .picture = 1},
    {.item = Item::GreenBall, .picture = 3},
    {.item = Item::BlueBall, .picture = 2},
    {.item = Item::DarkPinkBall, .picture = 8},
    {.item = Item::PinkBall, .picture = 6},
    {.item = Item::RedBall, .picture = 7},
    {.item = Item::SkyBall, .picture = 5},
    {.item = Item::YellowBall, .picture = 4},
}};

class BallBoard : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<BallBoard>() || Puzzle::isKind(kind);
    }
    static constexpr std::size_t kSockets = puzzle_data::kSocketPoints.size();

    using Puzzle::Puzzle;

    void Build() override;
    void OnBarBuilt() override;
    bool ShowUsedItem(Item item) override;
    void Tap() override;
    const engine::Node* ItemTarget(Item item) const override;
    void UseItem(Item item, bool dropped) override;
    void ItemChosen(Item item, bool chosen) override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;
    bool OffersToFinish() const override { return true; }

    const SpritePtr& lid() const { return lid_; }
    const std::array<SpritePtr, kSockets>& socketMarkers() const { return markers_; }
    // The window point of socket k is element k - 1.
    const std::array<engine::Vec2, kSockets>& socketPoints() const { return socketPoints_; }
    // Element k - 1 is 1 while socket k holds a ball.
    const std::array<int, kSockets>& socketFilled() const { return socketFilled_; }
    // The balls a roll is tested against, first hit first.
    const engine::SpriteList& ballList() const { return ballList_; }
    int touchedTag() const { return touchedTag_; }
    // Light the socket a ball in hand or in flight goes to, with a faint picture of the ball in it.
    const SpritePtr& socketGlow() const { return socketGlow_; }
    const SpritePtr& socketGhost() const { return socketGhost_; }
    // The note that the balls roll once all eight are in, and its words.
    const SpritePtr& note() const { return note_; }
    const std::shared_ptr<engine::Text>& noteText() const { return noteText_; }

private:
    bool BallsInOrder() const;
    // The first time a visit has a ball placed on a board that is not yet full.
    void ShowNote();
    void HideSocketGlow();

    SpritePtr box_, lid_;
    std::array<SpritePtr, kSockets> markers_;
    std::array<engine::Vec2, kSockets> socketPoints_{};
    std::array<int, kSockets> socketFilled_{};
    engine::SpriteList ballList_;
    engine::SpriteList slideAway_; // what slides off with the lid
    int touchedTag_ = 0;
    SpritePtr socketGhost_, socketGlow_, note_;
    std::shared_ptr<engine::Text> noteText_;
    bool noteShown_ = false;
};

} // namespace game
