#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "app/screen_factory.h"

#include <engine/engine.h>

namespace game {

std::shared_ptr<RingAlert> RingAlert::create() { return CreateScreen<RingAlert>(); }

bool RingAlert::init() {
    if (!ScreenLayer::init()) return false;
    touchListener = engine::TouchListener::create();
    touchListener->onBegan = [this](const engine::TouchList&) {
        IS_ALERTOPEN = 0;
        ObjectMove = 0;
        removeFromParent(true);
    };
    engine::Engine::get().addTouchListener(touchListener, this);
    ComputeScales();
    return true;
}

void RingAlert::TouchEnable(bool enabled) { touchListener->setEnabled(enabled); }

} // namespace game
