/*
 * Differs from Room only in the settings its constructor passes.
 */
#pragma once

#include "rooms/room.h"

namespace game {

class Right_Room : public Room {
public:
    static std::shared_ptr<Right_Room> create();
    Right_Room();
};

} // namespace game
