/*
 * Maps design points to window positions and gives screens their shared key and touch wiring. The
 * constructor takes the window size once, and ComputeScales derives from it the factors that the
 * position methods read. Until ComputeScales has run those factors are 0, so every point maps to
 * the origin.
 */
#include "app/layout.h"

#include "app/sounds.h"

#include <engine/engine.h>

#include <algorithm>

namespace game {

DesignScales DesignScales::For(engine::Size window) {
    DesignScales s;
    s.scaleX = window.width / kDesignWidth;
    s.scaleY = window.height / kDesignHeight;
    s.scaleMin = std::min(s.scaleX, s.scaleY);
    s.scaleAvg = (s.scaleX + s.scaleY) / 2;
    return s;
}

// The lambdas call the virtual handlers through a raw this, so a derived screen's overrides run,
// and the listener must not fire after the layer is gone.
std::shared_ptr<engine::TouchListener> ScreenLayer::ListenToTouches() {
    auto listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::TouchList& t) { onTouchesBegan(t); };
    listener->onMoved = [this](const engine::TouchList& t) { onTouchesMoved(t); };
    listener->onEnded = [this](const engine::TouchList& t) { onTouchesEnded(t); };
    engine::Engine::get().addTouchListener(listener, this);
    return listener;
}

ScreenLayer::ScreenLayer() : windowSize(engine::Engine::get().windowSize()) {}

bool ScreenLayer::init() {
    if (!engine::Layer::init()) return false;
    auto keys = engine::KeyListener::create();
    keys->onKeyPressed = [this](engine::Key key) { return OnKey(key); };
    engine::Engine::get().addKeyListener(keys, this);
    return true;
}

// An override has to fall back to this version for keys it does not use, or M stops switching the
// sound on that screen.
bool ScreenLayer::OnKey(engine::Key key) {
    if (key != engine::Key::M) return false;
    ToggleSound();
    return true;
}

void ScreenLayer::ComputeScales() {
    DesignScales s = DesignScales::For(windowSize);
    scaleX = s.scaleX;
    scaleY = s.scaleY;
    scaleMin = s.scaleMin;
    scaleAvg = s.scaleAvg;
}

engine::Vec2 ScreenLayer::GetPosition(engine::Vec2 p) const { return {p.x * scaleX, p.y * scaleY}; }

engine::Vec2 ScreenLayer::Uniform(engine::Vec2 p, bool centred) const {
    // Half of the spare width or height, so that the uniformly scaled design sits in the middle.
    // On a window taller than 4:3 this lifts it clear of the bar, which grows with the height.
    float dx = centred && scaleX > scaleMin ? (scaleX - scaleMin) * (kDesignWidth / 2) : 0;
    // For a 768 x 1024 window scaleX is 0.75 and scaleY about 1.333, so dy is 0.583 * 384 = 224:
    // the design takes 576 of the height and leaves 224 on either side.
    float dy = centred && scaleY > scaleMin ? (scaleY - scaleMin) * (kDesignHeight / 2) : 0;
    return {p.x * scaleMin + dx, p.y * scaleMin + dy};
}

engine::Vec2 ScreenLayer::GetPositionMin(engine::Vec2 p) const { return Uniform(p, CentresUniformLayout()); }

engine::Vec2 ScreenLayer::GetPositionMin2(engine::Vec2 p) const { return Uniform(p, true); }

} // namespace game
