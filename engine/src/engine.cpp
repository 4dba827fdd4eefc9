#include "engine/engine.h"

#include "action_manager.h"
#include "touch_dispatcher.h"

#include "engine/backend/audio_backend.h"
#include "engine/backend/render_backend.h"
#include "engine/backend/window_backend.h"

namespace engine {

Engine& Engine::get() {
    // Never destroyed: nodes that outlive main() may still unregister themselves.
    static Engine* engine = new Engine;
    return *engine;
}

Engine::Engine() : actions_(std::make_unique<ActionManager>()), touches_(std::make_unique<TouchDispatcher>()) {}

Engine::~Engine() = default;

void Engine::installBackends(const Backends& backends) {
    backends_ = backends;
    audio_.setBackend(backends.audio);
    store_.setStorage(backends.storage);
}

void Engine::setAssetDirectory(const std::string& dir) {
    assetDir_ = dir;
    textures_.setAssetDirectory(dir);
    audio_.setAssetDirectory(dir);
}

bool Engine::launch(Application& app) {
    app_ = &app;
    animating_ = true;
    app.initContextAttributes();
    return app.onLaunch();
}

void Engine::enterBackground() {
    if (app_) app_->onBackground();
}

void Engine::enterForeground() {
    if (app_) app_->onForeground();
}

Size Engine::windowSize() const { return backends_.window ? backends_.window->sizeInPoints() : Size{1024, 768}; }

void Engine::runWithScene(std::shared_ptr<Scene> scene) {
    if (scene_) {
        replaceScene(std::move(scene));
        return;
    }
    scene_ = std::move(scene);
    if (scene_) scene_->setRunning(true);
}

void Engine::replaceScene(std::shared_ptr<Scene> scene) {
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

void Engine::releaseAtFrameEnd(std::shared_ptr<Node> node) { releaseQueue_.push_back(std::move(node)); }

void Engine::stepFrame() {
    pendingEvents_.clear();
    if (backends_.window) backends_.window->takeTouchEvents(pendingEvents_);
    if (!animating_) return; // input that arrives while stopped is dropped, like the frames

    ++frames_;
    const double dt = animationInterval_;
    time_ += dt;

    const float viewHeight = windowSize().height;
    for (const TouchEvent& e : pendingEvents_)
        touches_->dispatch(e, scene_.get(), viewHeight);
    scheduler_.update(dt, frames_);
    actions_->update(dt, frames_);
    drawScene();
    store_.flushIfChanged();
    releaseQueue_.clear();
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

void Engine::drawScene() {
    Renderer* renderer = backends_.renderer;
    if (!renderer) return;
    renderer->beginFrame(windowSize());
    if (scene_) drawNode(*scene_, AffineTransform{}, *renderer);
    renderer->endFrame();
}

void Engine::shutdown() {
    if (scene_) {
        scene_->setRunning(false);
        scene_->cleanup();
        scene_.reset();
    }
    releaseQueue_.clear();
    touches_->reset();
    store_.flush();
    if (backends_.audio) backends_.audio->stopMusic();
    audio_.resetState();
    app_ = nullptr;
    view_.reset();
    frames_ = 0;
    time_ = 0;
    animating_ = true;
}

} // namespace engine
