/*
 * Supplies the middle room of the three as tables for Room: tappable objects with their close-up
 * numbers, the looks that follow progress, and the screen settings. Progress variables link the
 * tables, and an object's condition and its look may depend on different ones. Back leads to the
 * left room and next to the right room.
 */
#include "rooms/main_room.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

// Tried in this order by the hit test; also the drawing order among themselves.
const RoomObject kObjects[] = {
    {.member = "ballObject", .image = "Boll_1_1-ipad.png", .point = {157, 630}, .closeup = 1},
    {.member = "greenBallObject", .image = "Green_Boll_1_1-ipad.png", .point = {796, 128}, .closeup = 2},
    {.member = "violetBallObject", .image = "Violet_Boll_1_1-ipad.png", .point = {560, 356}, .closeup = 3},
    {.member = "threeColourObject", .image = "Three_Colour_1_1-ipad.png", .point = {304, 593}, .closeup = 8},
    {.member = "boardBoxObject",
     .image = "Board_Box_1_2-ipad.png",
     .point = {885, 232},
     .closeup = 16,
     .condition = &Index_Dismis,
     .conditionMax = kHeld},
    {.member = "boxObject",
     .image = "Box_2_1-ipad.png",
     .point = {668, 616},
     .closeup = 17,
     .condition = &Index_Hammer,
     .conditionMax = kNotFound},
    {.member = "meterObject",
     .image = "Meter_1_2-ipad.png",
     .point = {430, 218},
     .closeup = 20,
     .condition = &Index_65,
     .conditionMax = 1},
    // The exit door: a tap area that nothing shows.
    {.member = "doorSpotObject", .image = "White2.png", .point = {180, 431}, .invisibleArea = true, .closeup = 22},
};

// boardBoxObject is tied to two variables: its condition in kObjects reads Index_Dismis with a
// maximum of kHeld (1), while its picture here follows Index_Drark_PinkBall from 1 to 3. Changing
// one does not change the other. boxObject uses Index_Hammer for both, with 0 as the condition's
// maximum and 1 and 2 as the values of the new picture. The `.object` text must equal a `.member`
// in kObjects.
const RoomVisual kVisuals[] = {
    {.global = &Index_YellowBall, .values = Values({kHeld, kUsed, kFinished}), .object = "ballObject"},
    {.global = &Index_GreenBall, .values = Values({kHeld, kUsed, kFinished}), .object = "greenBallObject"},
    {.global = &Index_BlueBall, .values = Values({kHeld, kUsed, kFinished}), .object = "violetBallObject"},
    {.global = &Index_Drark_PinkBall,
     .values = Values({kHeld, kUsed, kFinished}),
     .object = "boardBoxObject",
     .picture = "Board_Box_1_1-ipad.png"},
    {.global = &Index_Hammer, .values = Values({kHeld, kUsed}), .object = "boxObject", .picture = "Box_2_2-ipad.png"},
};

// The two targets mirror the neighbours' settings: the left room's next and the right room's back
// both lead here, so a change to the order of rooms touches all three files.
const RoomSettings kSettings = {
    .screenName = "Main_Room",
    .background = "BG_Main_Room_1_1-ipad.jpg",
    .backImage = "BT_Back_2_1-ipad.png",
    .backPoint = {35, 720},
    .backTarget = &SceneManager::OnLeftRoom,
    .nextImage = "BT_Next_1_1-ipad.png",
    .nextPoint = kNextButtonPoint,
    .nextTarget = &SceneManager::OnRight_Room,
    .objects = kObjects,
    .visuals = kVisuals,
};

} // namespace

std::shared_ptr<Main_Room> Main_Room::create() { return CreateScreen<Main_Room>(); }

Main_Room::Main_Room() : Room(kSettings) {}

// Returns the same object the constructor passes to Room, so a reader of the table sees what the
// room was built from.
const RoomSettings& Main_Room::Settings() { return kSettings; }

} // namespace game
