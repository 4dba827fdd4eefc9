// The scripted run's host on the desktop backend: frames drawn at once (no pacing), touches
// injected at window points, screenshots of the last frame.
#pragma once

#include "host.h"
#include "sdl_platform.h"

#include <engine/engine.h>

namespace quorvane {

class DesktopHost : public Host {
public:
    explicit DesktopHost(engine::SdlPlatform& platform) : platform_(platform) {}
    void stepFrame() override { platform_.stepFrame(engine::Engine::get()); }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { platform_.inject(phase, id, p); }
    void pressKey(engine::Key key) override { platform_.pressKey(key); }
    bool screenshot(const std::string& path, std::string& error) override { return platform_.screenshot(path, error); }
    bool resize(engine::Size size, std::string& error) override { return platform_.resizeWindow(size, error); }

private:
    engine::SdlPlatform& platform_;
};

} // namespace quorvane
