// The sixteen collectable items, one row each: the progress variable that is the item's state, its
// icon, its place on the inventory bar, how each copy of the bar (rooms and close-ups) draws and
// examines it, and what it becomes where it is used. The bar code reads nothing about an item but
// its row.
#pragma once

#include <engine/geometry.h>

#include <array>

namespace game {

enum class Item {
    YellowBall,
    GreenBall,
    BlueBall,
    WhiteRedBall,
    Hexagram,
    PinkBall,
    NineColourSquare,
    SkyBall,
    Screwdriver,
    NiloBall,
    Stone,
    RedBall,
    DarkPinkBall,
    Hammer,
    BlueKey,
    YellowKey,
};
inline constexpr int kItemCount = 16;

// The value of an item's progress variable (the scripted run shows these numbers).
enum ItemState : int {
    kNotFound = 0,
    kHeld = 1,     // its icon is in the bar
    kUsed = 2,     // placed where it is used
    kFinished = 3, // the balls, once the ball board has started
};

// The stone's variable has a scale of its own.
enum StoneState : int {
    kStoneNotFound = 0,
    kStoneHeld = 1,
    kStonePlaced = 2,   // the poster is shown
    kPictureSolved = 3, // the tile picture is solved; the red ball can be taken
};

// A sprite that a close-up creates beside the bar for an item, hidden until its puzzle shows it.
struct UsedLook {
    const char* image = nullptr; // null: the item has none
    engine::Vec2 at = {};        // design point, mapped per axis unless `uniform`
    bool uniform = false;        // mapped like the close-up's uniform layout, as the picture it sits on
    double scale = 1;            // times scaleMin
    int closeupOrder = 0;        // its place in the close-up's drawing order, among the icons
};

struct ItemInfo {
    Item item;
    const char* name; // the icon's name in the game's own words
    int* global;      // an ItemState (the stone: a StoneState)
    const char* image;
    float slotX;            // the icon sits at the design point (slotX, 55)
    float roomScale = 1;    // times scaleMin
    float closeupScale = 1; // times scaleMin
    int closeupTag = 0;     // the ball icons' tags on the ball board (their start sockets); 0 none
    // Whether value 3 hides the icon, in a room and in a close-up. The two differ only for the
    // keys, which never reach 3 (the blue key stops at 2, the yellow key at 1): the difference is
    // never seen, and both copies of the bar keep the rule they have always had.
    bool roomHidesAtThree = false;
    bool closeupHidesAtThree = false;
    // Orders, each counting from 0 over the sixteen items: the drawing order of the icons in a room
    // and in a close-up, and the order in which each copy of the bar examines the variables.
    int roomOrder;
    int roomCheckOrder;
    int closeupOrder;
    int closeupCheckOrder;
    UsedLook usedLook = {};
};

const ItemInfo& Info(Item item);
const std::array<ItemInfo, kItemCount>& AllItems();
// The items sorted by one of the order fields.
std::array<Item, kItemCount> ItemsBy(int ItemInfo::*order);

inline constexpr float kBarY = 55;

} // namespace game
