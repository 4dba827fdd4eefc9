#include "bench_screens.h"

#include "app/game_app.h"
#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_info.h"
#include "rooms/room.h"

#include <engine/engine.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

game::GameApp g_app;

// Window points of the bar handle and of a spot in the middle of the screen, on the 1024 by 768
// window every benchmark uses.
constexpr engine::Vec2 kBarHandle{512, 132};
constexpr engine::Vec2 kMiddle{512, 384};
// Long enough for every opening animation: the menu's title and lock, the bar's slide.
constexpr double kSettleSeconds = 3;

// A screen that is not what its name says would measure something else: better no number.
void Expect(bool reached, const char* what) {
    if (reached) return;
    std::fprintf(stderr, "bench: the screen did not reach its state: %s\n", what);
    std::exit(3);
}

game::Room& RunningRoom() {
    auto* room = dynamic_cast<game::Room*>(engine::Engine::get().runningScene()->children().front().get());
    Expect(room != nullptr, "a room is running");
    return *room;
}

// A game in the middle: some items held, some used, clues seen.
void MidGame() {
    game::Index_YellowBall = game::Index_GreenBall = game::Index_BlueBall = 1;
    game::Index_SkyBall = 2;
    game::Index_ShatkonRedYellow = 1;
    game::Index_NavrangSqr = 1;
    game::Index_Dismis = 1;
    game::Index_3shape = game::Index_3Color = 1;
}

void Room(Host& host, void (*go)()) {
    go();
    StepSeconds(host, kSettleSeconds);
}

void RoomBarHidden(Host& host, void (*go)()) {
    go();
    StepFrames(host, 1);
    Tap(host, kBarHandle);
    StepSeconds(host, kSettleSeconds);
    Expect(RunningRoom().barHidden == 1, "the bar is slid away");
}

void RoomMidGame(Host& host, void (*go)()) {
    MidGame();
    Room(host, go);
}

void CloseUp(Host& host, void (*go)(), int index) {
    go();
    StepFrames(host, 1);
    RunningRoom().OpenCloseUp(index);
    StepSeconds(host, kSettleSeconds);
    Expect(game::DescribeRunningScreen().closeup == index, "the close-up is open");
}

const Screen kScreens[] = {
    {"menu", "main menu, star bursts running", false, [](Host& h) { StepSeconds(h, kSettleSeconds); }},
    {"left_room", "left room, new game", true, [](Host& h) { Room(h, game::SceneManager::OnLeftRoom); }},
    {"middle_room", "middle room, new game", true, [](Host& h) { Room(h, game::SceneManager::OnMain_Room); }},
    {"right_room", "right room, new game", true, [](Host& h) { Room(h, game::SceneManager::OnRight_Room); }},
    {"left_room_bar_hidden", "left room, bar slid away", true,
     [](Host& h) { RoomBarHidden(h, game::SceneManager::OnLeftRoom); }},
    {"middle_room_bar_hidden", "middle room, bar slid away", true,
     [](Host& h) { RoomBarHidden(h, game::SceneManager::OnMain_Room); }},
    {"right_room_bar_hidden", "right room, bar slid away", true,
     [](Host& h) { RoomBarHidden(h, game::SceneManager::OnRight_Room); }},
    {"left_room_mid_game", "left room, items held and used", true,
     [](Host& h) { RoomMidGame(h, game::SceneManager::OnLeftRoom); }},
    {"middle_room_mid_game", "middle room, items held and used", true,
     [](Host& h) { RoomMidGame(h, game::SceneManager::OnMain_Room); }},
    {"right_room_mid_game", "right room, items held and used", true,
     [](Host& h) { RoomMidGame(h, game::SceneManager::OnRight_Room); }},
    {"closeup_11", "moon board over the left room", true,
     [](Host& h) {
         MidGame();
         game::Index_Dismis = 0; // the board still to solve
         CloseUp(h, game::SceneManager::OnLeftRoom, 11);
     }},
    {"closeup_15", "poster and tiles over the right room, stone held", true,
     [](Host& h) {
         MidGame();
         game::Index_Pattern = 1; // the stone pulses in the bar
         CloseUp(h, game::SceneManager::OnRight_Room, 15);
     }},
    {"closeup_17", "ball board over the middle room, balls held and placed", true,
     [](Host& h) {
         MidGame();
         game::Index_YellowBall = 2;
         game::Index_SkyBall = game::Index_RedBall = game::Index_NiloBall = game::Index_PinkBall = 1;
         CloseUp(h, game::SceneManager::OnMain_Room, 17);
     }},
    {"finale", "finale at its fullest: five figures, the endless stream of pieces", false,
     [](Host& h) {
         MidGame();
         game::Index_YellowKey = 1;
         game::SceneManager::OnMain_Room();
         StepFrames(h, 1);
         RunningRoom().OpenCloseUp(22);
         StepFrames(h, 1);
         Tap(h, kMiddle); // puts the key in the door
         // Key turn 1 s later, first batch 3.4 s after that; after 7 s more the oldest pieces
         // land as fast as new ones fall: the stream is as full as it gets.
         StepSeconds(h, 1 + 3.4 + 7.5);
         Expect(CountNodes() > 150, "the figures dance and the pieces fall");
     }},
};

} // namespace

void StepFrames(Host& host, int frames) {
    for (int i = 0; i < frames; ++i)
        host.stepFrame();
}

void StepSeconds(Host& host, double seconds) {
    StepFrames(host, static_cast<int>(std::lround(seconds / engine::Engine::get().animationInterval())));
}

void Tap(Host& host, engine::Vec2 windowPoint) {
    host.inject(engine::TouchPhase::Began, 0, windowPoint);
    host.stepFrame();
    host.inject(engine::TouchPhase::Ended, 0, windowPoint);
    host.stepFrame();
}

std::span<const Screen> Screens() { return kScreens; }

const Screen* FindScreen(std::string_view name) {
    for (const Screen& s : kScreens)
        if (s.name == name) return &s;
    return nullptr;
}

void LaunchGame(const std::string& assetDirectory) {
    game::ResetAllProgress();
    engine::Engine& e = engine::Engine::get();
    e.setAssetDirectory(assetDirectory);
    e.launch(g_app);
}

void EndGame() {
    engine::Engine& e = engine::Engine::get();
    e.shutdown();
    e.textures().clear();
    e.animations().remove("animation1"); // the finale's dance
}

namespace {
int CountBelow(const engine::Node& node) {
    int n = 0;
    for (const auto& child : node.children())
        n += 1 + CountBelow(*child);
    return n;
}
} // namespace

int CountNodes() {
    engine::Scene* scene = engine::Engine::get().runningScene();
    return scene ? CountBelow(*scene) : 0;
}

std::string AssetDirectory() {
    const char* override = std::getenv("QUORVANE_ASSETS");
    return override && *override ? override : QUORVANE_ASSET_DIR;
}

} // namespace bench
