// The design space and the base of every screen layer.
//
// Every screen is drawn for 1024 x 768 points and scales itself to the window it finds when it is
// set up. GetPosition stretches the design to the window per axis; GetPositionMin scales it
// uniformly by the smaller scale and, for the screens that ask for it, centres it in the window
// (horizontally on a window wider than 4:3, vertically on a taller one). A window that changes
// size later is picked up by the next screen; the engine shows the running one whole, scaled to
// fit, until then.
#pragma once

#include <engine/geometry.h>
#include <engine/keys.h>
#include <engine/node.h>
#include <engine/touch.h>

#include <memory>

#include <string_view>

namespace game {

inline constexpr float kDesignWidth = 1024;
inline constexpr float kDesignHeight = 768;

struct DesignScales {
    float scaleX = 0, scaleY = 0, scaleMin = 0, scaleAvg = 0;

    static DesignScales For(engine::Size window);
};

// The hint button of every room and close-up: a design point mapped per axis, and its scale.
// Top left, clear of every room object, close-up target, bar part and button on every window
// shape the game supports (the hint tests check it).
inline constexpr engine::Vec2 kHintButtonPoint{105, 734};
inline constexpr float kHintButtonScale = 0.85f; // times scaleMin

class ScreenLayer : public engine::Layer {
public:
    ScreenLayer();

    // Also starts listening to keys (OnKey).
    bool init() override;

    // The class name the scripted run reports ("MainMenu", "LeftRoom", ...).
    virtual std::string_view ScreenName() const = 0;
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<ScreenLayer>() || engine::Layer::isKind(kind);
    }

    engine::Vec2 GetPosition(engine::Vec2 p) const;
    // Uniform mapping; centred when CentresUniformLayout() says so.
    engine::Vec2 GetPositionMin(engine::Vec2 p) const;
    // Uniform mapping, always centred.
    engine::Vec2 GetPositionMin2(engine::Vec2 p) const;

    // The screen's touch handlers, called by the listener that ListenToTouches() makes.
    virtual void onTouchesBegan(const engine::TouchList&) {}
    virtual void onTouchesMoved(const engine::TouchList&) {}
    virtual void onTouchesEnded(const engine::TouchList&) {}
    // A key pressed while this screen is the topmost that listens; true when it was used. On
    // every screen M switches the sound.
    virtual bool OnKey(engine::Key key);

    engine::Size windowSize;
    float scaleX = 0, scaleY = 0, scaleMin = 0, scaleAvg = 0;

protected:
    // Makes the screen's all-at-once touch listener, bound to the three handlers (no cancelled
    // handler) and registered at this layer's place in the scene graph.
    std::shared_ptr<engine::TouchListener> ListenToTouches();
    // Called once near the start of set-up.
    void ComputeScales();
    virtual bool CentresUniformLayout() const { return false; }

private:
    engine::Vec2 Uniform(engine::Vec2 p, bool centred) const;
};

} // namespace game
