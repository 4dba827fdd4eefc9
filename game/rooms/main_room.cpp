#include "rooms/main_room.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

// Tried in this order by the hit test; also the drawing order among themselves.
const RoomObject kObjects[] = {
    {"ballObject", "Boll_1_1-ipad.png", {157, 630}, ObjectScale::Avg, false, 1, nullptr, 0},
    {"greenBallObject", "Green_Boll_1_1-ipad.png", {796, 128}, ObjectScale::Avg, false, 2, nullptr, 0},
    {"violetBallObject", "Violet_Boll_1_1-ipad.png", {560, 356}, ObjectScale::Avg, false, 3, nullptr, 0},
    {"threeColourObject", "Three_Colour_1_1-ipad.png", {304, 593}, ObjectScale::Avg, false, 8, nullptr, 0},
    {"boardBoxObject", "Board_Box_1_2-ipad.png", {885, 232}, ObjectScale::Avg, false, 16, &Index_Dismis, 1},
    {"boxObject", "Box_2_1-ipad.png", {668, 616}, ObjectScale::Avg, false, 17, &Index_Hammer, 0},
    {"meterObject", "Meter_1_2-ipad.png", {430, 218}, ObjectScale::Avg, false, 20, &Index_65, 1},
    // The exit door: a tap area that nothing shows.
    {"doorSpotObject", "White2.png", {180, 431}, ObjectScale::Avg, true, 22, nullptr, 0},
};

const RoomVisual kVisuals[] = {
    {&Index_YellowBall, Values({1, 2, 3}), 0, nullptr},
    {&Index_GreenBall, Values({1, 2, 3}), 1, nullptr},
    {&Index_BlueBall, Values({1, 2, 3}), 2, nullptr},
    {&Index_Drark_PinkBall, Values({1, 2, 3}), 4, "Board_Box_1_1-ipad.png"},
    {&Index_Hammer, Values({1, 2}), 5, "Box_2_2-ipad.png"},
};

const RoomSettings kSettings = {
    "Main_Room",
    "BG_Main_Room_1_1-ipad.jpg",
    "BT_Back_2_1-ipad.png",
    {35, 720},
    &SceneManager::OnLeftRoom,
    "BT_Next_1_1-ipad.png",
    {995, 720},
    &SceneManager::OnRight_Room,
    false,
    false,
    kObjects,
    kVisuals,
};

} // namespace

std::shared_ptr<Main_Room> Main_Room::create() { return CreateScreen<Main_Room>(); }

Main_Room::Main_Room() : Room(kSettings) {}

} // namespace game
