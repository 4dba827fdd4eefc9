// The application object: prepares the view, classifies the window and shows the main menu.
// Going to the background stops the frame loop and coming back restarts it; nothing else changes
// (the music and the game state are left alone).
#pragma once

#include <engine/application.h>
#include <engine/geometry.h>

namespace game {

// 5 for the phone sizes, 4 for 960 x 640, 0 for every other size; sizes compare exactly.
int ClassifyWindow(engine::Size window);

class GameApp : public engine::Application {
public:
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    void initContextAttributes() override;
};

} // namespace game
