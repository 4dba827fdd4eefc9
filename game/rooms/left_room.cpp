/*
 * Describes one room entirely as data and hands it to Room, which the class extends without
 * behaviour of its own. One table lists the objects and the close-up number of each, another the
 * progress values tied to an object's look, and the settings join both with the background and the
 * two navigation buttons. Back leads to the main menu, next to the main room.
 */
#include "rooms/left_room.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

// Tried in this order by the hit test; also the drawing order among themselves.
const RoomObject kObjects[] = {
    {.member = "shapeDesignObject", .image = "Shape_Design_1_1-ipad.png", .point = {676, 544}, .closeup = 4},
    {.member = "showCaseObject",
     .image = "ShowCase_1_1-ipad.png",
     .point = {785, 267},
     .closeup = 9,
     .condition = &Index_NavrangSqr,
     .conditionMax = kNotFound},
    {.member = "blueBallObject", .image = "Blue_Boll_1_1-ipad.png", .point = {850, 656}, .closeup = 10},
    {.member = "blueObjectsObject",
     .image = "Blue_Objects_1_1-ipad.png",
     .point = {236, 530},
     .closeup = 11,
     .condition = &Index_Dismis,
     .conditionMax = kNotFound},
    {.member = "digitObject", .image = "Digit_1_1-ipad.png", .point = {570, 295}, .closeup = 12},
    {.member = "numberObject", .image = "Number_1_1-ipad.png", .point = {405, 425}, .closeup = 19},
    {.member = "clueObjectsObject", .image = "Clue_Objects_1_1-ipad.png", .point = {380, 600}, .closeup = 21},
};

// Rows refer to objects by the text of `.member`, so a renamed object must be renamed here too;
// the compiler does not compare the strings. For showCaseObject and blueObjectsObject the values
// start at kHeld (1), just above the conditionMax of 0 on the same variable. The yellow key's row
// needs only kHeld, because that variable stops at 1.
const RoomVisual kVisuals[] = {
    {.global = &Index_NavrangSqr,
     .values = Values({kHeld, kUsed}),
     .object = "showCaseObject",
     .picture = "ShowCase_Open_1_1-ipad.png"},
    {.global = &Index_SkyBall, .values = Values({kHeld, kUsed, kFinished}), .object = "blueBallObject"},
    {.global = &Index_Dismis,
     .values = Values({kHeld, kUsed}),
     .object = "blueObjectsObject",
     .picture = "Blue_Objects_1_4-ipad.png"},
    {.global = &Index_BlueKey,
     .values = Values({kHeld, kUsed, kFinished}),
     .object = "numberObject",
     .picture = "Number_1_3-ipad.png"},
    {.global = &Index_YellowKey,
     .values = Values({kHeld}),
     .object = "clueObjectsObject",
     .picture = "Clue_Objects_1_2-ipad.png"},
};

const RoomSettings kSettings = {
    .screenName = "LeftRoom",
    .background = "BG_Left_Room_1_1-ipad.jpg",
    .backImage = "BT_Home_1_1-ipad.png",
    .backPoint = {40, 630},
    .backTarget = &SceneManager::OnMainMenu,
    .nextImage = "BT_Next_1_1-ipad.png",
    .nextPoint = kNextButtonPoint,
    .nextTarget = &SceneManager::OnMain_Room,
    .pulsingBackButton = true,
    .objects = kObjects,
    .visuals = kVisuals,
};

} // namespace

std::shared_ptr<LeftRoom> LeftRoom::create() { return CreateScreen<LeftRoom>(); }

// The settings have static storage, so they outlive every room built from them.
LeftRoom::LeftRoom() : Room(kSettings) {}

const RoomSettings& LeftRoom::Settings() { return kSettings; }

} // namespace game
