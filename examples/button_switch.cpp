// A button and a scene switch: the first scene shows a button; tapping it replaces the scene
// with a second one, whose own button leads back.
//
//     build/examples/button_switch [--headless] [--assets DIR]
#include "example_host.h"

#include <engine/button.h>
#include <engine/engine.h>
#include <engine/node.h>
#include <engine/sprite.h>

namespace {

constexpr const char* kFirstBackground = "BG_L_Room_1_1-ipad.jpg";
constexpr const char* kSecondBackground = "BG_Room_3_1-ipad.jpg";
constexpr const char* kButton = "BT_Play_1_1-ipad.png";

// A scene of a background filling the window and one button in its middle that calls `onTap`.
std::shared_ptr<engine::Scene> MakeScene(const char* background, std::function<void()> onTap) {
    const engine::Size window = engine::Engine::get().windowSize();
    const engine::Vec2 middle{window.width / 2, window.height / 2};
    auto scene = engine::Scene::create();
    scene->addChild(example::Backdrop(background));
    // The same picture for both states; the pressed one is drawn while a touch holds the button.
    auto button =
        engine::ImageButton::create(kButton, kButton, [onTap = std::move(onTap)](engine::ImageButton&) { onTap(); });
    button->setPosition(middle);
    // Buttons live in a menu, a full-window node: its buttons' positions are window points.
    scene->addChild(engine::ButtonMenu::create({button}), 1);
    return scene;
}

class SwitchApp : public example::App {
public:
    bool onLaunch() override {
        engine::Engine& e = engine::Engine::get();
        e.setView(engine::View::create("A button and a scene switch"));
        e.setAnimationInterval(1.0 / 60.0);
        e.runWithScene(First());
        return true;
    }

    int switches = 0;
    const char* showing = kFirstBackground;

private:
    std::shared_ptr<engine::Scene> First() {
        showing = kFirstBackground;
        return MakeScene(kFirstBackground, [this] { Switch(Second()); });
    }
    std::shared_ptr<engine::Scene> Second() {
        showing = kSecondBackground;
        return MakeScene(kSecondBackground, [this] { Switch(First()); });
    }
    // The scene goes at the end of the frame, not under the button's own handler.
    void Switch(std::shared_ptr<engine::Scene> next) {
        ++switches;
        engine::Engine::get().replaceScene(std::move(next));
    }
};

} // namespace

int main(int argc, char** argv) {
    SwitchApp app;
    return example::Run(argc, argv, app, [&](engine::HeadlessPlatform& platform) {
        const engine::Size window = engine::Engine::get().windowSize();
        const engine::Vec2 middle{window.width / 2, window.height / 2};
        platform.stepFrames(2);
        platform.tap(middle);
        platform.stepFrames(2);
        if (app.switches != 1 || app.showing != kSecondBackground) return example::Fail("the tap did not switch");
        platform.tap({10, 10}); // beside the button: nothing happens
        platform.stepFrames(2);
        if (app.switches != 1) return example::Fail("a tap beside the button switched");
        platform.tap(middle);
        platform.stepFrames(2);
        if (app.switches != 2 || app.showing != kFirstBackground) return example::Fail("the way back did not switch");
        return true;
    });
}
