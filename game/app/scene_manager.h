// Every change of screen goes through here. A switch drops the textures no node holds any more,
// builds the new screen and shows it alone in a fresh scene, replacing the running one at once.
#pragma once

#include <engine/node.h>

#include <memory>
#include <string_view>

namespace game {

class SceneManager {
public:
    SceneManager() = delete;

    static void OnMainMenu();
    static void OnLeftRoom();
    static void OnMain_Room();
    static void OnRight_Room();
    // The room of that screen name (LeftRoom, Main_Room, Right_Room); any other name: the left room.
    static void OnRoom(std::string_view screen);
    // Shows `layer` as the only child of a new scene; a null layer keeps the current screen.
    static void go(std::shared_ptr<engine::Layer> layer);
};

} // namespace game
