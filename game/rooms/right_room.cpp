#include "rooms/right_room.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

// Tried in this order by the hit test; also the drawing order among themselves.
const RoomObject kObjects[] = {
    {"clue33Object", "Clue_3_3_1-ipad.png", {72, 180}, ObjectScale::Min, false, 5, &Index_whiteRedBall, 0},
    {"clue3Object", "Clue_3_1-ipad.png", {641, 274}, ObjectScale::Avg, false, 6, nullptr, 0},
    {"circleObject", "Circle_3_5_1-ipad.png", {945, 620}, ObjectScale::Min, false, 7, &Index_PinkBall, 0},
    {"rClue34Object", "R_Clue_3_4_1-ipad.png", {245, 184}, ObjectScale::Avg, false, 13, &Index_NiloBall, 0},
    {"clue32Object", "Clue_3_2_1-ipad.png", {644, 496}, ObjectScale::Avg, false, 14, &Index_Pattern, 0},
    {"pictureObject", "Picture_1_1-ipad.png", {929, 348}, ObjectScale::Avg, false, 15, &Index_RedBall, 0},
    {"mirrorObject", "Miorr_1_1-ipad.png", {300, 480}, ObjectScale::Avg, false, 18, nullptr, 0},
};

const RoomVisual kVisuals[] = {
    {&Index_whiteRedBall, Values({1, 2}), 0, "Clue_3_3_2-ipad.png"},
    {&Index_PinkBall, Values({1, 2, 3}), 2, "Circle_3_5_3-ipad.png"},
    {&Index_ShatkonRedYellow, Values({1, 2}), 1, nullptr},
    {&Index_NiloBall, Values({1, 2, 3}), 3, "R_Clue_3_4_3-ipad.png"},
    {&Index_Pattern, Values({1, 2, 3}), 4, "Clue_3_2_4-ipad.png"},
    {&Index_RedBall, Values({1, 2, 3}), 5, "Picture_1_3-ipad.png"},
    {&Index_Hammer, Values({2}), 6, "Miorr_1_2-ipad.png"},
};

const RoomSettings kSettings = {
    "Right_Room",
    "BG_Room_Right_1_1-ipad.jpg",
    "BT_Back_2_1-ipad.png",
    {35, 720},
    &SceneManager::OnMain_Room,
    nullptr,
    {0, 0},
    nullptr,
    false,
    true,
    kObjects,
    kVisuals,
};

} // namespace

std::shared_ptr<Right_Room> Right_Room::create() { return CreateScreen<Right_Room>(); }

Right_Room::Right_Room() : Room(kSettings) {}

} // namespace game
