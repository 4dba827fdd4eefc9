// The scripted run's host on the headless backend: frames of the virtual clock, touches injected
// at window points, and no pictures to take.
#pragma once

#include "headless_platform.h"
#include "host.h"

namespace quorvane {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(engine::HeadlessPlatform& platform) : platform_(platform) {}
    void stepFrame() override { platform_.stepFrames(1); }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { platform_.window().inject(phase, id, p); }
    void pressKey(engine::Key key) override { platform_.window().pressKey(key); }
    bool screenshot(const std::string&, std::string& error) override {
        error = "the headless backend draws nothing; run without --headless to take screenshots";
        return false;
    }

    bool resize(engine::Size size, std::string&) override {
        platform_.window().setSize(size);
        return true;
    }

private:
    engine::HeadlessPlatform& platform_;
};

} // namespace quorvane
