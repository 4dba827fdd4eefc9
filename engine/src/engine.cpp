#include "engine/engine.h"

#include "action_manager.h"
#include "draw_list.h"
#include "key_dispatcher.h"
#include "touch_dispatcher.h"

#include "engine/backend/audio_backend.h"
#include "engine/backend/render_backend.h"
#include "engine/backend/window_backend.h"

#include <algorithm>
#include <chrono>

namespace engine {

Engine& Engine::get() {
    // Never destroyed: nodes that outlive main() may still unregister themselves.
    static Engine* engine = new Engine;
    return *engine;
}

Engine::Engine()
    : frame_(std::make_unique<DrawList>()), shown_(std::make_unique<DrawList>()),
      lastHeld_(std::make_unique<DrawList>()), actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()), keys_(std::make_unique<KeyDispatcher>()) {}

Engine::~Engine() = default;

void Engine::installBackends(const Backends& backends) {
    // A renderer new to the engine has shown nothing yet: its first frame goes before any other
    // picture is decoded.
    windowBlank_ = backends.renderer && (backends.renderer != backends_.renderer || windowBlank_);
    textures_.holdDecodeAhead(windowBlank_);
    backends_ = backends;
    // Only where something draws are pictures worth decoding before they are needed.
    textures_.setDecodeAhead(backends.renderer != nullptr);
    redraw_ = true;
    ++hostCalls_;
    audio_.setBackend(backends.audio);
    store_.setStorage(backends.storage);
    files_.setStorage(backends.storage);
}

void Engine::setAssetDirectory(const std::string& dir) {
    assetDir_ = dir;
    textures_.setAssetDirectory(dir);
    audio_.setAssetDirectory(dir);
}

bool Engine::launch(Application& app) {
    app_ = &app;
    animating_ = true;
    ++hostCalls_;
    app.initContextAttributes();
    return app.onLaunch();
}

void Engine::enterBackground() {
    ++hostCalls_;
    if (app_) app_->onBackground();
}

void Engine::enterForeground() {
    ++hostCalls_;
    if (app_) app_->onForeground();
}

void Engine::setSkipsStillFrames(bool on) {
    skipsStill_ = on;
    settled_ = false;
}

std::uint64_t Engine::activityCount() const { return inputEvents_ + scheduler_.runCount() + actionSteps_ + hostCalls_; }

std::uint64_t Engine::changeCount() const { return activityCount() + scheduler_.watchRunCount(); }

std::uint64_t Engine::quietFrames(std::uint64_t limit) const {
    if (!skipsStill_ || !settled_ || redraw_ || !animating_ || settledAt_ != changeCount() ||
        windowSize() != settledWindow_)
        return 0;
    // A key's press is let go at the next frame.
    if (actions_->advancingCount() > 0 || (packComplete_ && !packWaiters_.empty()) || focusTouchUp_) return 0;
    return scheduler_.quietFrames(animationInterval_, limit);
}

Size Engine::windowSize() const { return backends_.window ? backends_.window->sizeInPoints() : Size{1024, 768}; }

float Engine::pixelsPerPoint() const { return backends_.window ? backends_.window->pixelsPerPoint() : 1; }

Size Engine::sceneSize() const {
    if (!scene_) return windowSize();
    Size size = scene_->contentSize();
    return size.width > 0 && size.height > 0 ? size : windowSize();
}

AffineTransform Engine::sceneToWindow() const {
    Size scene = sceneSize();
    Size window = windowSize();
    if (scene == window || window.width <= 0 || window.height <= 0) return {};
    float s = std::min(window.width / scene.width, window.height / scene.height);
    return {s, 0, 0, s, (window.width - s * scene.width) / 2, (window.height - s * scene.height) / 2};
}

void Engine::runWithScene(std::shared_ptr<Scene> scene) {
    ++hostCalls_;
    if (scene_) {
        replaceScene(std::move(scene));
        return;
    }
    scene_ = std::move(scene);
    if (scene_) scene_->setRunning(true);
}

void Engine::replaceScene(std::shared_ptr<Scene> scene) {
    ++hostCalls_;
    if (scene_) {
        scene_->setRunning(false);
        scene_->cleanup();
        releaseQueue_.push_back(std::move(scene_));
    }
    touches_->reset();
    scene_ = std::move(scene);
    if (scene_) scene_->setRunning(true);
}

void Engine::addTouchListener(std::shared_ptr<TouchListener> listener, Node* node) {
    touches_->addListener(std::move(listener), node);
}

void Engine::addKeyListener(std::shared_ptr<KeyListener> listener, Node* node) {
    keys_->addListener(std::move(listener), node);
}

void Engine::releaseAtFrameEnd(std::shared_ptr<Node> node) { releaseQueue_.push_back(std::move(node)); }

bool Engine::touchInProgress() const { return touches_->touching(); }

std::size_t Engine::endingActionCount() const { return actions_->endingCount(); }

std::size_t Engine::endingActionCount(const Node& node) const { return actions_->endingCount(&node); }

void Engine::setPackComplete(bool complete) {
    packComplete_ = complete;
    audio_.setFilesStillComing(!complete);
}

void Engine::whenPackComplete(std::function<void()> then) {
    if (!then) return;
    if (packComplete_)
        then();
    else
        packWaiters_.push_back(std::move(then));
}

bool Engine::screenFilesIn(const std::string& screen) const {
    return packComplete_ || (screenCheck_ && screenCheck_(screen));
}

void Engine::whenScreenFilesIn(std::string screen, std::function<void()> then, bool holdInput) {
    if (!then) return;
    if (screenFilesIn(screen))
        then();
    else
        screenWaiters_.push_back({std::move(screen), std::move(then), holdInput});
}

const std::string& Engine::awaitedScreen() const {
    static const std::string none;
    return screenWaiters_.empty() ? none : screenWaiters_.front().screen;
}

void Engine::stepFrame() {
    pendingEvents_.clear();
    pendingKeys_.clear();
    if (backends_.window) {
        backends_.window->takeTouchEvents(pendingEvents_);
        backends_.window->takeKeyEvents(pendingKeys_);
    }
    if (!animating_) return; // input that arrives while stopped is dropped, like the frames

    ++frames_;
    const double dt = animationInterval_;
    time_ += dt;

    if (packComplete_ && !packWaiters_.empty()) {
        // A waiter may switch the scene or ask to wait again.
        auto waiters = std::move(packWaiters_);
        packWaiters_.clear();
        ++hostCalls_;
        for (auto& then : waiters)
            then();
    }
    if (!screenWaiters_.empty()) {
        // In the order asked for; a waiter may ask to wait again.
        auto waiters = std::move(screenWaiters_);
        screenWaiters_.clear();
        for (ScreenWaiter& w : waiters) {
            if (screenFilesIn(w.screen))
                w.then();
            else
                screenWaiters_.push_back(std::move(w));
        }
    }
    if (std::any_of(screenWaiters_.begin(), screenWaiters_.end(), [](const ScreenWaiter& w) { return w.holdInput; })) {
        // The player waits for a screen: new fingers and keys do nothing (a finger already down
        // lifts as usual).
        for (const TouchEvent& e : pendingEvents_)
            if (e.phase == TouchPhase::Began)
                for (const TouchEvent::Point& p : e.points)
                    offScreenTouches_.push_back(p.id);
        pendingKeys_.clear();
    }

    // Touches arrive in the window's view coordinates; the scene hears them in its own (asked for
    // each event: a button may switch the scene in between).
    const float windowHeight = windowSize().height;
    const float minimumTouch = backends_.window ? backends_.window->minimumTouchSize() : 0;
    for (TouchEvent& e : pendingEvents_) {
        const AffineTransform toScene = sceneToWindow().inverted();
        const float sceneHeight = sceneSize().height;
        touches_->setMinimumTouchSize(minimumTouch * toScene.a);
        const Size scene = sceneSize();
        for (TouchEvent::Point& p : e.points) {
            Vec2 scenePoint = toScene.apply({p.locationInView.x, windowHeight - p.locationInView.y});
            p.locationInView = {scenePoint.x, sceneHeight - scenePoint.y};
            // A finger put down on the strips beside a fitted screen touches nothing of it, to
            // the end of that touch.
            const bool outside =
                scenePoint.x < 0 || scenePoint.y < 0 || scenePoint.x > scene.width || scenePoint.y > scene.height;
            if (e.phase == TouchPhase::Began && outside) offScreenTouches_.push_back(p.id);
        }
        if (!offScreenTouches_.empty()) {
            const bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
            std::erase_if(e.points, [this, ends](const TouchEvent::Point& p) {
                if (ends) return std::erase(offScreenTouches_, p.id) > 0;
                return std::find(offScreenTouches_.begin(), offScreenTouches_.end(), p.id) != offScreenTouches_.end();
            });
        }
        if (!e.points.empty()) touches_->dispatch(e, scene_.get(), sceneHeight);
    }
    if (!pendingEvents_.empty()) focus_.hideRing();
    if (focusTouchUp_) {
        touchScene(TouchPhase::Ended, *focusTouchUp_);
        focusTouchUp_.reset();
        ++inputEvents_; // what the release fires changes the scene like a finger's
    }
    for (Key key : pendingKeys_) {
        if (!IsFocusKey(key)) {
            keys_->dispatch(key, scene_.get());
        } else if (const std::optional<Vec2> press = focus_.press(key, scene_.get())) {
            if (focusTouchUp_) touchScene(TouchPhase::Ended, *focusTouchUp_);
            touchScene(TouchPhase::Began, *press);
            focusTouchUp_ = press;
        }
    }
    inputEvents_ += pendingEvents_.size() + pendingKeys_.size();
    scheduler_.update(dt, frames_);
    actionSteps_ += actions_->update(dt, frames_);
    drawIfChanged();
    if (app_) app_->onFrameEnd();
    store_.flushIfChanged();
    const bool released = !releaseQueue_.empty();
    releaseQueue_.clear();
    // A closed close-up, or a sprite shown another picture, leaves pictures that nothing shows:
    // keep only the recent ones.
    if (textures_.takeLetGo() || released) textures_.trimUnused();
}

namespace {

void drawNode(Node& node, const AffineTransform& parentToWindow, Renderer& renderer) {
    if (!node.isVisible()) return;
    AffineTransform toWindow = parentToWindow.then(node.toParentTransform());
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        drawNode(*children[i], toWindow, renderer);
    node.draw(renderer, toWindow);
    for (; i < children.size(); ++i)
        drawNode(*children[i], toWindow, renderer);
}

} // namespace

void Engine::recordFrame() {
    ++sceneWalks_;
    frame_->beginFrame(windowSize(), true);
    if (!scene_) return;
    const AffineTransform toWindow = sceneToWindow();
    drawNode(*scene_, toWindow, *frame_);
    coverStrips(toWindow);
    drawFocusRing(toWindow);
}

void Engine::touchScene(TouchPhase phase, Vec2 scenePoint) {
    if (!scene_) return;
    // The key's touch has a number of its own, clear of every finger's and the mouse's.
    constexpr int kFocusTouch = 1000;
    const float sceneHeight = sceneSize().height;
    TouchEvent e{phase, {{kFocusTouch, {scenePoint.x, sceneHeight - scenePoint.y}}}};
    touches_->dispatch(e, scene_.get(), sceneHeight);
}

void Engine::drawFocusRing(const AffineTransform& sceneToWindow) {
    const std::optional<Rect> box = focus_.ringBox(scene_.get());
    if (!box) return;
    if (!ringLight_) {
        ringLight_ = TextureCache::fromPixels("(the focus ring)", 1, 1, {255, 216, 74, 255});
        ringDark_ = TextureCache::fromPixels("(the focus ring's edge)", 1, 1, {20, 12, 24, 255});
    }
    // Two bands, light inside dark, 3 points each, just outside the target's box: it shows on any
    // picture, and on a target at the window's edge the inner band stays whole.
    const Rect r{sceneToWindow.apply(box->origin),
                 {box->size.width * sceneToWindow.a, box->size.height * sceneToWindow.d}};
    const Size window = windowSize();
    auto band = [&](const Texture& t, float out, float width) {
        const float x0 = std::max(0.0f, r.origin.x - out), y0 = std::max(0.0f, r.origin.y - out);
        const float x1 = std::min(window.width, r.origin.x + r.size.width + out);
        const float y1 = std::min(window.height, r.origin.y + r.size.height + out);
        auto quad = [&](float ax, float ay, float bx, float by) {
            if (bx > ax && by > ay) frame_->drawTexture(t, {bx - ax, 0, 0, by - ay, ax, ay}, 255);
        };
        quad(x0, y0, x1, y0 + width);                 // bottom
        quad(x0, y1 - width, x1, y1);                 // top
        quad(x0, y0 + width, x0 + width, y1 - width); // left
        quad(x1 - width, y0 + width, x1, y1 - width); // right
    };
    band(*ringDark_, 6, 3);
    band(*ringLight_, 3, 3);
}

void Engine::coverStrips(const AffineTransform& sceneToWindow) {
    const Size window = windowSize();
    const Size scene = sceneSize();
    const float left = sceneToWindow.tx, bottom = sceneToWindow.ty;
    const float right = left + sceneToWindow.a * scene.width, top = bottom + sceneToWindow.d * scene.height;
    if (left <= 0 && bottom <= 0 && right >= window.width && top >= window.height) return;
    if (!black_) black_ = TextureCache::fromPixels("(the strips beside a fitted screen)", 1, 1, {0, 0, 0, 255});
    const auto strip = [this](float x0, float y0, float x1, float y1) {
        if (x1 > x0 && y1 > y0) frame_->drawTexture(*black_, {x1 - x0, 0, 0, y1 - y0, x0, y0}, 255);
    };
    strip(0, 0, left, window.height);
    strip(right, 0, window.width, window.height);
    strip(left, 0, right, bottom);
    strip(left, top, right, window.height);
}

void Engine::paintFrame(const Rect* changed) {
    Renderer& renderer = *backends_.renderer;
    const auto& commands = frame_->commands();
    const std::size_t first = frame_->firstVisible();
    const bool clear = first == 0 && (commands.empty() || !coversWindow(commands[0], frame_->window()));
    if (changed)
        renderer.beginPartFrame(frame_->window(), clear, *changed);
    else
        renderer.beginFrame(frame_->window(), clear);
    for (std::size_t i = first; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        textures_.touch(*c.texture);
        renderer.drawTexture(*c.texture, c.toWindow, c.opacity);
    }
    renderer.endFrame();
    ++drawnFrames_;
    if (windowBlank_) {
        windowBlank_ = false;
        textures_.holdDecodeAhead(false);
    }
    redraw_ = false;
    shown_->swap(*frame_);
    frame_->clear();
}

bool Engine::drawIfChanged() {
    if (!backends_.renderer) return false;
    // Pictures the worker finished first: whether a picture is opaque decides what it hides.
    textures_.collectDecoded();
    // Nothing ran since the frame on screen was recorded: this one would be the same.
    if (skipsStill_ && settled_ && !redraw_ && settledAt_ == changeCount() && windowSize() == settledWindow_) {
        aheadHoldsLeft_ = kAheadHolds;
        return false;
    }
    settled_ = false;
    recordFrame();
    if (!redraw_ && frame_->looksLike(*shown_)) {
        aheadHoldsLeft_ = kAheadHolds;
        settle();
        return false;
    }
    // The window keeps the last frame until every picture of this one is in; those come first.
    bool waiting = false, hostWaiting = false;
    for (const DrawCommand& c : frame_->commands())
        if (textures_.decoding(*c.texture)) {
            textures_.decodeFirst(*c.texture);
            waiting = true;
            hostWaiting = hostWaiting || !textures_.canDecodeNow(*c.texture);
        }
    // A picture the host decodes cannot be hurried: even a blank window waits for it.
    if (waiting && (!windowBlank_ || hostWaiting)) {
        // The last frame stays. This frame draws nothing, so it has the time to decode some of the
        // rest itself, in drawing order, while the worker takes them from the front of its queue:
        // the new screen shows a frame or more sooner than with the worker alone.
        using Clock = std::chrono::steady_clock;
        constexpr auto kDecodeTimePerFrame = std::chrono::microseconds(8000);
        const auto start = Clock::now();
        for (const DrawCommand& c : frame_->commands()) {
            if (Clock::now() - start >= kDecodeTimePerFrame) break;
            if (textures_.decoding(*c.texture) && textures_.canDecodeNow(*c.texture)) textures_.pixels(*c.texture);
        }
        return false;
    }
    // A window that shows nothing yet has no last frame to keep: its first frame's pictures are
    // decoded now, here and on the worker, which took them from the front of its queue while this
    // thread takes them in drawing order.
    if (waiting)
        for (const DrawCommand& c : frame_->commands())
            if (textures_.decoding(*c.texture)) textures_.pixels(*c.texture);
    std::optional<Rect> changed;
    if (!redraw_ && backends_.renderer->keepsLastFrame()) changed = frame_->changedSince(*shown_);
    const Size window = frame_->window();
    // A change over most of the window is drawn whole: the part would save little.
    if (changed && changed->size.width * changed->size.height > 0.5f * window.width * window.height) changed.reset();
    // A new screen: most of the window changes, and not because the window asked for it again
    // (resized or uncovered). While it changes it is held back for what its pictures need a few
    // frames at most: a big change that goes on frame after frame at new sizes (something big
    // that grows) must be drawn as it goes, not held back frame after frame. The holds come back
    // once a frame changes little or nothing.
    const bool newScreen = !redraw_ && !changed;
    if (!newScreen) aheadHoldsLeft_ = kAheadHolds;
    // A first frame takes everything as it draws.
    if (!windowBlank_ && !readyAhead(newScreen && aheadHoldsLeft_ > 0)) return false;
    paintFrame(changed ? &*changed : nullptr);
    settle();
    return true;
}

void Engine::settle() {
    settled_ = skipsStill_;
    settledAt_ = changeCount();
    settledWindow_ = windowSize();
}

bool Engine::readyAhead(bool newScreen) {
    // A new screen's pictures go up in pieces for up to ten milliseconds a frame, in frames that
    // draw nothing: the last frame stays until all are up, and no frame pays for the uploads and
    // the drawing both. A held frame neither draws nor presents, so it has most of its time for
    // them, and the new screen shows a frame or two after the tap rather than several. Pieces are bands of a picture's
    // rows, or the making of its texture. Then, for a frame that changes most of the window (a new screen, a close-up
    // opening), whatever else the renderer makes once for drawing a picture where it is drawn, the same way. A frame
    // where a little changes (a picture that moves or grows) makes that as it draws: holding it back would drop a frame
    // of the movement.
    using Clock = std::chrono::steady_clock;
    constexpr auto kUploadTimePerFrame = std::chrono::microseconds(10000);
    constexpr std::size_t kUploadPieceBytes = 256u << 10;
    const auto start = Clock::now();
    std::size_t written = 0;
    // Makes pieces of one picture until it is `done`: false when the frame's time ran out first.
    const auto piecesUntil = [&](auto done, auto makePiece) {
        while (!done()) {
            if (written > 0 && Clock::now() - start >= kUploadTimePerFrame) return false;
            const std::size_t piece = makePiece();
            if (piece == 0) break; // nothing it can make ahead: the drawing makes it, if anything can
            written += piece;
        }
        return true;
    };
    Renderer& renderer = *backends_.renderer;
    const auto& commands = frame_->commands();
    for (std::size_t i = frame_->firstVisible(); i < commands.size(); ++i) {
        const Texture& t = *commands[i].texture;
        if (!piecesUntil([&] { return renderer.isUploaded(t); },
                         [&] { return renderer.uploadAhead(t, kUploadPieceBytes); }))
            return false;
    }
    const std::size_t uploaded = written;
    if (newScreen) {
        const Size window = frame_->window();
        for (std::size_t i = frame_->firstVisible(); i < commands.size(); ++i) {
            const DrawCommand& c = commands[i];
            if (!piecesUntil(
                    [&] { return renderer.isPrepared(*c.texture, c.toWindow, window); },
                    [&] { return renderer.prepareAhead(*c.texture, c.toWindow, window, kUploadPieceBytes); })) {
                if (written > uploaded) heldForPreparing();
                return false;
            }
        }
    }
    // A few small pieces are made in the frame that draws them.
    if (written <= kUploadPieceBytes) return true;
    if (written > uploaded) heldForPreparing();
    return false;
}

void Engine::heldForPreparing() {
    // Held while it stands still, a screen waits as long as its pieces take (a slow machine takes
    // more frames); only a change since the last held frame spends one of the holds.
    if (!frame_->looksLike(*lastHeld_)) --aheadHoldsLeft_;
    *lastHeld_ = *frame_;
}

void Engine::drawScene() {
    if (!backends_.renderer) return;
    textures_.finishDecoding();
    recordFrame();
    paintFrame(nullptr);
}

void Engine::shutdown() {
    if (scene_) {
        scene_->setRunning(false);
        scene_->cleanup();
        scene_.reset();
    }
    releaseQueue_.clear();
    offScreenTouches_.clear();
    focus_ = {};
    focusTouchUp_.reset();
    spokenText_.clear();
    packWaiters_.clear();
    screenWaiters_.clear();
    screenCheck_ = nullptr;
    packComplete_ = true;
    frame_->clear();
    shown_->clear();
    redraw_ = true;
    touches_->reset();
    store_.flush();
    store_.waitForWrites();
    files_.waitUntilWritten();
    if (backends_.audio) backends_.audio->stopMusic();
    audio_.resetState();
    app_ = nullptr;
    view_.reset();
    frames_ = 0;
    time_ = 0;
    animating_ = true;
    skipsStill_ = false;
    settled_ = false;
}

} // namespace engine
