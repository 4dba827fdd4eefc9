/*
 * Holds the constant table of items and hands out references to it. Rows are found by position,
 * not by searching for the item field, so a row's place must equal its enumerator's value. Each
 * row points at a progress variable, so callers read the live state through a table that never
 * changes. Several items share a slot, such as the hexagram, the stone and the red ball at 465.
 */
#include "rooms/item_catalogue.h"

#include "app/progress.h"

namespace game {
namespace {

// In the order of the Item enumeration.
const std::array<ItemInfo, kItemCount> kItems = {{
    {Item::YellowBall, "yellowBallIcon", &Index_YellowBall, "Colour_Boll_1_4-ipad.png", 70, 1, 1, 8, true},
    {Item::GreenBall, "greenBallIcon", &Index_GreenBall, "Colour_Boll_1_3-ipad.png", 175, 1, 1, 2, true},
    {Item::BlueBall, "blueBallIcon", &Index_BlueBall, "Colour_Boll_1_2-ipad.png", 265, 1, 1, 3, true},
    {Item::WhiteRedBall, "whiteRedBallIcon", &Index_whiteRedBall, "Clue_Objects_3_1-ipad.png", 365, 1, 1, 0, false},
    {Item::Hexagram, "hexagramIcon", &Index_ShatkonRedYellow, "Big_Clue_3_1-ipad.png", 465, 1, 1, 0, false},
    {Item::PinkBall, "pinkBallIcon", &Index_PinkBall, "Colour_Boll_1_6-ipad.png", 560, 1, 1, 5, true},
    {Item::NineColourSquare, "nineColourSquareIcon", &Index_NavrangSqr, "Objects_1_2-ipad.png", 660, 1, 1, 0, false},
    {Item::SkyBall, "skyBallIcon", &Index_SkyBall, "Colour_Boll_1_5-ipad.png", 760, 1, 1, 7, true},
    {Item::Screwdriver, "screwdriverIcon", &Index_Dismis, "Tools_1_1-ipad.png", 850, 0.3f, 0.3f, 0, false},
    {Item::NiloBall, "niloBallIcon", &Index_NiloBall, "Colour_Boll_1_1-ipad.png", 950, 1, 1, 1, true},
    {Item::Stone, "stoneIcon", &Index_Pattern, "Storn_1_1-ipad.png", 465, 1, 1, 0, true},
    {Item::RedBall, "redBallIcon", &Index_RedBall, "Colour_Boll_1_7-ipad.png", 465, 1, 1, 6, true},
    {Item::DarkPinkBall, "darkPinkBallIcon", &Index_Drark_PinkBall, "Colour_Boll_1_8-ipad.png", 850, 1, 1, 4, true},
    {Item::Hammer, "hammerIcon", &Index_Hammer, "Big_Hammer_1_1-ipad.png", 70, 0.6f, 0.6f, 0, false},
    {Item::BlueKey, "blueKeyIcon", &Index_BlueKey, "Blue_Key_1_1-ipad.png", 70, 0.6f, 0.6f, 0, true},
    {Item::YellowKey, "yellowKeyIcon", &Index_YellowKey, "Key_1_1-ipad.png", 70, 0.6f, 0.75f, 0, true},
}};

} // namespace

// There is no range check, so the argument must be one of the sixteen enumerators. Item::Stone is
// 10 and gets the eleventh row.
const ItemInfo& Info(Item item) { return kItems[static_cast<std::size_t>(item)]; }
const std::array<ItemInfo, kItemCount>& AllItems() { return kItems; }

} // namespace game
