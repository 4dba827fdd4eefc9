#include "app/sounds.h"

#include "app/progress.h"
#include "app/strings.h"

#include <engine/engine.h>

namespace game {

namespace {

bool IsPraise(std::string_view file) {
    for (const char* praise : {kSoundSuperb, kSoundFantastic, kSoundExcellent, kSoundWellDone})
        if (file == praise) return true;
    return false;
}

} // namespace

void PlayEffect(const char* file) {
    engine::Engine::get().audio().playEffect(IsPraise(file) ? SpokenIn(file) : file, false, 1.0f, 0.0f, 1.0f);
}

bool ToggleSound() {
    PlayEffect(kSoundButton);
    engine::Engine& e = engine::Engine::get();
    engine::KeyValueStore& store = e.store();
    const bool on = !store.getBool(kKeySoundOn);
    store.setBool(kKeySoundOn, on);
    store.flush();
    if (!on)
        e.audio().pauseBackgroundMusic();
    else if (!e.audio().isBackgroundMusicPlaying())
        e.audio().resumeBackgroundMusic();
    return on;
}

} // namespace game
