#include "app/game_app.h"

#include "app/progress.h"
#include "app/scene_manager.h"

#include <engine/engine.h>

namespace game {
namespace {

struct WindowClass {
    float width, height;
    int deviceCheck;
};

// Tried in order; the first exact match wins. 960 x 640 has no portrait twin on purpose.
constexpr WindowClass kWindowClasses[] = {
    {320, 568, 5}, {568, 320, 5}, {640, 1136, 5}, {1136, 640, 5}, {960, 640, 4},
};

} // namespace

int ClassifyWindow(engine::Size window) {
    for (const WindowClass& c : kWindowClasses)
        if (window.width == c.width && window.height == c.height) return c.deviceCheck;
    return 0;
}

void GameApp::initContextAttributes() { engine::View::setContextAttributes({8, 8, 8, 8, 24, 8}); }

bool GameApp::onLaunch() {
    engine::Engine& e = engine::Engine::get();
    if (!e.view()) e.setView(engine::View::create("My Game"));
    engine::Size window = e.windowSize();
    if (int c = ClassifyWindow(window); c != 0) deviceCheck = c;
    e.setDisplayStats(false);
    e.setAnimationInterval(1.0 / 60.0);
    SceneManager::OnMainMenu();
    return true;
}

void GameApp::onBackground() { engine::Engine::get().stopAnimation(); }

void GameApp::onForeground() { engine::Engine::get().startAnimation(); }

} // namespace game
