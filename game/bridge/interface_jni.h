// The game's calls into the hosting Java activity: hide or show the banner advertisement and open
// the more-games page. Each operation calls one static, argument-less void method of the activity
// class and waits for it to return. Every call is recorded in the engine's call record; on a host
// without a Java VM (desktop, web) that is all a call does.
#pragma once

#include <optional>

namespace game {

// The activity class the operations call, as a JNI class path.
extern const char* const AppActivityClassName;

class InterfaceJNI {
public:
    static void BannerHide();
    static void BannerShow_Footer();
    static void MoreGame();

    // Whether a host answers these calls (the Android activity, through its Java VM). The game
    // offers MORE GAMES only then: elsewhere nothing would open the page.
    static bool HasHost();
    // For tests: HasHost() gives `answer` until called again with nothing.
    static void PretendHost(std::optional<bool> answer);
};

} // namespace game
