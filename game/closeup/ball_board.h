// Close-up 17's board: eight sockets round a ring and one in the centre, and the eight balls that
// are placed on them and then rolled into order. A ball icon's tag is the socket it stands in.
#pragma once

#include "rooms/item_catalogue.h"

#include <engine/geometry.h>

#include <array>

namespace game {

// Where a ball stands in socket k (element k - 1), design points mapped with GetPositionMin. The
// centre socket's point is taken from its marker sprite instead.
inline constexpr std::array<engine::Vec2, 8> kSocketPoints = {{
    {515, 165},
    {372, 213},
    {294, 381},
    {346, 523},
    {513, 598},
    {653, 547},
    {728, 382},
    {678, 239},
}};
inline constexpr int kCentreSocket = 9;

struct BoardBall {
    Item item;
    int answerSocket; // where the ball must stand to open the box
};

// In the order the placing rule tests them; each is placed on the socket equal to its tag.
inline constexpr std::array<BoardBall, 8> kBoardBalls = {{
    {Item::NiloBall, 8},
    {Item::GreenBall, 4},
    {Item::BlueBall, 2},
    {Item::DarkPinkBall, 6},
    {Item::PinkBall, 1},
    {Item::RedBall, 7},
    {Item::SkyBall, 5},
    {Item::YellowBall, 3},
}};

// The order of the list that the rolling rule tests, first hit first.
inline constexpr std::array<Item, 8> kBallListOrder = {Item::YellowBall,   Item::GreenBall, Item::BlueBall,
                                                       Item::DarkPinkBall, Item::SkyBall,   Item::PinkBall,
                                                       Item::RedBall,      Item::NiloBall};

} // namespace game
