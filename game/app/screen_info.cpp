/*
 * Takes the first screen layer directly under the running scene and scans its children for an
 * overlay named RingAlert; AlertIndex is copied only when one is found, so a leftover number is
 * not reported as an open close-up.
 */
#include "app/screen_info.h"

#include "app/layout.h"
#include "app/progress.h"

#include <engine/engine.h>

namespace game {

ScreenInfo DescribeRunningScreen() {
    ScreenInfo info;
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene) return info;
    for (const auto& child : scene->children()) {
        auto* screen = engine::kindCast<ScreenLayer>(child.get());
        if (!screen) continue;
        info.screen = screen->ScreenName();
        for (const auto& layer : screen->children()) {
            auto* overlay = engine::kindCast<ScreenLayer>(layer.get());
            if (overlay && overlay->ScreenName() == "RingAlert") info.closeup = AlertIndex;
        }
        break;
    }
    return info;
}

} // namespace game
