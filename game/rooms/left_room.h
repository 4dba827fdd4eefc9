#pragma once

#include "rooms/room.h"

namespace game {

class LeftRoom : public Room {
public:
    static std::shared_ptr<LeftRoom> create();
    // The room's table: its objects, what they open and the visuals that follow the progress.
    static const RoomSettings& Settings();
    LeftRoom();
};

} // namespace game
