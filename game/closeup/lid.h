// Close-up 14: a board whose lid has three shaped places. The player drags the three pieces from
// the bar onto their places, where each snaps in as soon as it touches its place, or taps one,
// which flies to its place. With all three on, the lid rises with them and uncovers the prize. A
// piece placed on an earlier visit shows there again. A piece let go short of its place stays
// where it is, and can be picked up there again.
#pragma once

#include "closeup/design_point.h"
#include "closeup/puzzle.h"
#include "rooms/item_catalogue.h"

#include <array>

namespace game {

struct LidPlace {
    int draggedItem;    // the value of draggedItem while this piece is in hand
    Item item;          // the piece
    int dropTarget;     // the index into the drop targets it must touch
    engine::Vec2 point; // design point, mapped with GetPositionMin
    double scale;       // times scaleMin after the snap; 0 keeps the scale
};

inline constexpr std::array<LidPlace, 3> kLidPlaces = {{
    {.draggedItem = 1,
     .item = Item::WhiteRedBall,
     .dropTarget = 0,
     .point = Design(puzzle_data::kLidBallSeat),
     .scale = 0},
    {.draggedItem = 2,
     .item = Item::Hexagram,
     .dropTarget = 2,
     .point = Design(puzzle_data::kLidHexagramSeat),
     .scale = 1.05},
    {.draggedItem = 3,
     .item = Item::NineColourSquare,
     .dropTarget = 1,
     .point = Design(puzzle_data::kLidSquareSeat),
     .scale = 1.25},
}};

class Lid : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<Lid>() || Puzzle::isKind(kind); }
    using Puzzle::Puzzle;

    void Build() override;
    bool ShowUsedItem(Item item) override;
    const engine::Node* ItemTarget(Item item) const override;
    void UseItem(Item item, bool dropped) override;
    bool StaysWhereDropped(Item item) const override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;

    const SpritePtr& board() const { return board_; }
    const SpritePtr& cover() const { return cover_; }
    const std::array<SpritePtr, 3>& dropTargets() const { return dropTargets_; }
    // The piece in hand (its LidPlace::draggedItem), or 0.
    int draggedItem() const;

private:
    SpritePtr board_, cover_;
    std::array<SpritePtr, 3> dropTargets_;
};

} // namespace game
