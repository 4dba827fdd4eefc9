// Close-up 14's lid: where each of the three dragged items snaps into place. The bar's CheckIcons
// shows an item already placed on an earlier visit at the same place and size.
#pragma once

#include "rooms/item_catalogue.h"

#include <engine/geometry.h>

#include <array>

namespace game {

struct LidPlace {
    int draggedItem; // the value of draggedItem while this item is in hand
    Item item;
    int dropTarget;     // the index into dropTargets it must touch
    engine::Vec2 point; // design point, mapped with GetPositionMin
    double scale;       // times scaleMin after the snap; 0 keeps the scale
};

inline constexpr std::array<LidPlace, 3> kLidPlaces = {{
    {1, Item::WhiteRedBall, 0, {483, 535}, 0},
    {2, Item::Hexagram, 2, {482, 281}, 1.05},
    {3, Item::NineColourSquare, 1, {480, 410}, 1.25},
}};

} // namespace game
