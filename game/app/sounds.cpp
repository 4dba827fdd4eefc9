/*
 * Plays effects, adding a vibration to praise and to the lock's "not yet", and flips the stored
 * sound switch, pausing or resuming the music to match.
 */
#include "app/sounds.h"

#include "app/progress.h"
#include "app/settings.h"
#include "app/strings.h"

#include <engine/engine.h>

namespace game {

namespace {

// Milliseconds: a solve is a firm buzz, a "not yet" a short tick.
constexpr int kSolveVibration = 60, kNotYetVibration = 25;

bool IsPraise(std::string_view file) {
    for (const char* praise : {kSoundSuperb, kSoundFantastic, kSoundExcellent, kSoundWellDone})
        if (file == praise) return true;
    return false;
}

} // namespace

void PlayEffect(const char* file) {
    // Decided on the name as passed in, before SpokenIn() chooses the file that is played in its
    // place.
    const bool praise = IsPraise(file);
    engine::Engine::get().audio().playEffect(praise ? SpokenIn(file) : file, false, 1.0f, 0.0f, 1.0f);
    if (praise || std::string_view(file) == kSoundLockNotYet) Vibrate(praise ? kSolveVibration : kNotYetVibration);
}

bool ToggleSound() {
    PlayEffect(kSoundButton);
    engine::Engine& e = engine::Engine::get();
    engine::KeyValueStore& store = e.store();
    const bool on = !store.getBool(kKeySoundOn);
    store.setBool(kKeySoundOn, on);
    store.flush();
    // Music already playing is left alone when switching on; effects never consult this switch, so
    // the button sounds either way.
    if (!on)
        e.audio().pauseBackgroundMusic();
    else if (!e.audio().isBackgroundMusicPlaying())
        e.audio().resumeBackgroundMusic();
    return on;
}

} // namespace game
