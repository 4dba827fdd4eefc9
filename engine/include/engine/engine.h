// The engine: owns the frame loop and every service the game uses.
//
// One frame, as run by stepFrame(): what waited for the whole pack, once it is in, then input
// (touches to buttons and listeners, then keys), then timers, then actions, then drawing, then
// the application's end-of-frame handler, then the store's pending writes, then the release of
// nodes removed during the frame. While the frame loop is stopped, stepFrame() does nothing and game time
// stands still.
//
// Drawing happens only when the frame would look different from the one on screen: another
// window size, a picture, place or opacity changed, a node shown, hidden, added or removed. A
// still screen costs its game logic and nothing more. Quads hidden under a later one that covers
// the window with an opaque picture are not drawn. While a picture the frame shows is still being
// decoded, the window keeps the last frame it showed (never half a screen) until it is in. A
// window that has shown nothing yet waits for its first frame's pictures instead, and until then
// no other picture is decoded. Quads wholly outside the window are not drawn.
//
// A host installs its backends, calls launch() with its application, then calls stepFrame()
// once per animation interval.
//
// A host whose game runs only inside frames (the desktop loop) says so with
// setSkipsStillFrames(): a frame in which nothing runs (no input, no timer, no action, nothing
// from the host) then does not walk the scene at all, and quietFrames() tells it how many frames
// ahead nothing is due, so that it may wait for an event instead of running them one by one.
#pragma once

#include "engine/animation.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/data_files.h"
#include "engine/focus.h"
#include "engine/geometry.h"
#include "engine/keys.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/store.h"
#include "engine/texture.h"
#include "engine/touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ActionManager;
class KeyDispatcher;
class AudioBackend;
class DrawList;
class Renderer;
class StorageBackend;
class TouchDispatcher;
class TouchListener;
class WindowBackend;

struct Backends {
    WindowBackend* window = nullptr;
    Renderer* renderer = nullptr; // null: nothing is drawn
    AudioBackend* audio = nullptr;
    StorageBackend* storage = nullptr;
};

// There is one, for the whole process: its members keep the order they are read in, whatever
// padding that leaves.
class Engine { // NOLINT(clang-analyzer-optin.performance.Padding)
public:
    static Engine& get();

    // Host side
    void installBackends(const Backends& backends);
    const Backends& backends() const { return backends_; }
    void setAssetDirectory(const std::string& dir);
    const std::string& assetDirectory() const { return assetDir_; }
    // Asks the application for its context attributes, then runs its launch handler.
    bool launch(Application& app);
    void enterBackground();
    void enterForeground();
    void stepFrame();
    // Releases the running scene and writes pending store and file changes; the engine can launch
    // again.
    void shutdown();

    // Application services
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }
    // The window's size now, in points; a screen built now is laid out for it.
    Size windowSize() const;
    // Device pixels per window point; 1 without a window.
    float pixelsPerPoint() const;
    // The size the running scene was laid out for (the window's size when the scene was made);
    // the window's size when no scene runs.
    Size sceneSize() const;
    // Scene points to window points: the running scene scaled uniformly to fit the window as it
    // is now and centred in it, so that a window that changes size under a running scene still
    // shows all of it and nothing past its edges (the free strips are drawn black, and a touch that
    // begins there reaches nothing). The identity while the two sizes agree. Drawing and touches
    // both go through it.
    AffineTransform sceneToWindow() const;
    double animationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    bool displayStats() const { return displayStats_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Game time: the sum of the frames run so far.
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frames_; }
    // Whether a finger is down (a touch has begun and not yet ended or been cancelled).
    bool touchInProgress() const;
    // Touch and key events handed to the scene so far.
    std::uint64_t inputEventCount() const { return inputEvents_; }
    // Actions of every node that run or wait to start and will end (repeat-forever ones left out).
    std::size_t endingActionCount() const;
    // Those that run on `node`.
    std::size_t endingActionCount(const Node& node) const;

    // Whether the whole picture and sound pack is in. A web page streams it in behind the first
    // screen and says when it is complete; every other host has it all from the start. A screen
    // that needs the rest asks for it with whenPackComplete().
    bool packComplete() const { return packComplete_; }
    void setPackComplete(bool complete);
    // Runs `then` at the start of the first frame at which the pack is complete (at once when it
    // is now). Meanwhile packAwaited() is true, and the host shows how far the loading has got.
    void whenPackComplete(std::function<void()> then);
    // Whether the game waits for files: the whole pack, or a screen's own (the host then shows a
    // small loading sign, and fetches that screen's files first).
    bool packAwaited() const { return !packWaiters_.empty() || !screenWaiters_.empty(); }

    // A host that streams the pack in also knows which screens have their own files in: `check`
    // answers for a screen's name (a room's screen name, "closeup N", "credits"). Once the pack is
    // complete every screen has its files; before, without a check, none has.
    void setScreenFilesCheck(std::function<bool(const std::string&)> check) { screenCheck_ = std::move(check); }
    bool screenFilesIn(const std::string& screen) const;
    // Runs `then` at the start of the first frame at which `screen`'s files are in (at once when
    // they are now). Meanwhile, when `holdInput`, a finger put down or a key pressed does nothing,
    // to the end of that touch: the screen the player asked for comes next, nothing else. (A
    // screen that switches off its own ways out, and keeps the rest working, passes false.)
    void whenScreenFilesIn(std::string screen, std::function<void()> then, bool holdInput = true);
    // The screen waited for, or empty.
    const std::string& awaitedScreen() const;

    // Scenes
    void runWithScene(std::shared_ptr<Scene> scene);
    // Replaces the running scene at once; the old one is cleaned up now and released at the end
    // of the frame.
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* runningScene() const { return scene_.get(); }

    // Services
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return *actions_; }
    TouchDispatcher& touches() { return *touches_; }
    TextureCache& textures() { return textures_; }
    AnimationCache& animations() { return animations_; }
    KeyValueStore& store() { return store_; }
    DataFiles& files() { return files_; }
    AudioEngine& audio() { return audio_; }

    // Registers a listener for touches, called in the order of `node` in the scene graph.
    void addTouchListener(std::shared_ptr<TouchListener> listener, Node* node);
    // Registers a listener for key presses, asked in the order of `node` in the scene graph.
    void addKeyListener(std::shared_ptr<KeyListener> listener, Node* node);
    KeyDispatcher& keys() { return *keys_; }
    // Keyboard play: the focus that Tab, the arrows and Enter move over the running screen.
    KeyboardFocus& focus() { return focus_; }
    // The words a screen reader should read out now (a card's text), empty when there are none;
    // a host with a screen reader (a web page's live region) reads them whenever they change.
    void setSpokenText(std::string text) { spokenText_ = std::move(text); }
    const std::string& spokenText() const { return spokenText_; }
    // Keeps a removed node alive until the current frame ends.
    void releaseAtFrameEnd(std::shared_ptr<Node> node);

    // Draws the running scene with the installed renderer now, whatever was drawn before, waiting
    // for pictures still being decoded (a window that needs repainting, screenshots, benchmarks).
    // stepFrame() draws only the frames that changed.
    void drawScene();
    // The next frame is drawn even if it looks like the last one: the window lost its pixels.
    void redrawNextFrame() { redraw_ = true; }
    // Frames handed to the renderer so far.
    std::uint64_t drawnFrameCount() const { return drawnFrames_; }
    // Walks through the scene to record a frame so far.
    std::uint64_t sceneWalkCount() const { return sceneWalks_; }

    // On: nothing changes the game between frames but what the engine hears (input, window
    // changes, background and foreground), so a frame in which nothing ran skips the walk through
    // the scene. Scripted runs and tests reach into the game between frames and leave it off.
    void setSkipsStillFrames(bool on);
    bool skipsStillFrames() const { return skipsStill_; }
    // What may change the game so far: input events, timer and action steps, calls from the host.
    // Watches leave it alone (so that a watch woken by it never wakes itself).
    std::uint64_t activityCount() const;
    // How many frames after the one just run nothing is due: no input heard, no action running,
    // no timer or watch due, the window showing the scene as it is. 0 while something may happen
    // in the next frame, and always 0 unless still frames are skipped. At most `limit`.
    std::uint64_t quietFrames(std::uint64_t limit) const;

private:
    Engine();
    ~Engine();
    // Draws if the frame changed; false (and nothing drawn) when it is the same or not ready.
    bool drawIfChanged();
    // Uploads the frame's pictures ahead of drawing them, and for a new screen (`newScreen`: most
    // of the window changes) makes the rest of what drawing them needs, in pieces: false while
    // pieces are left or this frame made too much of them to draw as well.
    bool readyAhead(bool newScreen);
    // Counts a frame held back for the pieces of a new screen.
    void heldForPreparing();
    void recordFrame();
    // A screen fitted into a window of another shape shows inside its own rectangle only: the free
    // strips are covered in black, so that nothing past the screen's edges (a bar slid away) shows.
    void coverStrips(const AffineTransform& sceneToWindow);
    // The whole frame, or only the part of the window that changed.
    void paintFrame(const Rect* changed);
    // The focus ring round the focused target, over the screen.
    void drawFocusRing(const AffineTransform& sceneToWindow);
    // A touch of the scene at `scenePoint`, as a finger's would be (the focus pressing a target).
    void touchScene(TouchPhase phase, Vec2 scenePoint);

    Backends backends_;
    std::string assetDir_ = ".";
    Application* app_ = nullptr;
    std::unique_ptr<View> view_;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    double time_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t inputEvents_ = 0;
    std::vector<int> offScreenTouches_; // fingers put down beside a fitted screen
    std::shared_ptr<Texture> black_;
    bool packComplete_ = true;
    std::vector<std::function<void()>> packWaiters_;
    std::function<bool(const std::string&)> screenCheck_;
    struct ScreenWaiter {
        std::string screen;
        std::function<void()> then;
        bool holdInput;
    };
    std::vector<ScreenWaiter> screenWaiters_;
    std::shared_ptr<Scene> scene_;
    std::vector<std::shared_ptr<Node>> releaseQueue_;
    std::vector<TouchEvent> pendingEvents_;
    std::unique_ptr<DrawList> frame_, shown_; // this frame's quads, and those on screen
    // Frames a changing new screen may still be held back for what its pictures need beyond their
    // uploads, and the last frame held back for them.
    static constexpr int kAheadHolds = 3;
    int aheadHoldsLeft_ = kAheadHolds;
    std::unique_ptr<DrawList> lastHeld_;
    bool redraw_ = true;
    bool windowBlank_ = false; // the renderer has drawn no frame yet
    std::uint64_t drawnFrames_ = 0;
    std::uint64_t sceneWalks_ = 0;
    std::vector<Key> pendingKeys_;
    // Still frames: whether the last frame recorded is what the window shows, and what had
    // happened and the window's size when it was recorded.
    bool skipsStill_ = false;
    bool settled_ = false;
    std::uint64_t settledAt_ = 0;
    Size settledWindow_;
    std::uint64_t actionSteps_ = 0;
    std::uint64_t hostCalls_ = 0;
    // Everything that may change the scene: activity, watch runs.
    std::uint64_t changeCount() const;
    // The frame just recorded is what the window shows.
    void settle();
    KeyboardFocus focus_;
    std::string spokenText_;
    std::optional<Vec2> focusTouchUp_; // where the focus pressed, let go at the next frame
    std::shared_ptr<Texture> ringLight_, ringDark_;

    Scheduler scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<KeyDispatcher> keys_;
    TextureCache textures_;
    AnimationCache animations_;
    KeyValueStore store_;
    DataFiles files_;
    AudioEngine audio_;
};

} // namespace engine
