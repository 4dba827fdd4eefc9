/*
 * Plays effects at fixed settings and flips the stored sound setting, which is flushed before the
 * music is touched.
 */
#include "app/sounds.h"

#include "app/progress.h"

#include <engine/engine.h>

namespace game {

void PlayEffect(const char* file) { engine::Engine::get().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

bool ToggleSound() {
    PlayEffect(kSoundButton);
    engine::Engine& e = engine::Engine::get();
    engine::KeyValueStore& store = e.store();
    const bool on = !store.getBool(kKeySoundOn);
    store.setBool(kKeySoundOn, on);
    store.flush();
    // Resuming is requested only when no music is playing, so switching on leaves a running track
    // alone.
    if (!on)
        e.audio().pauseBackgroundMusic();
    else if (!e.audio().isBackgroundMusicPlaying())
        e.audio().resumeBackgroundMusic();
    return on;
}

} // namespace game
