// Memory over many screen switches: the texture memory the cache holds after each switch (with
// the purge the game makes at every switch), and the resident memory of the process, over 50
// switches between the rooms made with the rooms' own buttons.
//
//   memory_bench [--desktop] [--switches N] [--trace]
//       headless by default; --desktop draws every frame with the desktop backend (offscreen,
//       the renderer it picks; SDL_RENDER_DRIVER=software names one). --trace prints every switch.
//       Prints rows of the scripts/bench table.
//   memory_bench --plain-sdl
//       the same pattern in plain SDL without the engine: what the renderer itself keeps.
//   memory_bench --single-screens WALKTHROUGH
//       the screens of a whole game, one a line: the menu, each room, each close-up the
//       walkthrough opens (named ROOM+N, over the room it is opened from) and the finale.
//   memory_bench --peak SCREEN|whole-game WALKTHROUGH [--desktop]
//       a fresh game goes to SCREEN and settles there, or plays the whole WALKTHROUGH; prints the
//       peak resident bytes of the process. scripts/bench weighs every screen in a process of its
//       own and divides the whole game's peak by the heaviest.
#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_info.h"
#include "bench_common.h"
#include "bench_screens.h"
#include "closeup/closeup_table.h"
#include "headless_host.h"
#include "headless_platform.h"
#include "rooms/room.h"
#include "script_runner.h"
#include "walkthrough.h"

#include <engine/engine.h>
#include <engine/texture.h>

#if QUORVANE_HAVE_SDL
#include "desktop_host.h"
#include "sdl_platform.h"
#include "sdl_renderer.h"
#include "sdl_window.h"

#include <SDL2/SDL.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Window points of the buttons, on the 1024 by 768 window.
constexpr engine::Vec2 kPlay{500, 150};
constexpr engine::Vec2 kNext{995, 722};
constexpr engine::Vec2 kBack{35, 722};

struct TextureMemory {
    std::size_t textures = 0;
    double bytes = 0;
};

// The cache has no way to list what it holds, but it answers for a name: every picture of the
// pack is asked for, and the ones held are weighed (their decoded pixels).
class TextureScale {
public:
    explicit TextureScale(const std::string& assets) {
        for (const auto& entry : std::filesystem::directory_iterator(assets)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") files_.push_back(entry.path().filename().string());
        }
    }
    TextureMemory weigh() const {
        engine::TextureCache& cache = engine::Engine::get().textures();
        TextureMemory m;
        for (const std::string& file : files_) {
            if (!cache.contains(file)) continue;
            ++m.textures;
            const auto texture = cache.load(file);
            m.bytes += static_cast<double>(texture->width) * texture->height * 4;
        }
        return m;
    }
    // Textures held that are not pictures of the pack (placeholders for missing files).
    std::size_t unweighed(const TextureMemory& m) const { return engine::Engine::get().textures().size() - m.textures; }

private:
    std::vector<std::string> files_;
};

struct Sample {
    std::string screen;
    TextureMemory textures;
    double resident = 0;
};

std::string RunningScreen() { return std::string(game::DescribeRunningScreen().screen); }

int Run(bench::Host& host, const char* platform, int switches, bool trace) {
    const std::string assets = bench::AssetDirectory();
    TextureScale scale(assets);
    bench::StepSeconds(host, 3);
    bench::Tap(host, kPlay);
    bench::StepFrames(host, 2);

    // Left, middle, right, middle, left, ...: next, next, back, back.
    std::vector<Sample> samples;
    for (int i = 0; i < switches; ++i) {
        const bool forward = i % 4 < 2;
        const std::string before = RunningScreen();
        bench::Tap(host, forward ? kNext : kBack);
        Sample s{RunningScreen(), scale.weigh(), bench::ResidentBytes()};
        if (s.screen == before) {
            std::fprintf(stderr, "memory_bench: switch %d did not happen (still %s)\n", i + 1, before.c_str());
            return 1;
        }
        if (trace)
            std::fprintf(stderr, "switch %2d to %-10s %2zu textures %s, resident %s\n", i + 1, s.screen.c_str(),
                         s.textures.textures, bench::Bytes(s.textures.bytes).c_str(), bench::Bytes(s.resident).c_str());
        samples.push_back(s);
        bench::StepSeconds(host, 0.5);
    }

    const std::size_t half = samples.size() / 2;
    auto most = [&](std::size_t from, std::size_t to, auto value) {
        double m = 0;
        for (std::size_t i = from; i < to; ++i)
            m = std::max(m, value(samples[i]));
        return m;
    };
    auto bytes = [](const Sample& s) { return s.textures.bytes; };
    auto resident = [](const Sample& s) { return s.resident; };
    const double texturesFirst = most(0, half, bytes), texturesSecond = most(half, samples.size(), bytes);
    const double residentFirst = most(0, half, resident), residentSecond = most(half, samples.size(), resident);
    std::size_t least = samples[0].textures.textures, held = 0;
    for (const Sample& s : samples) {
        least = std::min(least, s.textures.textures);
        held = std::max(held, s.textures.textures);
    }

    const std::string name = bench::Format("memory %d switches (%s)", switches, platform);
    bench::PrintRow(
        name, bench::Format("texture memory ceiling, switches 1-%zu vs %zu-%zu", half, half + 1, samples.size()),
        bench::Format("%s vs %s", bench::Bytes(texturesFirst).c_str(), bench::Bytes(texturesSecond).c_str()),
        "does not grow", bench::YesNo(texturesSecond <= texturesFirst));
    bench::PrintRow(name, "textures held after a switch (fewest-most); not in the pack",
                    bench::Format("%zu-%zu; %zu", least, held, scale.unweighed(samples.back().textures)), "-", "-");
    // The allocator keeps a freed picture or two before it hands the pages back, so the resident
    // figure moves by a background's size from one switch to the next; a leak would climb.
    bench::PrintRow(
        name, bench::Format("resident ceiling, switches 1-%zu vs %zu-%zu", half, half + 1, samples.size()),
        bench::Format("%s vs %s", bench::Bytes(residentFirst).c_str(), bench::Bytes(residentSecond).c_str()),
        "does not grow (1 MiB slack)", bench::YesNo(residentSecond <= residentFirst + 1024 * 1024));
    bench::PrintRow(name, "peak resident of the process", bench::Bytes(bench::PeakResidentBytes()), "-", "-");
    if (trace || std::strcmp(platform, "headless") != 0) return 0;

    // What the heaviest screens hold: every close-up over the left room, and the finale. The
    // room is entered twice, so that the purge of the second switch leaves the room's pictures
    // alone in the cache.
    int heaviest = 0;
    double heaviestBytes = 0;
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        const int index = row.number;
        for (int twice = 0; twice < 2; ++twice) {
            game::SceneManager::OnLeftRoom();
            bench::StepFrames(host, 1);
        }
        auto* room = dynamic_cast<game::Room*>(engine::Engine::get().runningScene()->children().front().get());
        if (!room) return 1;
        room->OpenCloseUp(index);
        bench::StepSeconds(host, 1);
        const double closeupBytes = scale.weigh().bytes;
        if (closeupBytes > heaviestBytes) heaviestBytes = closeupBytes, heaviest = index;
    }
    game::ResetAllProgress();
    for (int twice = 0; twice < 2; ++twice) {
        game::SceneManager::OnMain_Room();
        bench::StepFrames(host, 1);
    }
    bench::FindScreen("finale")->enter(host);
    const double finale = scale.weigh().bytes;
    bench::PrintRow(name, "texture memory, room and close-up: heaviest; the finale at its fullest",
                    bench::Format("%s (close-up %d); %s", bench::Bytes(heaviestBytes).c_str(), heaviest,
                                  bench::Bytes(finale).c_str()),
                    "-", "-");
    return 0;
}

// The rooms by the names the walkthrough gives them.
struct RoomEntry {
    const char* name;
    void (*go)();
};
constexpr RoomEntry kRooms[] = {
    {.name = "LeftRoom", .go = game::SceneManager::OnLeftRoom},
    {.name = "Main_Room", .go = game::SceneManager::OnMain_Room},
    {.name = "Right_Room", .go = game::SceneManager::OnRight_Room},
};

const RoomEntry* FindRoom(const std::string& name) {
    for (const RoomEntry& r : kRooms)
        if (name == r.name) return &r;
    return nullptr;
}

// Every screen the walkthrough shows, in the order it first shows them; each close-up named after
// the room it is opened from there ("LeftRoom+11").
std::vector<std::string> SingleScreens(std::istream& walkthrough) {
    std::vector<std::string> screens = {"menu"};
    auto add = [&](const std::string& name) {
        if (std::find(screens.begin(), screens.end(), name) == screens.end()) screens.push_back(name);
    };
    std::string line, room;
    while (std::getline(walkthrough, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string command, argument;
        if (!(words >> command >> argument)) continue;
        if (command == "screen" && FindRoom(argument)) {
            room = argument;
            add(room);
        } else if (command == "closeup" && argument != "0" && !room.empty()) {
            add(room + "+" + argument);
        }
    }
    screens.push_back("finale");
    return screens;
}

// A fresh game taken to one screen and left to settle there.
bool EnterSingleScreen(bench::Host& host, const std::string& screen, bool desktop) {
    const std::size_t plus = screen.find('+');
    const RoomEntry* room = FindRoom(screen.substr(0, plus));
    if (screen == "menu") {
        bench::StepSeconds(host, 3);
    } else if (screen == "finale") {
        bench::FindScreen("finale")->enter(host);
    } else if (!room) {
        std::fprintf(stderr, "memory_bench: no screen %s\n", screen.c_str());
        return false;
    } else {
        room->go();
        bench::StepFrames(host, 1);
        if (plus != std::string::npos) {
            const int index = std::atoi(screen.c_str() + plus + 1);
            auto* shown = dynamic_cast<game::Room*>(engine::Engine::get().runningScene()->children().front().get());
            if (!shown) return false;
            shown->OpenCloseUp(index);
            bench::StepSeconds(host, 3);
            if (game::DescribeRunningScreen().closeup != index) {
                std::fprintf(stderr, "memory_bench: close-up %d did not open\n", index);
                return false;
            }
        } else {
            bench::StepSeconds(host, 3);
        }
    }
    // Frames run faster than pictures decode: the screen is weighed once every picture it shows
    // is in and drawn.
    if (desktop) {
        engine::Engine::get().drawScene();
        bench::StepFrames(host, 2);
    }
    return true;
}

// Frames run back to back, far faster than the picture worker decodes: a whole game would pass
// its screens before their pictures are in. Each frame here waits for the worker, so that what
// is held is what play at 60 frames a second holds once a screen's pictures have come in.
class DecodedHost : public bench::Host {
public:
    explicit DecodedHost(bench::Host& inner) : inner_(inner) {}
    void stepFrame() override {
        inner_.stepFrame();
        engine::Engine::get().textures().finishDecoding();
    }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { inner_.inject(phase, id, p); }
    void pressKey(engine::Key key) override { inner_.pressKey(key); }
    bool screenshot(const std::string& path, std::string& error) override { return inner_.screenshot(path, error); }

private:
    bench::Host& inner_;
};

int Peak(bench::Host& platformHost, const std::string& screen, const std::string& walkthrough, bool desktop) {
    DecodedHost host(platformHost);
    if (screen == "whole-game") {
        std::ifstream source(walkthrough);
        if (!source) {
            std::fprintf(stderr, "memory_bench: cannot read %s\n", walkthrough.c_str());
            return 1;
        }
        std::istringstream script(quorvane::WalkthroughAsScript(source));
        std::ostringstream out, err;
        quorvane::ScriptRunner runner(host, out, err);
        if (runner.run(script) != 0) {
            std::fprintf(stderr, "memory_bench: the walkthrough failed: %s\n", err.str().c_str());
            return 1;
        }
    } else if (!EnterSingleScreen(host, screen, desktop)) {
        return 1;
    }
    std::printf("%.0f\n", bench::PeakResidentBytes());
    return 0;
}

#if QUORVANE_HAVE_SDL
// Plain SDL, no engine: a full-window picture made, drawn once and destroyed, 50 times over, as
// a screen switch does with its background. Shows whether the renderer gives back what it is
// given, with and without waiting for the drawing to finish after each present.
int PlainSdl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "memory_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("memory_bench", 0, 0, 1024, 768, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "memory_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    using Finish = void (*)();
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    std::vector<std::uint8_t> pixels(1024 * 768 * 4, 128);
    for (bool wait : {false, true}) {
        if (wait && (!finish || std::strncmp(info.name, "opengl", 6) != 0)) break;
        double first = 0;
        for (int i = 0; i < 50; ++i) {
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1024, 768);
            SDL_UpdateTexture(t, nullptr, pixels.data(), 1024 * 4);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, t, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            if (wait) finish();
            SDL_DestroyTexture(t);
            if (i == 4) first = bench::ResidentBytes();
        }
        const double growth = bench::ResidentBytes() - first;
        bench::PrintRow(bench::Format("memory plain SDL (%s)", info.name),
                        wait ? "resident growth, 45 more pictures, glFinish after each present"
                             : "resident growth, 45 more pictures made, drawn, destroyed",
                        bench::Format("%+.1f MiB", growth / (1024 * 1024)), "-", "-");
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
#endif

// Runs `measure` on a freshly launched game, headless or on the desktop backend (offscreen, the
// renderer it picks), with a name for the platform.
template <typename Measure> int OnFreshGame(bool desktop, Measure measure) {
    if (!desktop) {
        engine::HeadlessPlatform platform{std::string{}};
        platform.install();
        bench::LaunchGame(bench::AssetDirectory());
        quorvane::HeadlessHost host(platform);
        int status = measure(host, std::string("headless"));
        bench::EndGame();
        return status;
    }
#if QUORVANE_HAVE_SDL
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlOptions options;
    options.vsync = false;
    options.followWindowFocus = false;
    std::string error;
    auto platform = engine::SdlPlatform::create(options, error);
    if (!platform) {
        std::fprintf(stderr, "memory_bench: %s\n", error.c_str());
        return 1;
    }
    platform->install();
    bench::LaunchGame(bench::AssetDirectory());
    quorvane::DesktopHost host(*platform);
    const std::string name = std::string("desktop, ") + platform->window().renderContext()->info.name;
    int status = measure(host, name);
    bench::EndGame();
    return status;
#else
    std::fprintf(stderr, "memory_bench: this build has no desktop backend\n");
    return 1;
#endif
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--single-screens") == 0) {
        std::ifstream walkthrough(argv[2]);
        if (!walkthrough) {
            std::fprintf(stderr, "memory_bench: cannot read %s\n", argv[2]);
            return 1;
        }
        for (const std::string& screen : SingleScreens(walkthrough))
            std::printf("%s\n", screen.c_str());
        return 0;
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--peak") == 0) {
        const bool desktop = argc == 5 && std::strcmp(argv[4], "--desktop") == 0;
        if (argc == 5 && !desktop) return 2;
        const std::string screen = argv[2], walkthrough = argv[3];
        return OnFreshGame(
            desktop, [&](bench::Host& host, const std::string&) { return Peak(host, screen, walkthrough, desktop); });
    }
    bool desktop = false, trace = false, plain = false;
    int switches = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--desktop") == 0) {
            desktop = true;
        } else if (std::strcmp(argv[i], "--plain-sdl") == 0) {
            plain = true;
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (std::strcmp(argv[i], "--switches") == 0 && i + 1 < argc) {
            switches = std::max(2, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: memory_bench [--desktop | --plain-sdl] [--switches N] [--trace]\n"
                                 "       memory_bench --single-screens WALKTHROUGH\n"
                                 "       memory_bench --peak SCREEN|whole-game WALKTHROUGH [--desktop]\n");
            return 2;
        }
    }
#if QUORVANE_HAVE_SDL
    if (plain) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return PlainSdl();
    }
#else
    if (plain) {
        std::fprintf(stderr, "memory_bench: this build has no desktop backend\n");
        return 1;
    }
#endif
    return OnFreshGame(desktop, [&](bench::Host& host, const std::string& platform) {
        return Run(host, platform.c_str(), switches, trace);
    });
}
