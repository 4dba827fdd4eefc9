#include "rooms/right_room.h"

#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

const RoomSettings kSettings = {
    "Right_Room", "BG_Room_Right_1_1-ipad.jpg", "BT_Back_2_1-ipad.png", {35, 720}, &SceneManager::OnMain_Room, nullptr, {0, 0}, nullptr, false, true,
};

} // namespace

std::shared_ptr<Right_Room> Right_Room::create() { return CreateScreen<Right_Room>(); }

Right_Room::Right_Room() : Room(kSettings) {}

} // namespace game
