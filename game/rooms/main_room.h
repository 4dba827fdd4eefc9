#pragma once

#include "rooms/room.h"

namespace game {

class Main_Room : public Room {
public:
    static std::shared_ptr<Main_Room> create();
    // The room's table: its objects, what they open and the visuals that follow the progress.
    static const RoomSettings& Settings();
    Main_Room();
};

} // namespace game
