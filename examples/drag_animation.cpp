// A drag and an animation: a ball follows the finger while it is dragged, and when it is let go
// it hops back to where it started and pulses once.
//
//     build/examples/drag_animation [--headless] [--assets DIR]
#include "example_host.h"

#include <engine/actions.h>
#include <engine/engine.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/touch.h>

#include <cmath>

namespace {

constexpr const char* kBackground = "BG_L_Room_1_1-ipad.jpg";
constexpr const char* kBall = "BlackBall.png";
constexpr double kHopSeconds = 0.5;

class DragApp : public example::App {
public:
    bool onLaunch() override {
        engine::Engine& e = engine::Engine::get();
        e.setView(engine::View::create("A drag and an animation"));
        e.setAnimationInterval(1.0 / 60.0);
        const engine::Size window = e.windowSize();
        home = {window.width / 2, window.height / 2};
        auto scene = engine::Scene::create();
        scene->addChild(example::Backdrop(kBackground));
        ball = engine::Sprite::create(kBall);
        ball->setPosition(home);
        scene->addChild(ball, 1);

        // A listener hears every touch no button claimed; it decides itself what it touches.
        auto listener = engine::TouchListener::create();
        listener->onBegan = [this](const engine::TouchList& touches) {
            dragging = ball->boundingBox().contains(touches.front()->location);
            if (dragging) ball->stopAllActions();
        };
        listener->onMoved = [this](const engine::TouchList& touches) {
            if (dragging) ball->setPosition(touches.front()->location);
        };
        listener->onEnded = [this](const engine::TouchList&) {
            if (!dragging) return;
            dragging = false;
            // Home in two arcs while growing and shrinking back: actions run side by side in a spawn.
            ball->runAction(engine::spawn({
                engine::jumpTo(kHopSeconds, home, 60, 2),
                engine::sequence({engine::scaleTo(kHopSeconds / 2, 1.3f), engine::scaleTo(kHopSeconds / 2, 1.0f)}),
            }));
        };
        e.addTouchListener(listener, scene.get());
        e.runWithScene(scene);
        return true;
    }

    std::shared_ptr<engine::Sprite> ball;
    engine::Vec2 home;
    bool dragging = false;
};

bool Near(engine::Vec2 a, engine::Vec2 b) { return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f; }

} // namespace

int main(int argc, char** argv) {
    DragApp app;
    return example::Run(argc, argv, app, [&](engine::HeadlessPlatform& platform) {
        platform.stepFrames(2);
        const engine::Vec2 to{app.home.x + 200, app.home.y - 100};
        platform.touchDown(app.home);
        for (int i = 1; i <= 10; ++i)
            platform.touchMove({app.home.x + 20.0f * i, app.home.y - 10.0f * i});
        if (!Near(app.ball->position(), to)) return example::Fail("the ball did not follow the drag");
        platform.touchUp(to);
        platform.advance(kHopSeconds / 2);
        if (Near(app.ball->position(), to) || app.ball->scaleX() <= 1.0f)
            return example::Fail("the ball does not hop home growing");
        platform.advance(kHopSeconds);
        if (!Near(app.ball->position(), app.home) || app.ball->scaleX() != 1.0f)
            return example::Fail("the ball did not come home at its own size");
        return true;
    });
}
