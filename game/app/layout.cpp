/*
 * Maps design coordinates to the window and keeps a screen fitted when the window changes shape. A
 * screen is built once for windowSize; afterwards Relayout changes the layer's own scale and
 * offset, held in view_, instead of rebuilding the children. Nodes tied to a corner, the fill
 * behind the backdrop and nested screens are then adjusted one by one. Positions handed to
 * children are in layer units, so points worked out in the window pass through view_.ToLayer
 * first.
 */
#include "app/layout.h"

#include "app/sounds.h"

#include <engine/engine.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The copy behind a backdrop that does not reach the window's edges is shaded with the hint card's
// shade, so that the strips read as the room going on into the shade rather than as the picture.
constexpr const char* kFillerShade = "Hint_Shade_1_1-ipad.png";

} // namespace

DesignScales DesignScales::For(engine::Size window) {
    DesignScales s;
    s.scaleX = window.width / kDesignWidth;
    s.scaleY = window.height / kDesignHeight;
    s.scaleMin = std::min(s.scaleX, s.scaleY);
    s.scaleAvg = (s.scaleX + s.scaleY) / 2;
    return s;
}

// The smaller scale is used on both axes, so the whole design fits without being distorted.
WindowMapping WindowMapping::For(engine::Size window) {
    return {.window = window, .scale = DesignScales::For(window).scaleMin};
}

engine::Vec2 WindowMapping::Design(engine::Vec2 p) const {
    // Half of the spare width or height on each side, so that the design sits in the middle.
    const float dx = (window.width - kDesignWidth * scale) / 2;
    const float dy = (window.height - kDesignHeight * scale) / 2;
    return {p.x * scale + dx, p.y * scale + dy};
}

// Each axis keeps its scaled distance from the nearer edge, so spare room opens up in the middle.
// At scale 2, a point 10 short of the design's right edge lands 20 short of the window's.
engine::Vec2 WindowMapping::Corner(engine::Vec2 p) const {
    const float x = p.x <= kDesignWidth / 2 ? p.x * scale : window.width - (kDesignWidth - p.x) * scale;
    const float y = p.y <= kDesignHeight / 2 ? p.y * scale : window.height - (kDesignHeight - p.y) * scale;
    return {x, y};
}

// Centred across the window but measured from its bottom edge, without the vertical margin that
// Design adds.
engine::Vec2 WindowMapping::Bar(engine::Vec2 p) const {
    return {window.width / 2 + (p.x - kDesignWidth / 2) * scale, p.y * scale};
}

// The larger ratio leaves no strip uncovered, though the picture may run over on the other axis.
// An empty size would divide by zero, so it gets the plain scale.
float WindowMapping::Cover(engine::Size size) const {
    if (size.width <= 0 || size.height <= 0) return scale;
    return std::max(window.width / size.width, window.height / size.height);
}

int PictureDensity(engine::Size window, float pixelsPerPoint) {
    constexpr float kSharpEnough = 0.15f;
    const float scale = DesignScales::For(window).scaleMin * std::max(pixelsPerPoint, 1.0f);
    // A slight enlargement is tolerated before the next density is chosen: 1.1 gives ceil(0.95) =
    // 1, while 1.2 gives ceil(1.05) = 2. The result is at least 1.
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

// Starts view_ afresh for the window the screen is built for, dropping the scale and offset of an
// earlier Relayout.
void ScreenLayer::ComputeScales() {
    view_ = {.window = windowSize};
    DesignScales s = DesignScales::For(windowSize);
    scaleX = s.scaleX;
    scaleY = s.scaleY;
    scaleMin = s.scaleMin;
    scaleAvg = s.scaleAvg;
}

engine::Vec2 ScreenLayer::GetPosition(engine::Vec2 p) const { return Mapping().Design(p); }

engine::Vec2 ScreenLayer::AtCornerIn(const View& view, engine::Vec2 p) const {
    return view.ToLayer(WindowMapping::For(view.window).Corner(p));
}

engine::Vec2 ScreenLayer::OnBarIn(const View& view, engine::Vec2 p) const {
    return view.ToLayer(WindowMapping::For(view.window).Bar(p));
}

engine::Vec2 ScreenLayer::AtCorner(engine::Vec2 p) const { return AtCornerIn(view_, p); }

engine::Vec2 ScreenLayer::OnBar(engine::Vec2 p) const { return OnBarIn(view_, p); }

// The window's corners in layer units; after a Relayout the low corner need not be at zero.
engine::Rect ScreenLayer::ShownArea() const {
    const engine::Vec2 low = view_.ToLayer({0, 0}), high = view_.ToLayer({view_.window.width, view_.window.height});
    return {low, {high.x - low.x, high.y - low.y}};
}

// The design point is remembered with the node so that Relayout can work out its corner again.
void ScreenLayer::PlaceAtCorner(const std::shared_ptr<engine::Node>& node, engine::Vec2 p) {
    node->setPosition(AtCorner(p));
    corners_.emplace_back(node, p);
}

// The count is the engine's, so an action outside this layer also delays a new layout.
bool ScreenLayer::AtRest() const { return engine::Engine::get().endingActionCount() == 0; }

void ScreenLayer::Relayout(engine::Size window) {
    const View before = view_;
    const WindowMapping now = WindowMapping::For(window), built = Mapping();
    view_.window = window;
    view_.k = now.scale / built.scale;
    // Chosen so that k * built.Design(p) + t equals now.Design(p) for every design point p:
    // children placed for the old window land where the new one wants them.
    view_.t = now.Design({0, 0}) - built.Design({0, 0}) * view_.k;
    // The layer's transform in its parent's space, so that in the window it is k p + t.
    const engine::AffineTransform above = parent() ? parent()->toWorldTransform() : engine::AffineTransform{};
    // The parent's transform is divided out, or a screen nested in another would be scaled and
    // shifted twice.
    setScale(view_.k / above.a);
    setPosition({(view_.t.x - above.tx) / above.a, (view_.t.y - above.ty) / above.d});

    // Moved by the difference between the two corners rather than set to the new one, so an offset
    // the node has gained since it was placed survives. Nodes that are gone are skipped.
    for (const auto& [kept, p] : corners_)
        if (auto node = kept.lock()) node->setPosition(node->position() + AtCornerIn(view_, p) - AtCornerIn(before, p));
    if (auto backdrop = backdrop_.lock()) FillBehind(*backdrop);
    OnRelayout(OnBarIn(view_, {0, 0}) - OnBarIn(before, {0, 0}));
    // Nested screens come last because they read this layer's new transform through their parent.
    for (const auto& child : children())
        if (auto* screen = engine::kindCast<ScreenLayer>(child.get())) screen->Relayout(window);
}

// Covers the strips a backdrop leaves at the window's edges with a larger, shaded copy of it. A
// 1000 by 800 picture in a 1500 by 800 window needs a cover of 1.5, so at scale 1 the copy is
// shown. The copy and its shade are made on first need, then hidden or shown again as the window
// changes.
void ScreenLayer::FillBehind(engine::Sprite& backdrop) {
    const WindowMapping now = WindowMapping::For(view_.window);
    const float cover = now.Cover(backdrop.contentSize());
    auto filler = filler_.lock();
    auto shade = fillerShade_.lock();
    if (cover <= now.scale) {
        if (filler) filler->setVisible(false);
        if (shade) shade->setVisible(false);
        return;
    }
    if (!filler) {
        // Opaque, so that nothing under the screen shows through, and shaded over.
        filler = engine::Sprite::create(backdrop.pictureFile());
        addChild(filler, backdrop.zOrder() - 1);
        filler_ = filler;
        shade = engine::Sprite::create(kFillerShade);
        addChild(shade, backdrop.zOrder() - 1);
        fillerShade_ = shade;
    }
    for (const auto& sprite : {filler, shade}) {
        sprite->setVisible(true);
        sprite->setPosition(backdrop.position());
        // The layer multiplies by k again: a cover of 1.5 with k = 0.5 needs a local scale of 3.
        sprite->setScale(now.Cover(sprite->contentSize()) / view_.k);
    }
}

// Cancels the parent's scale and offset so that the overlay's own coordinates are window points.
// It reads the parent's transform as it is now, so it must be called again when that changes.
void ShowInWindowSpace(engine::Node& overlay) {
    const engine::AffineTransform above =
        overlay.parent() ? overlay.parent()->toWorldTransform() : engine::AffineTransform{};
    overlay.setScale(1 / above.a);
    overlay.setPosition({-above.tx / above.a, -above.ty / above.d});
}

// Keeps the node's offset from an anchor while the anchor moves and the scale changes. With from
// (100, 100), to (200, 50) and ratio 2, a node at (110, 120) goes to (220, 90).
void Refit(engine::Node& node, engine::Vec2 from, engine::Vec2 to, float ratio) {
    node.setPosition(to + (node.position() - from) * ratio);
    node.setScale(node.scaleX() * ratio, node.scaleY() * ratio);
}

std::shared_ptr<engine::Sprite> ScreenLayer::AddBackdrop(const char* picture, int zOrder) {
    const WindowMapping m = Mapping();
    const engine::Vec2 centre = m.Design({kDesignWidth / 2, kDesignHeight / 2});
    auto backdrop = engine::Sprite::create(picture);
    backdrop->setPosition(centre);
    backdrop->setScale(m.scale);
    addChild(backdrop, zOrder);
    backdrop_ = backdrop;
    // The fill copies the backdrop's position and z-order, so both must be set by now.
    FillBehind(*backdrop);
    return backdrop;
}

} // namespace game
