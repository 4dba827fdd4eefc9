/*
 * Differs from Room only in the settings its constructor passes.
 */
#pragma once

#include "rooms/room.h"

namespace game {

class Main_Room : public Room {
public:
    static std::shared_ptr<Main_Room> create();
    Main_Room();
};

} // namespace game
