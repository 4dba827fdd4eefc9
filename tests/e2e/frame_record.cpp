// The whole game played by the walkthrough on the desktop backend (SDL's software renderer,
// offscreen) at one window shape, with a hash of the pixels at every moment worth seeing: each
// screen and close-up as it opens, and the frame before every touch (so every close-up just before
// the tap that closes it, and every room before each tap in it). Each moment's frame is drawn whole
// from the scene as it stands, so the list does not depend on how fast pictures came in: two builds
// whose lists match draw the same pixels.
//
//   frame_record WALKTHROUGH WxH [--check] [--png DIR]
//
// Prints one line a moment: its number, the screen, the open close-up, what it is, and the hash
// of its pixels (red, green and blue, rows from the top). --png also writes each moment's frame
// as DIR/NNNN.png. --check also compares, after every frame that drew anything, what the window
// shows with that frame drawn again whole, and exits 1 at the first frame where they differ.
#include "desktop_host.h"
#include "sdl_platform.h"
#include "sdl_renderer.h"
#include "sdl_window.h"
#include "walkthrough.h"

#include "app/game_app.h"
#include "app/progress.h"
#include "app/screen_info.h"

#include <engine/engine.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint64_t HashColours(const std::vector<std::uint8_t>& rgba) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        h = (h ^ rgba[i]) * 1099511628211ull;
    }
    return h;
}

class RecordingHost : public quorvane::Host {
public:
    RecordingHost(engine::SdlPlatform& platform, bool check, std::string pngDir)
        : platform_(platform), inner_(platform), check_(check), pngDir_(std::move(pngDir)) {}

    void stepFrame() override {
        const std::uint64_t drawn = engine::Engine::get().drawnFrameCount();
        inner_.stepFrame();
        ++frames_;
        if (check_ && engine::Engine::get().drawnFrameCount() != drawn) checkShown();
        const game::ScreenInfo now = game::DescribeRunningScreen();
        if (now.screen != screen_ || now.closeup != closeup_) {
            screen_ = std::string(now.screen);
            closeup_ = now.closeup;
            moment("opened");
        }
    }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override {
        if (phase == engine::TouchPhase::Began) moment("before a touch");
        inner_.inject(phase, id, p);
    }
    void pressKey(engine::Key key) override { inner_.pressKey(key); }
    bool screenshot(const std::string& path, std::string& error) override { return inner_.screenshot(path, error); }

    bool failed() const { return unlike_ > 0; }
    void summary() const {
        const engine::SdlRenderer& r = platform_.renderer();
        std::fprintf(stderr,
                     "frame_record: %d frames, %d moments, %d frames checked, %d unlike a whole frame; %d drawn in "
                     "part, %d with nothing to draw, %d begun from the layer\n",
                     frames_, moments_, checked_, unlike_, r.partFrameCount(), r.unchangedFrameCount(),
                     r.layerFrameCount());
    }

private:
    void moment(const char* what) {
        engine::Engine::get().drawScene();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        if (!platform_.renderer().readFrame(rgba, w, h, error)) {
            std::fprintf(stderr, "frame_record: %s\n", error.c_str());
            std::exit(1);
        }
        ++moments_;
        std::printf("%04d\t%s\t%d\t%s\t%016llx\n", moments_, screen_.c_str(), closeup_, what,
                    static_cast<unsigned long long>(HashColours(rgba)));
        if (!pngDir_.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/%04d.png", moments_);
            engine::writePng(pngDir_ + name, w, h, rgba.data());
        }
    }

    // What the window shows against the same quads drawn whole.
    void checkShown() {
        SDL_Renderer* renderer = platform_.window().renderContext()->renderer;
        const SDL_Point size = platform_.window().sizeInPixels();
        std::vector<std::uint8_t> shown(static_cast<std::size_t>(size.x) * size.y * 4), whole;
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), size.x * 4) != 0) return;
        int w = 0, h = 0;
        std::string error;
        if (!platform_.renderer().readFrame(whole, w, h, error) || whole.size() != shown.size()) return;
        ++checked_;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown.size(); i += 4)
            differing += shown[i] != whole[i] || shown[i + 1] != whole[i + 1] || shown[i + 2] != whole[i + 2];
        if (differing == 0) return;
        ++unlike_;
        std::fprintf(stderr, "frame_record: frame %d (%s, close-up %d): %zu pixels unlike the frame drawn whole\n",
                     frames_, screen_.c_str(), closeup_, differing);
        summary();
        std::exit(1);
    }

    engine::SdlPlatform& platform_;
    quorvane::DesktopHost inner_;
    bool check_;
    std::string pngDir_;
    std::string screen_;
    int closeup_ = -1;
    int frames_ = 0, moments_ = 0, checked_ = 0, unlike_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int w = 0, h = 0;
    if (argc < 3 || std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: frame_record WALKTHROUGH WxH [--check] [--png DIR]\n");
        return 2;
    }
    bool check = false;
    std::string pngDir;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            pngDir = argv[++i];
    }
    quorvane::Walkthrough walkthrough;
    std::string error;
    if (!walkthrough.load(argv[1], error)) {
        std::fprintf(stderr, "frame_record: %s\n", error.c_str());
        return 2;
    }
    engine::SdlOptions options;
    options.window = {static_cast<float>(w), static_cast<float>(h)};
    options.softwareRenderer = true;
    options.vsync = false;
    options.followWindowFocus = false;
    options.sound = false;
    auto platform = engine::SdlPlatform::create(options, error);
    if (!platform) {
        std::fprintf(stderr, "frame_record: %s\n", error.c_str());
        return 1;
    }
    platform->install();
    game::ResetAllProgress();
    game::GameApp app(true);
    engine::Engine& e = engine::Engine::get();
    e.setAssetDirectory(QUORVANE_ASSET_DIR);
    if (const char* assets = std::getenv("QUORVANE_ASSETS")) e.setAssetDirectory(assets);
    e.launch(app);
    RecordingHost host(*platform, check, pngDir);
    const bool finished = walkthrough.finish(host, error);
    host.summary();
    e.shutdown();
    if (!finished) {
        std::fprintf(stderr, "frame_record: the walkthrough stopped: %s\n", error.c_str());
        return 1;
    }
    return host.failed() ? 1 : 0;
}
