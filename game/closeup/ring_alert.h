// The close-up layer a room lays over itself when an object is tapped. (Being built: for now it
// shows nothing and closes at the first touch.)
#pragma once

#include "rooms/inventory_bar.h"

#include <engine/touch.h>

#include <memory>

namespace game {

class RingAlert : public BarLayer {
public:
    static std::shared_ptr<RingAlert> create();

    bool init() override;
    std::string_view ScreenName() const override { return "RingAlert"; }
    void TouchEnable(bool enabled) override;

    std::shared_ptr<engine::TouchListener> touchListener;
};

} // namespace game
