#pragma once

#include "rooms/room.h"

namespace game {

class Right_Room : public Room {
public:
    static std::shared_ptr<Right_Room> create();
    // The room's table: its objects, what they open and the visuals that follow the progress.
    static const RoomSettings& Settings();
    Right_Room();
};

} // namespace game
