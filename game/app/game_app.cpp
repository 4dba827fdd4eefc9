#include "app/game_app.h"

#include "app/autosave.h"
#include "app/layout.h"
#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/strings.h"

#include <engine/engine.h>

namespace game {
namespace {

constexpr const char* kAppIconImage = "App_Icon_1_1-ipad.png";

struct ClassifiedSize {
    float width, height;
    WindowClass windowClass;
};

// Tried in order; the first exact match wins. 960 x 640 has no portrait twin on purpose.
constexpr ClassifiedSize kWindowClasses[] = {
    {.width = 320, .height = 568, .windowClass = kPhoneWindow},
    {.width = 568, .height = 320, .windowClass = kPhoneWindow},
    {.width = 640, .height = 1136, .windowClass = kPhoneWindow},
    {.width = 1136, .height = 640, .windowClass = kPhoneWindow},
    {.width = 960, .height = 640, .windowClass = kWindow960x640},
};

} // namespace

// Both sides must match exactly: 1136 x 640 gives kPhoneWindow, while 1136 x 639 falls through to
// kOtherWindow.
WindowClass ClassifyWindow(engine::Size window) {
    for (const ClassifiedSize& c : kWindowClasses)
        if (window.width == c.width && window.height == c.height) return c.windowClass;
    return kOtherWindow;
}

void GameApp::initContextAttributes() { engine::View::setContextAttributes({8, 8, 8, 8, 24, 8}); }

bool GameApp::onLaunch() {
    engine::Engine& e = engine::Engine::get();
    if (!e.view()) {
        e.setView(engine::View::create("Quorvane"));
        if (e.view()) e.view()->setIcon(kAppIconImage);
    }
    engine::Size window = e.windowSize();
    if (WindowClass c = ClassifyWindow(window); c != kOtherWindow) deviceCheck = c;
    e.setDisplayStats(false);
    e.setAnimationInterval(1.0 / 60.0);
    AutoSave::Start(fresh_);
    LoadLanguage();
    SceneManager::OnMainMenu();
    return true;
}

void GameApp::onBackground() { engine::Engine::get().stopAnimation(); }

void GameApp::onForeground() { engine::Engine::get().startAnimation(); }

void GameApp::onFrameEnd() {
    AutoSave::AtFrameEnd();
    RelayoutForTheWindow();
}

void GameApp::RelayoutForTheWindow() {
    engine::Engine& e = engine::Engine::get();
    engine::Scene* scene = e.runningScene();
    const engine::Size window = e.windowSize();
    if (!scene || scene->children().empty() || window == e.sceneSize()) return;
    // Something on its way to a place worked out for the old window, or a finger that began on
    // it: the screen stays fitted into the window until all is at rest.
    auto* screen = engine::kindCast<ScreenLayer>(scene->children().front().get());
    if (!screen || e.touchInProgress() || !screen->AtRest()) return;
    scene->setContentSize(window);
    screen->Relayout(window);
}

} // namespace game
