// What the examples share: the command line, and running an application in a window or headless.
//
//     example [--headless] [--assets DIR]
//
// In a window (SDL), the example runs until the window is closed. With --headless it runs on the
// headless backend instead: the example's `drive` plays its touches frame by frame and says
// whether the scene did what it should, which is the exit status (0 when it did). CI runs every
// example that way.
#pragma once

#include <engine/application.h>
#include <engine/engine.h>
#include <engine/log.h>
#include <engine/sprite.h>

#include "headless_platform.h"
#if QUORVANE_EXAMPLES_HAVE_SDL
#include "sdl_platform.h"
#endif

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace example {

// Returns true when the scene behaved; its messages go to standard error.
using Drive = std::function<bool(engine::HeadlessPlatform& platform)>;

inline int Run(int argc, char** argv, engine::Application& app, const Drive& drive) {
    bool headless = false;
    std::string assets = QUORVANE_EXAMPLE_ASSETS; // the pack the build generates
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--headless] [--assets DIR]\n", argv[0]);
            return 2;
        }
    }
    engine::Engine& e = engine::Engine::get();
    e.setAssetDirectory(assets);
    if (headless) {
        engine::HeadlessPlatform platform; // settings in memory only
        platform.install();
        if (!e.launch(app)) return 1;
        const bool ok = drive(platform);
        e.shutdown();
        return ok ? 0 : 1;
    }
#if QUORVANE_EXAMPLES_HAVE_SDL
    std::string error;
    auto platform = engine::SdlPlatform::create(engine::SdlOptions{}, error);
    if (!platform) {
        std::fprintf(stderr, "cannot open a window (%s); try --headless\n", error.c_str());
        return 1;
    }
    platform->install();
    if (!e.launch(app)) return 1;
    while (platform->runFrame(e)) {
    }
    return 0;
#else
    std::fprintf(stderr, "this build has no window (SDL2 was not found); try --headless\n");
    return 1;
#endif
}

// An application whose frame loop stands still while it is in the background, as every host
// expects; an example adds its launch.
class App : public engine::Application {
public:
    void onBackground() override { engine::Engine::get().stopAnimation(); }
    void onForeground() override { engine::Engine::get().startAnimation(); }
};

// A sprite of `file` stretched over the whole window (window_picture.cpp shows how, step by step).
inline std::shared_ptr<engine::Sprite> Backdrop(const char* file) {
    const engine::Size window = engine::Engine::get().windowSize();
    auto backdrop = engine::Sprite::create(file);
    backdrop->setPosition({window.width / 2, window.height / 2});
    backdrop->setScale(window.width / backdrop->contentSize().width, window.height / backdrop->contentSize().height);
    return backdrop;
}

// Says what went wrong, for a `drive` to return.
inline bool Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return false;
}

} // namespace example
