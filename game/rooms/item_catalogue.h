// The sixteen collectable items: the progress variable that is each item's state, its icon, its
// place on the inventory bar and its scale. Both copies of the bar (rooms and close-ups) use it.
#pragma once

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

struct ItemInfo {
    Item item;
    const char* name; // the icon's name in the game's own words
    int* global;      // 0 not found, 1 held, 2 used, 3 finished
    const char* image;
    float slotX;        // the icon sits at the design point (slotX, 55)
    float roomScale;    // times scaleMin
    float closeupScale; // times scaleMin
    int closeupTag;     // the ball icons' tags on the ball board; 0 for the others
    bool usedAtThree;   // whether value 3 hides the icon as "used" too
};

const ItemInfo& Info(Item item);
const std::array<ItemInfo, kItemCount>& AllItems();

inline constexpr float kBarY = 55;

} // namespace game
