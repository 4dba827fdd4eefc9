#include "rooms/main_room.h"

#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

const RoomSettings kSettings = {
    "Main_Room", "BG_Main_Room_1_1-ipad.jpg", "BT_Back_2_1-ipad.png", {35, 720}, &SceneManager::OnLeftRoom, "BT_Next_1_1-ipad.png", {995, 720}, &SceneManager::OnRight_Room, false, false,
};

} // namespace

std::shared_ptr<Main_Room> Main_Room::create() { return CreateScreen<Main_Room>(); }

Main_Room::Main_Room() : Room(kSettings) {}

} // namespace game
