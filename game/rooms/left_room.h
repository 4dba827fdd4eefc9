/*
 * Differs from Room only in the settings its constructor passes.
 */
#pragma once

#include "rooms/room.h"

namespace game {

class LeftRoom : public Room {
public:
    static std::shared_ptr<LeftRoom> create();
    LeftRoom();
};

} // namespace game
