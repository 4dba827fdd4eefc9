// The application object: prepares the view, classifies the window and shows the main menu.
// Going to the background stops the frame loop and coming back restarts it; nothing else changes
// (the music and the game state are left alone).
#pragma once

#include "app/progress.h"

#include <engine/application.h>
#include <engine/geometry.h>

namespace game {

// The class of a window size; sizes compare exactly.
WindowClass ClassifyWindow(engine::Size window);

class GameApp : public engine::Application {
public:
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    void initContextAttributes() override;
};

} // namespace game
