#include "rooms/left_room.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

// Tried in this order by the hit test; also the drawing order among themselves.
const RoomObject kObjects[] = {
    {"shapeDesignObject", "Shape_Design_1_1-ipad.png", {676, 544}, ObjectScale::Avg, false, 4, nullptr, 0},
    {"showCaseObject", "ShowCase_1_1-ipad.png", {785, 267}, ObjectScale::Min, false, 9, &Index_NavrangSqr, 0},
    {"blueBallObject", "Blue_Boll_1_1-ipad.png", {850, 656}, ObjectScale::Avg, false, 10, nullptr, 0},
    {"blueObjectsObject", "Blue_Objects_1_1-ipad.png", {236, 530}, ObjectScale::Min, false, 11, &Index_Dismis, 0},
    {"digitObject", "Digit_1_1-ipad.png", {570, 295}, ObjectScale::Avg, false, 12, nullptr, 0},
    {"numberObject", "Number_1_1-ipad.png", {405, 425}, ObjectScale::Avg, false, 19, nullptr, 0},
    {"clueObjectsObject", "Clue_Objects_1_1-ipad.png", {380, 600}, ObjectScale::Avg, false, 21, nullptr, 0},
};

const RoomVisual kVisuals[] = {
    {&Index_NavrangSqr, Values({1, 2}), 1, "ShowCase_Open_1_1-ipad.png"},
    {&Index_SkyBall, Values({1, 2, 3}), 2, nullptr},
    {&Index_Dismis, Values({1, 2}), 3, "Blue_Objects_1_4-ipad.png"},
    {&Index_BlueKey, Values({1, 2, 3}), 5, "Number_1_3-ipad.png"},
    {&Index_YellowKey, Values({1}), 6, "Clue_Objects_1_2-ipad.png"},
};

const RoomSettings kSettings = {
    "LeftRoom",
    "BG_Left_Room_1_1-ipad.jpg",
    "BT_Home_1_1-ipad.png",
    {40, 630},
    &SceneManager::OnMainMenu,
    "BT_Next_1_1-ipad.png",
    {995, 720},
    &SceneManager::OnMain_Room,
    true,
    false,
    kObjects,
    kVisuals,
};

} // namespace

std::shared_ptr<LeftRoom> LeftRoom::create() { return CreateScreen<LeftRoom>(); }

LeftRoom::LeftRoom() : Room(kSettings) {}

} // namespace game
