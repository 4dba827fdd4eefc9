// Close-up 17's board: eight sockets round a ring and one in the centre, and the eight balls that
// are placed on them and then rolled into order. A ball icon's tag is the socket it stands in. The
// socket points and the wanted order are the shared puzzle data, which the lid's picture shows.
#pragma once

#include "closeup/design_point.h"
#include "rooms/item_catalogue.h"

#include <puzzle_data.h>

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

// The order of the list that the rolling rule tests, first hit first.
inline constexpr std::array<Item, 8> kBallListOrder = {Item::YellowBall,   Item::GreenBall, Item::BlueBall,
                                                       Item::DarkPinkBall, Item::SkyBall,   Item::PinkBall,
                                                       Item::RedBall,      Item::NiloBall};

} // namespace game
