// The game in a web browser. The page (loader.js) has put the picture and sound pack into the
// in-memory file system under /assets before this runs; from here on the browser's animation
// frames drive the engine in fixed steps of its animation interval.
#include "app/game_app.h"
#include "canvas_renderer.h"
#include "frame_pacer.h"
#include "local_storage.h"
#include "script_runner.h"
#include "web_audio.h"
#include "web_window.h"

#include <engine/engine.h>
#include <engine/log.h>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <string_view>

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kAssetDirectory = "/assets";
// Settings live in localStorage under "quorvane/settings.txt", the saved game under
// "quorvane/progress.txt".
constexpr const char* kStoragePrefix = "quorvane/";

struct Host {
    engine::WebWindow window{kCanvas};
    engine::CanvasRenderer renderer{window};
    engine::WebAudio audio;
    engine::LocalStorage storage{kStoragePrefix};
    engine::FramePacer pacer;
    game::GameApp app;
    bool firstFrameReported = false;
};

// Lives for the whole page: the browser keeps calling in after main() has returned.
Host* g_host = nullptr;

// The page's hooks (loader.js): the first picture is on screen; the game cannot run.
EM_JS(void, quorvane_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, quorvane_page_fatal, (const char* message), {
    if (Module.onFatal) Module.onFatal(UTF8ToString(message));
});

// One display frame; `time` is the frame's time stamp in milliseconds, steadier than reading the
// clock here.
EM_BOOL runFrame(double time, void*) {
    Host& host = *g_host;
    engine::Engine& e = engine::Engine::get();
    int steps = host.pacer.advance(time / 1000.0, e.animationInterval());
    for (int i = 0; i < steps; ++i) {
        // Only the last step of a display frame is seen; it draws whatever the skipped ones changed.
        const bool last = i == steps - 1;
        host.renderer.setDrawing(last);
        if (last && steps > 1) e.redrawNextFrame();
        e.stepFrame();
    }
    if (!host.firstFrameReported && host.renderer.framesDrawn() > 0 && e.runningScene()) {
        host.firstFrameReported = true;
        quorvane_page_first_frame();
    }
    return EM_TRUE; // again at the next display frame
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Host& host = *g_host;
    engine::Engine& e = engine::Engine::get();
    if (event->hidden) {
        host.audio.setPageHidden(true);
        e.enterBackground();
    } else {
        // The time spent hidden is not game time.
        host.pacer.restart();
        host.audio.setPageHidden(false);
        e.enterForeground();
    }
    return EM_FALSE;
}

} // namespace

// For the page and its tests: the scripted run's `state` and `nodes` lines, as JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvane_state_json() {
    static std::string json;
    json = quorvane::StateJson();
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvane_nodes_json() {
    static std::string json;
    json = quorvane::NodesJson();
    return json.c_str();
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--debug-log") engine::setDebugLogEnabled(true);

    g_host = new Host;
    Host& host = *g_host;
    if (!host.renderer.isReady()) {
        quorvane_page_fatal("This browser cannot draw the game: the page has no 2D canvas.");
        return 1;
    }

    engine::Engine& e = engine::Engine::get();
    e.installBackends({&host.window, &host.renderer, &host.audio, &host.storage});
    e.setAssetDirectory(kAssetDirectory);
    host.audio.preloadDirectory(kAssetDirectory);
    if (!e.launch(host.app) || !e.view()) {
        quorvane_page_fatal("The game could not open its view on the page.");
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, false, onVisibilityChange);
    // The browser's animation frames, at the display's own rate; they pause while the page is hidden.
    emscripten_request_animation_frame_loop(runFrame, nullptr);
    return 0;
}
