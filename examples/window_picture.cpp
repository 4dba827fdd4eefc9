// The smallest program on the engine: a window that shows one picture, stretched over it.
//
//     build/examples/window_picture [--headless] [--assets DIR]
#include "example_host.h"

#include <engine/engine.h>
#include <engine/node.h>
#include <engine/sprite.h>

namespace {

constexpr const char* kPicture = "BG_L_Room_1_1-ipad.jpg";

class PictureApp : public example::App {
public:
    bool onLaunch() override {
        engine::Engine& e = engine::Engine::get();
        e.setView(engine::View::create("A picture"));
        e.setAnimationInterval(1.0 / 60.0);
        // A scene is the root of what is drawn; window points have their origin bottom-left.
        auto scene = engine::Scene::create();
        const engine::Size window = e.windowSize();
        picture = engine::Sprite::create(kPicture);
        picture->setPosition({window.width / 2, window.height / 2}); // by its centre
        picture->setScale(window.width / picture->contentSize().width, window.height / picture->contentSize().height);
        scene->addChild(picture);
        e.runWithScene(scene);
        return true;
    }

    std::shared_ptr<engine::Sprite> picture;
};

} // namespace

int main(int argc, char** argv) {
    PictureApp app;
    return example::Run(argc, argv, app, [&](engine::HeadlessPlatform& platform) {
        platform.stepFrames(2);
        const engine::Rect box = app.picture->boundingBox();
        const engine::Size window = engine::Engine::get().windowSize();
        if (app.picture->texture()->placeholder) return example::Fail(std::string(kPicture) + " was not found");
        if (box.size.width != window.width || box.size.height != window.height)
            return example::Fail("the picture does not fill the window");
        return true;
    });
}
