// Input and window state through real SDL events: the mouse and fingers as touches in window
// points, minimising and focus as the background and foreground handlers, and the ways to quit.
#include "sdl_fixture.h"

#include "sdl_window.h"

#include "engine/touch.h"

#include <cmath>
#include <string>
#include <vector>

namespace sdltest {
namespace {

using engine::TouchPhase;

// `which` names the mouse: 0 stands for an ordinary one here, and SDL_TOUCH_MOUSEID marks events
// that SDL makes up from a finger.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The mask of held buttons stays zero, so a drag is told from hovering only by the press that came
// before it.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as points as it does for
// the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The window id is left at zero, which push() takes as leave to fill it in.
SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    return e;
}

// Pushes the event as if it came from `windowId` (0 leaves the event's own window).
void push(SDL_Event e, Uint32 windowId) {
    // SDL_Event is a union and the window id sits in a different member for each kind of event, so
    // it must be set through the member that fits the type. SDL_QUIT belongs to no window and
    // passes through unchanged.
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: e.button.windowID = windowId; break;
    case SDL_MOUSEMOTION: e.motion.windowID = windowId; break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: e.tfinger.windowID = windowId; break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID == 0) e.window.windowID = windowId;
        break;
    case SDL_KEYDOWN: e.key.windowID = windowId; break;
    default: break;
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

struct Expected {
    TouchPhase phase;
    int id;
    float x, y; // view coordinates: origin top-left, y down
};

// Taking the events also empties the window's queue, so tests call this both to read touches and
// to throw old ones away.
std::vector<engine::TouchEvent> take(engine::SdlWindow& window) {
    std::vector<engine::TouchEvent> events;
    window.takeTouchEvents(events);
    return events;
}

void expectEvents(const std::vector<engine::TouchEvent>& actual, const std::vector<Expected>& expected) {
    // The sizes must match before the loop, which indexes both lists by the same number.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(actual[i].phase, expected[i].phase);
        ASSERT_EQ(actual[i].points.size(), 1u);
        EXPECT_EQ(actual[i].points[0].id, expected[i].id);
        // The small tolerance is for fractions a float cannot hold exactly, such as 0.3 * 1024 =
        // 307.2.
        EXPECT_NEAR(actual[i].points[0].locationInView.x, expected[i].x, 0.01);
        EXPECT_NEAR(actual[i].points[0].locationInView.y, expected[i].y, 0.01);
    }
}

using SdlInputTest = SdlTest;

TEST_F(SdlInputTest, MouseAndFingersArriveAsTouchesInWindowPoints) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<Expected> touches;
    };
    // The window is 1024 by 768 points, so a finger at 0.25, 0.5 is expected at 256, 384. In the
    // numbering case finger 77 takes 1 and finger 99 takes 2; lifting 77 frees 1, and finger 55
    // gets it although 99 is still down.
    const Case cases[] = {
        {"a left-button drag is touch 0",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200), mouseMotion(310, 205),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 320, 210)},
         {{TouchPhase::Began, 0, 300, 200}, {TouchPhase::Moved, 0, 310, 205}, {TouchPhase::Ended, 0, 320, 210}}},
        {"hovering and the other buttons are not touches",
         {mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50), mouseMotion(60, 60),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 60, 60)},
         {}},
        {"mouse events made up from a finger are ignored",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID)},
         {}},
        {"every finger, numbered from 1 by the lowest free number",
         {finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f),
          finger(SDL_FINGERMOTION, 77, 0.3f, 0.5f), finger(SDL_FINGERUP, 77, 0.3f, 0.5f),
          finger(SDL_FINGERDOWN, 55, 0.75f, 0.25f)},
         {{TouchPhase::Began, 1, 256, 384},
          {TouchPhase::Began, 2, 512, 384},
          {TouchPhase::Moved, 1, 307.2f, 384},
          {TouchPhase::Ended, 1, 307.2f, 384},
          {TouchPhase::Began, 1, 768, 192}}},
        {"a finger never seen going down is ignored", {finger(SDL_FINGERUP, 12, 0.5f, 0.5f)}, {}},
        {"the mouse and a finger at once",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)},
         {{TouchPhase::Began, 0, 100, 100}, {TouchPhase::Began, 1, 512, 384}}},
    };
    engine::SdlWindow& window = platform->window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One window serves all the cases, and some end with fingers still down. Without this the
        // last case would fail: fingers 55 and 99 would still hold 1 and 2, and finger 5 would get
        // 3 instead of 1. The cancellations this causes are then taken and dropped, so they do not
        // count as the case's own events.
        window.cancelTouches();
        platform->pollEvents(engine());
        take(window);
        for (const SDL_Event& e : c.events)
            push(e, window.windowId());
        platform->pollEvents(engine());
        expectEvents(take(window), c.touches);
    }
}

TEST_F(SdlInputTest, EventsOfAnotherWindowAreIgnored) {
    // One more than our window's id stands for a window that is not ours.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), platform->window().windowId() + 1);
    push(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), platform->window().windowId() + 1);
    platform->pollEvents(engine());
    EXPECT_TRUE(take(platform->window()).empty());
}

TEST_F(SdlInputTest, InjectedTouchesUseWindowPointsFromTheBottomLeft) {
    // The view's y runs down from the top, so 100 points above the bottom of a 768-point window is
    // 768 - 100 = 668.
    platform->window().inject(TouchPhase::Began, 3, {100, 100});
    expectEvents(take(platform->window()), {{TouchPhase::Began, 3, 100, 668}});
}

TEST_F(SdlInputTest, AClickReachesTheScenesListenersAtItsWindowPoint) {
    std::vector<engine::Vec2> began, ended;
    auto listener = engine::TouchListener::create();
    // Listeners get locations measured from the bottom left, so a click at y 200 from the top
    // arrives as 768 - 200 = 568.
    listener->onBegan = [&](const engine::TouchList& t) { began.push_back(t[0]->location); };
    listener->onEnded = [&](const engine::TouchList& t) { ended.push_back(t[0]->location); };
    engine().addTouchListener(listener, scene.get());

    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200), platform->window().windowId());
    // The press gets a frame of its own before the release is pushed, so each is delivered
    // separately.
    platform->stepFrame(engine());
    push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 200), platform->window().windowId());
    platform->stepFrame(engine());

    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(began[0], (engine::Vec2{300, 568}));
    EXPECT_EQ(ended[0], (engine::Vec2{300, 568}));
}

// Notes each call in order, and stops and starts the animation as a game would, so the handlers
// are tried with their usual effect on the engine.
class RecordingApp : public engine::Application {
public:
    bool onLaunch() override { return true; }
    void onBackground() override {
        calls.push_back("background");
        engine::Engine::get().stopAnimation();
    }
    void onForeground() override {
        calls.push_back("foreground");
        engine::Engine::get().startAnimation();
    }
    std::vector<std::string> calls;
};

TEST_F(SdlInputTest, WindowChangesCallTheHandlersOncePerChange) {
    struct Case {
        const char* what;
        bool followFocus;
        std::vector<Uint8> events;
        std::vector<std::string> calls;
    };
    // Losing focus and being minimised are two signs of one departure, so together they call the
    // background handler once; restoring and regaining focus likewise give one return. Hiding and
    // showing are not counted as leaving at all.
    const Case cases[] = {
        {"minimised then restored",
         true,
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {"background", "foreground"}},
        {"minimised alone", true, {SDL_WINDOWEVENT_MINIMIZED}, {"background"}},
        {"focus lost and won back",
         true,
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"background", "foreground"}},
        {"hidden and shown, as while SDL sets up a renderer",
         true,
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         {}},
        {"coming back without having left", true, {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}, {}},
        {"a resize is no change of state", true, {SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SIZE_CHANGED}, {}},
        {"not following the window", false, {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old platform is destroyed first. Assigning the new one directly would create it
        // while the old one still existed.
        platform.reset();
        engine::SdlOptions options = defaultOptions();
        options.followWindowFocus = c.followFocus;
        platform = start(options);
        ASSERT_TRUE(platform);
        platform->pollEvents(engine()); // whatever SDL said about the new window itself
        RecordingApp app;
        engine().launch(app);
        // The whole sequence is queued before a single poll, so the handlers must be called once
        // per change even when the events arrive together.
        for (Uint8 e : c.events)
            push(windowEvent(e), platform->window().windowId());
        platform->pollEvents(engine());
        EXPECT_EQ(app.calls, c.calls);
        platform.reset(); // before the application goes
    }
}

TEST_F(SdlInputTest, GoingToTheBackgroundCancelsAHeldTouch) {
    RecordingApp app;
    engine().launch(app);
    // The touch is cancelled where it was last seen, at 40, 50. The motion queued after the loss
    // of focus finds no held touch and must add nothing, which leaves two events.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50), platform->window().windowId());
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), platform->window().windowId());
    push(mouseMotion(45, 55), platform->window().windowId());
    platform->pollEvents(engine());
    expectEvents(take(platform->window()), {{TouchPhase::Began, 0, 40, 50}, {TouchPhase::Cancelled, 0, 40, 50}});
    // The platform belongs to the fixture and would outlive `app`, a local of this test, so it is
    // shut down here.
    platform.reset();
}

TEST_F(SdlInputTest, EscapeTheBackKeyAndMReachTheGameAsKeysAndOtherKeysDoNot) {
    push(key(SDLK_ESCAPE), platform->window().windowId());
    push(key(SDLK_AC_BACK), platform->window().windowId()); // Android's back button
    push(key(SDLK_a), platform->window().windowId());
    push(key(SDLK_m), platform->window().windowId());
    SDL_Event repeated = key(SDLK_m);
    repeated.key.repeat = 1; // a held key is one press
    push(repeated, platform->window().windowId());
    push(key(SDLK_ESCAPE), platform->window().windowId() + 1); // another window's
    platform->pollEvents(engine());
    std::vector<engine::Key> keys;
    platform->window().takeKeyEvents(keys);
    // Six presses give three keys: Escape and the back key both arrive as Escape and M arrives
    // once, while the plain letter, the repeat and the other window's key are dropped.
    EXPECT_EQ(keys, (std::vector<engine::Key>{engine::Key::Escape, engine::Key::Escape, engine::Key::M}));
}

TEST_F(SdlInputTest, ClosingTheWindowEndsTheLoopAndKeysDoNot) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool keepsRunning;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"quit", quit, false},
        {"window closed", windowEvent(SDL_WINDOWEVENT_CLOSE), false},
        {"Escape", key(SDLK_ESCAPE), true},
        {"another key", key(SDLK_a), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new platform, so a quit asked for in one cannot carry over and end the
        // next.
        platform.reset();
        platform = start(defaultOptions());
        ASSERT_TRUE(platform);
        engine().runWithScene(scene);
        push(c.event, platform->window().windowId());
        // The loop's answer and the recorded request must agree: a close gives false here and true
        // from quitRequested(), and a key gives the reverse.
        EXPECT_EQ(platform->runFrame(engine()), c.keepsRunning);
        EXPECT_EQ(platform->quitRequested(), !c.keepsRunning);
    }
}

} // namespace
} // namespace sdltest
