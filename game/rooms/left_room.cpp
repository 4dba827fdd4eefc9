#include "rooms/left_room.h"

#include "app/scene_manager.h"
#include "app/screen_factory.h"

namespace game {
namespace {

const RoomSettings kSettings = {
    "LeftRoom", "BG_Left_Room_1_1-ipad.jpg", "BT_Home_1_1-ipad.png", {40, 630}, &SceneManager::OnMainMenu, "BT_Next_1_1-ipad.png", {995, 720}, &SceneManager::OnMain_Room, true, false,
};

} // namespace

std::shared_ptr<LeftRoom> LeftRoom::create() { return CreateScreen<LeftRoom>(); }

LeftRoom::LeftRoom() : Room(kSettings) {}

} // namespace game
