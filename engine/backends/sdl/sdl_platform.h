// The desktop platform: an SDL window, its renderer, SDL_mixer sound and the store in files, and the
// frame loop that drives the engine with them. The host's main() needs nothing of SDL itself.
//
//     std::string error;
//     auto platform = engine::SdlPlatform::create(options, error);
//     if (!platform) { print error; return 1; }
//     platform->install();
//     engine.launch(app);                    // the game opens the window through View::create()
//     while (platform->runFrame(engine)) {}
//     // the platform's destructor shuts the engine down and closes the window
//
// The window state reaches the game through the engine: minimising the window or leaving it calls
// the background handler, coming back calls the foreground handler, each once per change. Closing
// the window ends the loop; Escape, M and the focus keys go to the game as keys, F switches
// fullscreen.
//
// Without a display, SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen) still draws, so a
// scripted run can take screenshots; SDL_AUDIODRIVER=dummy gives a sound device that hears nothing.
// One platform at a time per process.
#pragma once

#include "engine/geometry.h"
#include "engine/keys.h"
#include "engine/touch.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Engine;
class SdlAudio;
class SdlRenderer;
class SdlWindow;
class StorageBackend;

struct SdlOptions {
    Size window{1024, 768}; // points
    bool fullscreen = false;
    // Draws without the graphics card: the same pixels everywhere, for tests and benchmarks.
    // SDL_RENDER_DRIVER=software in the environment does the same.
    bool softwareRenderer = false;
    bool vsync = true;
    // Minimising or leaving the window sends the game to the background. A scripted run that drives
    // background and foreground itself turns this off.
    bool followWindowFocus = true;
    // Where the store's files live; empty keeps the store in memory only.
    std::string dataDirectory;
    // Off: no sound device is opened at all (benchmarks that measure drawing alone).
    bool sound = true;
};

class SdlPlatform {
public:
    // Starts SDL's video and events. Null, with a reason in `error`, when no display can be
    // opened. Sound starts once the first frame is shown, so that nothing of it delays that frame:
    // SDL_mixer loads on a thread of its own, then the device opens (silence and one warning where
    // there is none) and the music asked for meanwhile begins.
    static std::unique_ptr<SdlPlatform> create(const SdlOptions& options, std::string& error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Installs the window, renderer, audio and storage into the engine.
    void install();

    // One turn of the desktop loop: handles the pending events, runs one frame (which presents),
    // then sleeps until the next frame is due by the engine's animation interval. While the frame
    // loop is stopped it only waits for events. A still screen with nothing due for some frames
    // (Engine::quietFrames()) waits for an event or for the frame that is due, whichever comes
    // first, and walks no scene meanwhile. False once the player has asked to quit.
    bool runFrame(Engine& engine);
    // Handles the pending events and runs one frame at once, without waiting: scripted runs.
    void stepFrame(Engine& engine);
    // Handles the pending events: input to the window's touches, window changes to the engine.
    void pollEvents(Engine& engine);

    // For a scripted run: a touch at a window point (origin bottom-left, y up) for the next frame,
    // and the last frame as a PNG file.
    void inject(TouchPhase phase, int id, Vec2 windowPoint);
    void pressKey(Key key);
    bool screenshot(const std::string& path, std::string& error);
    // Resizes the window (points), as its user would; the next frame sees the new size.
    bool resizeWindow(Size size, std::string& error);

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    // True between a background call and the foreground call that follows it.
    bool inBackground() const { return background_; }

    SdlWindow& window() { return *window_; }
    SdlRenderer& renderer() { return *renderer_; }
    SdlAudio& audio() { return *audio_; }
    StorageBackend& storage() { return *storage_; }

private:
    explicit SdlPlatform(const SdlOptions& options);
    void goBackground(Engine& engine);
    void goForeground(Engine& engine);
    void pace(double interval);
    void sleepQuiet(Engine& engine, std::uint64_t quiet);
    // The longest wait for an event on a still screen, in frames.
    static constexpr std::uint64_t kMostQuietFrames = 60;
    void startSoundAfterFirstFrame(Engine& engine);

    SdlOptions options_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<StorageBackend> storage_;
    bool quit_ = false;
    bool background_ = false;
    bool clockRunning_ = false;
    bool eventsWake_ = true; // the video driver can wait for an event
    enum class Sound { Off, Due, Loading, Started } sound_ = Sound::Due;
    std::chrono::steady_clock::time_point nextFrame_;
};

} // namespace engine
