// The application object: prepares the view, classifies the window, restores the saved game and
// shows the main menu. Going to the background stops the frame loop and coming back restarts it;
// nothing else changes (the music and the game state are left alone). Every frame ends with the
// game saved as it stands.
#pragma once

#include "app/progress.h"

#include <engine/application.h>
#include <engine/geometry.h>

namespace game {

// The class of a window size; sizes compare exactly.
WindowClass ClassifyWindow(engine::Size window);

class GameApp : public engine::Application {
public:
    // A fresh game neither restores a saved game nor saves its own.
    explicit GameApp(bool fresh = false) : fresh_(fresh) {}

    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    void initContextAttributes() override;
    void onFrameEnd() override;
    // When the window has changed shape under the running screen and nothing on it moves, lays
    // the screen out again for the window (ScreenLayer::Relayout).
    static void RelayoutForTheWindow();

private:
    bool fresh_;
};

} // namespace game
