/*
 * Reads and writes the settings straight through the engine's key-value store, so no copy of a
 * volume is held here. The setters store and flush first; the volume ones then read the value back
 * and hand the audio engine a fraction from 0 to 1.
 */
#include "app/settings.h"

#include "app/progress.h"

#include <engine/call_record.h>
#include <engine/engine.h>

#include <algorithm>

namespace game {
namespace {

bool g_systemReducesMotion = false;
void (*g_vibrate)(int) = nullptr;

int Stored(const char* key, int fallback) {
    engine::KeyValueStore& store = engine::Engine::get().store();
    if (!store.contains(key)) return fallback;
    // Clamped on reading too, since the file may hold any number: 250 reads as 100, while 73 stays
    // 73, unrounded.
    return std::clamp(store.getInteger(key), 0, 100);
}

void Store(const char* key, int percent) {
    engine::KeyValueStore& store = engine::Engine::get().store();
    // Integer division rounds to the nearest step, halves upward: 74 gives 79 / 10 * 10 = 70, 75
    // gives 80. Clamping last brings -20 to 0.
    store.setInteger(key, std::clamp((percent + kVolumeStep / 2) / kVolumeStep * kVolumeStep, 0, 100));
    store.flush();
}

} // namespace

int MusicVolume() { return Stored(kKeyMusicVolume, kDefaultMusicVolume); }
int EffectsVolume() { return Stored(kKeyEffectsVolume, kDefaultEffectsVolume); }

void SetMusicVolume(int percent) {
    Store(kKeyMusicVolume, percent);
    engine::Engine::get().audio().setBackgroundMusicVolume(static_cast<float>(MusicVolume()) / 100);
}

void SetEffectsVolume(int percent) {
    Store(kKeyEffectsVolume, percent);
    ApplyEffectsVolume();
}

void ApplyEffectsVolume() { engine::Engine::get().audio().setEffectsVolume(static_cast<float>(EffectsVolume()) / 100); }

void ApplyVolumes() {
    engine::Engine::get().audio().setBackgroundMusicVolume(static_cast<float>(MusicVolume()) / 100);
    ApplyEffectsVolume();
}

bool ReduceMotion() {
    engine::KeyValueStore& store = engine::Engine::get().store();
    return store.contains(kKeyReduceMotion) ? store.getBool(kKeyReduceMotion) : g_systemReducesMotion;
}

void SetReduceMotion(bool reduce) {
    engine::KeyValueStore& store = engine::Engine::get().store();
    store.setBool(kKeyReduceMotion, reduce);
    store.flush();
}

void SetSystemReducesMotion(bool reduce) { g_systemReducesMotion = reduce; }

void Vibrate(int milliseconds) {
    if (ReduceMotion()) return;
    // Recorded before the host is looked up, so a run without a vibrator still shows the call;
    // reduced motion leaves no record.
    engine::CallRecord::get().add("vibrate", {}, milliseconds);
    if (g_vibrate) g_vibrate(milliseconds);
}

void SetVibrator(void (*vibrate)(int)) { g_vibrate = vibrate; }

} // namespace game
