#include "headless_platform.h"

#include "../posix/file_storage.h"

#include "engine/backend/storage_backend.h"
#include "engine/call_record.h"
#include "engine/engine.h"

#include <cmath>
#include <map>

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
    for (const auto& [id, p] : touches)
        e.points.push_back({id, {p.x, size_.height - p.y}});
    queue_.push_back(std::move(e));
}

namespace {

class MemoryStorage : public StorageBackend {
public:
    ReadResult read(const std::string& name, std::string& content, std::size_t limit) override {
        content.clear();
        auto it = blobs_.find(name);
        if (it == blobs_.end()) return {FileRead::Status::Missing, "no such blob"};
        if (it->second.size() > limit) return {FileRead::Status::Rejected, "it is larger than " + SizeText(limit)};
        content = it->second;
        return {};
    }
    WriteResult write(const std::string& name, const std::string& content) override {
        blobs_[name] = content;
        return {};
    }
    WriteResult remove(const std::string& name) override {
        blobs_.erase(name);
        return {};
    }
    KeptCopy keepCorrupt(const std::string& name) override {
        SlotOperations ops;
        ops.exists = [&](const std::string& n) { return blobs_.count(n) != 0; };
        ops.move = [&](const std::string& from, const std::string& to) {
            blobs_[to] = std::move(blobs_[from]);
            blobs_.erase(from);
            return std::string();
        };
        ops.remove = [&](const std::string& n) {
            blobs_.erase(n);
            return std::string();
        };
        return KeepInSlots(name, ops);
    }
    std::string location() const override { return "memory"; }

private:
    std::map<std::string, std::string> blobs_;
};

} // namespace

std::unique_ptr<StorageBackend> makeMemoryStorage() { return std::make_unique<MemoryStorage>(); }

HeadlessPlatform::HeadlessPlatform(const std::string& dataDirectory, Size windowSize) {
    window_.setSize(windowSize);
    if (dataDirectory.empty())
        storage_ = makeMemoryStorage();
    else
        storage_ = std::make_unique<FileStorage>(dataDirectory);
}

HeadlessPlatform::~HeadlessPlatform() {
    Engine& e = Engine::get();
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
