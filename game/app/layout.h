// The design space and the base of every screen layer.
//
// Every screen is drawn for 1024 x 768 points and scales itself to the window it finds when it is
// set up. No picture is ever stretched: the design is scaled uniformly by the smaller of the two
// scales and centred in the window, so a window of another shape shows more of the room around
// it (the backgrounds are drawn wider and taller than the design for that). Only the controls
// that belong to the window rather than to the room keep to its edges: the corner buttons
// (AtCorner) and the inventory bar along the bottom (OnBar), at the same uniform scale.
//
// A window that changes shape under a running screen (a phone turned, a window resized, a split
// view) gets the screen laid out again in place, as a fresh one would be, keeping everything it
// holds (Relayout). The content keeps the positions it was built with, in the layer's own space:
// the layer itself is moved and scaled so that its design lands where the new window's mapping
// puts it, and the controls kept to the window's edges and the backdrop's filler are moved in it.
// Until that can be done (while something moves or a finger is down) the engine shows the screen
// whole, fitted into the window.
#pragma once

#include <engine/geometry.h>
#include <engine/keys.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/touch.h>

#include <memory>
#include <utility>
#include <vector>

#include <string_view>

namespace game {

inline constexpr float kDesignWidth = 1024;
inline constexpr float kDesignHeight = 768;

struct DesignScales {
    float scaleX = 0, scaleY = 0, scaleMin = 0, scaleAvg = 0;

    static DesignScales For(engine::Size window);
};

// The density of the pictures a window shows sharp: the design's scale to the window in device
// pixels, rounded up past a small enlargement (at most 1.15 times, which looks no softer), so a
// 1024 by 768 window takes the pack's first density and a 2048 by 1536 one its second.
int PictureDensity(engine::Size window, float pixelsPerPoint);

// Where design points land in a window of a given size; every screen places its pictures, and the
// scripted walkthrough its taps, through these.
struct WindowMapping {
    engine::Size window;
    float scale = 0; // the uniform scale: the smaller of width / 1024 and height / 768

    static WindowMapping For(engine::Size window);
    // The room, the close-up, the title: scaled uniformly, the design centred in the window.
    engine::Vec2 Design(engine::Vec2 p) const;
    // A control kept at its distance from the nearest corner of the window (scaled uniformly):
    // the design's left or right half goes with the left or right edge, its lower or upper half
    // with the bottom or the top.
    engine::Vec2 Corner(engine::Vec2 p) const;
    // The inventory bar: along the bottom edge, centred across the window.
    engine::Vec2 Bar(engine::Vec2 p) const;
    // The uniform scale at which a picture of `size` points covers the whole window.
    float Cover(engine::Size size) const;
};

// The hint button of every room and close-up: a design point kept to its corner, and its scale.
// Top left, clear of every room object, close-up target, bar part and button on every window
// shape the game supports (the hint tests check it).
inline constexpr engine::Vec2 kHintButtonPoint{105, 734};
inline constexpr float kHintButtonScale = 0.85f; // times scaleMin
// The options' gear in every room, mapped and scaled as the hint button is: at the left edge
// under the home and back buttons, clear of every target, the hint button and the stop button at
// every window shape (the hint tests check it). It hides while a close-up is open.
inline constexpr engine::Vec2 kOptionsButtonPoint{45, 545};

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

    // The design point in the window: scaled uniformly and centred (WindowMapping::Design). The
    // three names are one mapping; the close-ups' tables still say which they were written for.
    engine::Vec2 GetPosition(engine::Vec2 p) const;
    engine::Vec2 GetPositionMin(engine::Vec2 p) const { return GetPosition(p); }
    engine::Vec2 GetPositionMin2(engine::Vec2 p) const { return GetPosition(p); }
    // A corner button's place (WindowMapping::Corner) and a place on the bar (WindowMapping::Bar)
    // in the window the screen shows now, in the layer's space.
    engine::Vec2 AtCorner(engine::Vec2 p) const;
    engine::Vec2 OnBar(engine::Vec2 p) const;
    // The mapping the screen was built with: its content's positions are in its terms.
    WindowMapping Mapping() const { return WindowMapping::For(windowSize); }
    // The window, in the layer's space: where its edges are now.
    engine::Rect ShownArea() const;

    // Lays the screen out again for `window`, and every screen open over it. windowSize and the
    // scales keep the values the screen was built with: they describe the layer's own space.
    void Relayout(engine::Size window);
    // Whether it can be laid out again now: nothing on it is on its way to a place worked out for
    // the window it shows (by default, no action of an end runs anywhere).
    virtual bool AtRest() const;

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
    // A picture that fills the screen behind everything: centred on the design's centre at the
    // uniform scale, so that it lines up with what stands on it. Drawn wider and taller than the
    // design, it covers every window shape the game is made for; where a window is of a shape
    // beyond those, a dimmed copy scaled to cover the window fills the strips behind it. Returns
    // the picture; the copy, when one is needed, is added just before it.
    std::shared_ptr<engine::Sprite> AddBackdrop(const char* picture, int zOrder = 0);
    // Places a corner control at AtCorner(p) and keeps it there when the screen is laid out again.
    void PlaceAtCorner(const std::shared_ptr<engine::Node>& node, engine::Vec2 p);
    // What else the screen moves when it is laid out again, after its own transform, its corner
    // controls and its backdrop; `barShift` is how far the bar moved, in the layer's space.
    virtual void OnRelayout(engine::Vec2 /*barShift*/) {}
    // The window the screen shows now (windowSize until it is laid out again).
    engine::Size shownWindow() const { return view_.window; }

private:
    // The layer's space to the window's: k p + t.
    struct View {
        engine::Size window;
        float k = 1;
        engine::Vec2 t{};
        engine::Vec2 ToLayer(engine::Vec2 w) const { return (w - t) * (1 / k); }
    };
    engine::Vec2 OnBarIn(const View& view, engine::Vec2 p) const;
    engine::Vec2 AtCornerIn(const View& view, engine::Vec2 p) const;
    void FillBehind(engine::Sprite& backdrop);

    View view_;
    std::vector<std::pair<std::weak_ptr<engine::Node>, engine::Vec2>> corners_;
    std::weak_ptr<engine::Sprite> backdrop_, filler_, fillerShade_;
};

// The overlays laid out in window points over a screen (the hint card, the credits): their layer
// keeps the window's space whatever its screen's transform...
void ShowInWindowSpace(engine::Node& overlay);
// ...and what stood about the point `from` stands about `to`, `ratio` times as far and as large.
void Refit(engine::Node& node, engine::Vec2 from, engine::Vec2 to, float ratio);

} // namespace game
