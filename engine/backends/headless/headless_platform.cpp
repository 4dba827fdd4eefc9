/*
 * Runs the engine without a display by feeding it queued input and stepping its frames by hand.
 * Touches and keys wait in the window's queues until they are taken, and each touch helper queues
 * one event and then steps one frame. The platform owns the backends it installs by pointer, so
 * install() comes before any stepping.
 */
#include "headless_platform.h"

#include "../memory/memory_storage.h"
#include "../posix/file_storage.h"

#include "engine/backend/storage_backend.h"
#include "engine/call_record.h"
#include "engine/engine.h"

#include <cmath>

namespace engine {

bool HeadlessWindow::open(const std::string& title, const ContextAttributes& attributes) {
    open_ = true;
    title_ = title;
    attributes_ = attributes;
    return true;
}

void HeadlessWindow::takeTouchEvents(std::vector<TouchEvent>& out) {
    for (auto& e : queue_)
        out.push_back(std::move(e));
    // The events were moved from, so the queue is emptied to keep them from being delivered twice.
    queue_.clear();
}

void HeadlessWindow::takeKeyEvents(std::vector<Key>& out) {
    out.insert(out.end(), keys_.begin(), keys_.end());
    keys_.clear();
}

void HeadlessWindow::inject(TouchPhase phase, int id, Vec2 windowPoint) { inject(phase, {{id, windowPoint}}); }

void HeadlessWindow::inject(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches) {
    TouchEvent e;
    e.phase = phase;
    // Flips y from bottom-left to top-left origin: in a window 768 high, y 100 is queued as 668.
    for (const auto& [id, p] : touches)
        e.points.push_back({id, {p.x, size_.height - p.y}});
    queue_.push_back(std::move(e));
}

HeadlessPlatform::HeadlessPlatform(const std::string& dataDirectory, Size windowSize) {
    window_.setSize(windowSize);
    if (dataDirectory.empty())
        storage_ = makeMemoryStorage();
    else
        storage_ = std::make_unique<FileStorage>(dataDirectory);
}

HeadlessPlatform::~HeadlessPlatform() {
    Engine& e = Engine::get();
    // Another platform may have been installed since, and its engine must not be shut down here.
    // Otherwise the engine shuts down while the backends still exist, then drops its pointers to
    // them.
    if (e.backends().window == &window_) {
        e.shutdown();
        e.installBackends({});
    }
    CallRecord::get().setEnabled(false);
}

void HeadlessPlatform::install() {
    Engine::get().installBackends({&window_, nullptr, &audio_, storage_.get()});
    CallRecord::get().setEnabled(true);
    CallRecord::get().take();
}

void HeadlessPlatform::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Engine::get().stepFrame();
}

void HeadlessPlatform::advance(double seconds) {
    double interval = Engine::get().animationInterval();
    // Rounds to the nearest frame: at an interval of 1/60, 0.1 seconds steps 6 frames and 0.005
    // steps none.
    stepFrames(static_cast<int>(std::lround(seconds / interval)));
}

void HeadlessPlatform::touchDown(Vec2 p, int id) {
    window_.inject(TouchPhase::Began, id, p);
    stepFrames(1);
}

void HeadlessPlatform::touchMove(Vec2 p, int id) {
    window_.inject(TouchPhase::Moved, id, p);
    stepFrames(1);
}

void HeadlessPlatform::touchUp(Vec2 p, int id) {
    window_.inject(TouchPhase::Ended, id, p);
    stepFrames(1);
}

void HeadlessPlatform::tap(Vec2 p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

} // namespace engine
