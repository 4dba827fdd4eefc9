#include "app/layout.h"

#include "app/sounds.h"

#include <engine/engine.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The copy behind a backdrop that does not reach the window's edges: dimmed, so that the strips
// read as the room going on into the shade rather than as part of the picture.
constexpr int kFillerOpacity = 150;

} // namespace

DesignScales DesignScales::For(engine::Size window) {
    DesignScales s;
    s.scaleX = window.width / kDesignWidth;
    s.scaleY = window.height / kDesignHeight;
    s.scaleMin = std::min(s.scaleX, s.scaleY);
    s.scaleAvg = (s.scaleX + s.scaleY) / 2;
    return s;
}

WindowMapping WindowMapping::For(engine::Size window) {
    return {.window = window, .scale = DesignScales::For(window).scaleMin};
}

engine::Vec2 WindowMapping::Design(engine::Vec2 p) const {
    // Half of the spare width or height on each side, so that the design sits in the middle.
    const float dx = (window.width - kDesignWidth * scale) / 2;
    const float dy = (window.height - kDesignHeight * scale) / 2;
    return {p.x * scale + dx, p.y * scale + dy};
}

engine::Vec2 WindowMapping::Corner(engine::Vec2 p) const {
    const float x = p.x <= kDesignWidth / 2 ? p.x * scale : window.width - (kDesignWidth - p.x) * scale;
    const float y = p.y <= kDesignHeight / 2 ? p.y * scale : window.height - (kDesignHeight - p.y) * scale;
    return {x, y};
}

engine::Vec2 WindowMapping::Bar(engine::Vec2 p) const {
    return {window.width / 2 + (p.x - kDesignWidth / 2) * scale, p.y * scale};
}

float WindowMapping::Cover(engine::Size size) const {
    if (size.width <= 0 || size.height <= 0) return scale;
    return std::max(window.width / size.width, window.height / size.height);
}

int PictureDensity(engine::Size window, float pixelsPerPoint) {
    constexpr float kSharpEnough = 0.15f;
    const float scale = DesignScales::For(window).scaleMin * std::max(pixelsPerPoint, 1.0f);
    return std::max(1, static_cast<int>(std::ceil(scale - kSharpEnough)));
}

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

engine::Vec2 ScreenLayer::GetPosition(engine::Vec2 p) const { return Mapping().Design(p); }

engine::Vec2 ScreenLayer::AtCorner(engine::Vec2 p) const { return Mapping().Corner(p); }

engine::Vec2 ScreenLayer::OnBar(engine::Vec2 p) const { return Mapping().Bar(p); }

std::shared_ptr<engine::Sprite> ScreenLayer::AddBackdrop(const char* picture, int zOrder) {
    const WindowMapping m = Mapping();
    const engine::Vec2 centre = m.Design({kDesignWidth / 2, kDesignHeight / 2});
    auto backdrop = engine::Sprite::create(picture);
    backdrop->setPosition(centre);
    backdrop->setScale(m.scale);
    const float cover = m.Cover(backdrop->contentSize());
    if (cover > m.scale) {
        auto filler = engine::Sprite::create(picture);
        filler->setPosition(centre);
        filler->setScale(cover);
        filler->setOpacity(kFillerOpacity);
        addChild(filler, zOrder);
    }
    addChild(backdrop, zOrder);
    return backdrop;
}

} // namespace game
