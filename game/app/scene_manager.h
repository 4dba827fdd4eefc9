// Every change of screen goes through here. A switch drops the textures no node holds any more,
// builds the new screen and shows it alone in a fresh scene, replacing the running one at once;
// where the pack streams in, once the new screen's own files are in.
#pragma once

#include <engine/node.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // The pictures the screen that `go` (one of the functions above) opens would show first, at
    // the progress as it is now, biggest first; none for a function of no screen.
    static std::vector<std::string> PicturesOf(void (*go)());
    // The same for the room of that screen name, as OnRoom() chooses it.
    static std::vector<std::string> PicturesOfRoom(std::string_view screen);
};

} // namespace game
