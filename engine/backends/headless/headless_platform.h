// The headless platform: no display, no sound device, a virtual clock.
//
// Time advances only when the caller steps frames, one animation interval at a time. Touches are
// injected at window points (origin bottom-left, y up). Music, effect and bridge calls are
// recorded (engine::CallRecord) instead of heard. The same inputs always give the same frames.
#pragma once

#include "engine/backend/audio_backend.h"
#include "engine/backend/window_backend.h"
#include "engine/geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileStorage;
class StorageBackend;

class HeadlessWindow : public WindowBackend {
public:
    bool open(const std::string& title, const ContextAttributes& attributes) override;
    Size sizeInPoints() const override { return size_; }
    void setIcon(int width, int height, const std::uint8_t*) override { iconSize_ = {float(width), float(height)}; }
    void takeTouchEvents(std::vector<TouchEvent>& out) override;
    void takeKeyEvents(std::vector<Key>& out) override;
    float minimumTouchSize() const override { return minimumTouchSize_; }

    void setSize(Size size) { size_ = size; }
    void setMinimumTouchSize(float points) { minimumTouchSize_ = points; }
    // Queues one key press for the next frame.
    void pressKey(Key key) { keys_.push_back(key); }
    bool isOpen() const { return open_; }
    const std::string& title() const { return title_; }
    // The last icon's size in pixels, 0 by 0 before any.
    Size iconSize() const { return iconSize_; }
    const ContextAttributes& attributes() const { return attributes_; }
    // Queues one touch event for the next frame; `windowPoint` has its origin bottom-left.
    void inject(TouchPhase phase, int id, Vec2 windowPoint);
    void inject(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches);

private:
    Size size_{1024, 768};
    bool open_ = false;
    std::string title_;
    Size iconSize_{0, 0};
    ContextAttributes attributes_;
    std::vector<TouchEvent> queue_;
    std::vector<Key> keys_;
    float minimumTouchSize_ = 0;
};

class SilentAudio : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void setEffectsVolume(float) override {}
    void playEffect(const std::string&, bool, float, float, float) override {}
};

class HeadlessPlatform {
public:
    // `dataDirectory` holds the key-value store; empty keeps the store in memory only.
    explicit HeadlessPlatform(const std::string& dataDirectory = {}, Size windowSize = {1024, 768});
    ~HeadlessPlatform();

    // Installs the backends into the engine and turns on the call record.
    void install();

    HeadlessWindow& window() { return window_; }

    void stepFrames(int frames);
    // Steps as many whole frames of the animation interval as fit in `seconds` (rounded).
    void advance(double seconds);
    // A touch that begins and ends at `windowPoint`, with one frame after each.
    void tap(Vec2 windowPoint, int id = 0);
    void touchDown(Vec2 windowPoint, int id = 0);
    void touchMove(Vec2 windowPoint, int id = 0);
    void touchUp(Vec2 windowPoint, int id = 0);

private:
    HeadlessWindow window_;
    SilentAudio audio_;
    std::unique_ptr<StorageBackend> storage_;
};

} // namespace engine
