#include "app/scene_manager.h"

#include "app/autosave.h"
#include "app/layout.h"
#include "app/screen_factory.h"
#include "menu/main_menu.h"
#include "rooms/left_room.h"
#include "rooms/main_room.h"
#include "rooms/right_room.h"

#include <engine/engine.h>
#include <engine/log.h>

namespace game {
namespace {

template <class Screen> void SwitchTo(const char* name) {
    engine::Engine& e = engine::Engine::get();
    // A room is laid out from its pictures' sizes: it opens once its own files are in (on the web
    // they stream in behind the first screens), the current screen staying until then.
    if (!e.screenFilesIn(name)) {
        e.whenScreenFilesIn(name, [name] { SwitchTo<Screen>(name); });
        return;
    }
    // Pictures as fine as the window shows them, chosen again for every screen since the window
    // may have changed size.
    e.textures().setDensity(PictureDensity(e.windowSize(), e.pixelsPerPoint()));
    // The outgoing screen still holds its pictures, so they survive this purge and go at the next.
    e.textures().removeUnused();
    auto layer = CreateScreen<Screen>();
    if (!layer) {
        engine::logWarning("screen: %s could not be set up; staying on the current screen", name);
        return;
    }
    SceneManager::go(std::move(layer));
    AutoSave::ScreenShown(name);
}

} // namespace

void SceneManager::OnMainMenu() { SwitchTo<MainMenu>("MainMenu"); }
void SceneManager::OnLeftRoom() { SwitchTo<LeftRoom>("LeftRoom"); }
void SceneManager::OnMain_Room() { SwitchTo<Main_Room>("Main_Room"); }
void SceneManager::OnRight_Room() { SwitchTo<Right_Room>("Right_Room"); }

void SceneManager::OnRoom(std::string_view screen) {
    if (screen == "Main_Room")
        OnMain_Room();
    else if (screen == "Right_Room")
        OnRight_Room();
    else
        OnLeftRoom();
}

std::vector<std::string> SceneManager::PicturesOf(void (*go)()) {
    if (go == &OnMainMenu) return MainMenu::Pictures();
    if (go == &OnLeftRoom) return Room::PicturesOf(LeftRoom::Settings());
    if (go == &OnMain_Room) return Room::PicturesOf(Main_Room::Settings());
    if (go == &OnRight_Room) return Room::PicturesOf(Right_Room::Settings());
    return {};
}

std::vector<std::string> SceneManager::PicturesOfRoom(std::string_view screen) {
    if (screen == "Main_Room") return PicturesOf(&OnMain_Room);
    if (screen == "Right_Room") return PicturesOf(&OnRight_Room);
    return PicturesOf(&OnLeftRoom);
}

void SceneManager::go(std::shared_ptr<engine::Layer> layer) {
    if (!layer) return;
    auto scene = engine::Scene::create();
    scene->addChild(std::move(layer));
    engine::Engine& e = engine::Engine::get();
    // At the first switch, made during launch, there may be no scene to replace yet.
    if (e.runningScene())
        e.replaceScene(std::move(scene));
    else
        e.runWithScene(std::move(scene));
}

} // namespace game
