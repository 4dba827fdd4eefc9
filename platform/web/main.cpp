// The game in a web browser. The page (loader.js) has put the picture and sound pack into the
// in-memory file system under /assets before this runs; from here on the browser's animation
// frames drive the engine in fixed steps of its animation interval.
#include "app/autosave.h"
#include "app/game_app.h"
#include "app/settings.h"
#include "app/strings.h"
#include "canvas_renderer.h"
#include "frame_pacer.h"
#include "local_storage.h"
#include "script_runner.h"
#include "web_audio.h"
#include "web_window.h"

#include <engine/engine.h>
#include <engine/log.h>

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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
    // The game stops while the page is hidden, while the page asks the player to turn a phone, and
    // for good once another tab plays.
    bool hidden = false;
    bool turned = false;
    bool handedOver = false;
    bool paused = false;
    std::string spoken; // what the page's live region reads
};

// Lives for the whole page: the browser keeps calling in after main() has returned.
Host* g_host = nullptr;
// Whether the whole pack is in the file system; set by the page before main() runs, too.
bool g_packComplete = true;

// The page's JavaScript below is kept as written: clang-format would read it as C++ (it
// splits `===`).
// clang-format off
// The page's hooks (loader.js): the first picture is on screen; the game cannot run.
EM_JS(void, quorvane_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, quorvane_page_fatal, (const char* message), {
    if (Module.onFatal) Module.onFatal(UTF8ToString(message));
});
// Whether the page has every file of a screen (the manifest lists each screen's files).
EM_JS(int, quorvane_page_screen_files_in, (const char* screen), {
    return Module.screenFilesIn ? (Module.screenFilesIn(UTF8ToString(screen)) ? 1 : 0) : 1;
});
// Tells the game whether the player asks the browser for less motion, now and whenever that changes.
EM_JS(void, quorvane_page_watch_motion, (), {
    if (!window.matchMedia) return;
    var query = matchMedia('(prefers-reduced-motion: reduce)');
    _quorvane_set_reduced_motion(query.matches ? 1 : 0);
    var changed = function (event) { _quorvane_set_reduced_motion(event.matches ? 1 : 0); };
    if (query.addEventListener) query.addEventListener('change', changed);
    else if (query.addListener) query.addListener(changed);
});
// The words a screen reader should read (the hint card's), into the page's live region.
EM_JS(void, quorvane_page_speak, (const char* words), {
    var region = document.getElementById('spoken');
    if (region) region.textContent = UTF8ToString(words);
});

EM_JS(void, quorvane_page_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

// One display frame; `time` is the frame's time stamp in milliseconds, steadier than reading the
// clock here.
EM_BOOL runFrame(double time, void*) {
    Host& host = *g_host;
    engine::Engine& e = engine::Engine::get();
    e.setPackComplete(g_packComplete);
    int steps = host.pacer.advance(time / 1000.0, e.animationInterval());
    for (int i = 0; i < steps; ++i) {
        // Only the last step of a display frame is seen; it draws whatever the skipped ones changed.
        const bool last = i == steps - 1;
        host.renderer.setDrawing(last);
        if (last && steps > 1) e.redrawNextFrame();
        e.stepFrame();
    }
    if (e.spokenText() != host.spoken) {
        host.spoken = e.spokenText();
        quorvane_page_speak(host.spoken.c_str());
    }
    if (!host.firstFrameReported && host.renderer.framesDrawn() > 0 && e.runningScene()) {
        host.firstFrameReported = true;
        quorvane_page_first_frame();
    }
    return EM_TRUE; // again at the next display frame
}

// Stops or restarts the game and its sound when the reasons to pause change.
void updatePause() {
    Host& host = *g_host;
    engine::Engine& e = engine::Engine::get();
    bool pause = host.hidden || host.turned || host.handedOver;
    if (pause == host.paused) return;
    host.paused = pause;
    if (pause) {
        host.audio.setPageHidden(true);
        e.enterBackground();
    } else {
        // The time spent paused is not game time.
        host.pacer.restart();
        host.audio.setPageHidden(false);
        e.enterForeground();
    }
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    g_host->hidden = event->hidden;
    updatePause();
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

// The system's wish for less motion (prefers-reduced-motion), whenever it changes; the player's
// own choice in the options stands above it. Screens set up from now on follow it.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_set_reduced_motion(int reduced) {
    game::SetSystemReducesMotion(reduced != 0);
}

// The page's "turn your device" notice: while it shows, the game is paused.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_set_turned(int turned) {
    if (!g_host) return;
    g_host->turned = turned != 0;
    updatePause();
}

// Another tab of the game is to play: this one saves what changed, stops saving and stands still.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_hand_over() {
    if (!g_host) return;
    game::AutoSave::HandOver();
    g_host->handedOver = true;
    updatePause();
}

// Whether another tab saved a later game than the one this tab plays on from: this tab no longer
// saves, and the page says so.
extern "C" EMSCRIPTEN_KEEPALIVE int quorvane_overtaken() { return game::AutoSave::Overtaken() ? 1 : 0; }

// The page streams the pack in behind the menu and says when all of it is in; until then the
// screens that need the rest wait for it.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_set_pack_complete(int complete) {
    g_packComplete = complete != 0;
    engine::Engine::get().setPackComplete(g_packComplete);
}

// Whether the game waits for files (the player asked for a screen whose files are still coming):
// the page then shows a small loading sign.
extern "C" EMSCRIPTEN_KEEPALIVE int quorvane_pack_awaited() {
    return g_host && engine::Engine::get().packAwaited() ? 1 : 0;
}

// The screen the game waits for (empty when none): the page fetches its files first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvane_awaited_screen() {
    return engine::Engine::get().awaitedScreen().c_str();
}

// More files have arrived: the music starts if it was waiting for its file, and the sounds are
// decoded ahead of their first use.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_files_added() {
    if (!g_host) return;
    engine::Engine::get().audio().filesAdded();
    g_host->audio.preloadDirectory(kAssetDirectory);
}

// The bytes of the WebAssembly memory, for the page's tests: it grows and never shrinks.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned long quorvane_heap_bytes() { return emscripten_get_heap_size(); }

// How the running screen is fitted into the window: the size it was laid out for and the
// uniform scale and offset (bottom-left origin) that place it, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvane_fit_json() {
    static std::string json;
    engine::Engine& e = engine::Engine::get();
    engine::Size scene = e.sceneSize();
    engine::Size window = e.windowSize();
    engine::AffineTransform fit = e.sceneToWindow();
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"scene\":[%g,%g],\"window\":[%g,%g],\"scale\":%g,\"x\":%g,\"y\":%g,\"paused\":%s}", scene.width,
                  scene.height, window.width, window.height, fit.a, fit.tx, fit.ty,
                  g_host && g_host->paused ? "true" : "false");
    json = text;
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

    // The browser's languages, best first, pick the game's until the player picks one.
    std::vector<std::string> languages;
    const std::string list = emscripten_run_script_string(
        "(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''])"
        ".join(',')");
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) languages.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    game::SetSystemLanguages(std::move(languages));
    // Less motion until the player says otherwise, where the system asks for it (followed as it
    // changes); a phone's vibration for the game's short buzzes (a page elsewhere has none, or
    // ignores it).
    quorvane_page_watch_motion();
    game::SetVibrator(quorvane_page_vibrate);

    engine::Engine& e = engine::Engine::get();
    e.installBackends({&host.window, &host.renderer, &host.audio, &host.storage});
    // The browser decodes the pictures, and the renderer draws its copies.
    e.textures().setPictureHost(&host.renderer);
    e.setAssetDirectory(kAssetDirectory);
    e.setScreenFilesCheck([](const std::string& screen) { return quorvane_page_screen_files_in(screen.c_str()) != 0; });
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
