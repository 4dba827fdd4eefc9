// The player's settings beyond the sound switch: the music's and the effects' volumes apart, and
// less motion. Each is kept under a key of its own, so that a settings file from before them
// reads as it always did (absent keys give the defaults below).
//
// The sound switch ("SoundOn") keeps its meaning: it switches the music on and off, and the effects
// play whatever it says, at their own volume (which the player may turn down to nothing).
#pragma once

namespace game {

// Their keys are in progress.h, with every other key of the settings file.
inline constexpr int kVolumeStep = 10;
inline constexpr int kDefaultMusicVolume = 70;
inline constexpr int kDefaultEffectsVolume = 80;

int MusicVolume();
int EffectsVolume();
// Stored (0 to 100, rounded to a step) and given to the audio engine at once: the music's volume
// alone, or the effects' alone.
void SetMusicVolume(int percent);
void SetEffectsVolume(int percent);
// Both volumes, or the effects' alone, as the settings say.
void ApplyVolumes();
void ApplyEffectsVolume();

// Less motion: no twinkling, pulsing or shaking, and no vibration. The player's choice, else the
// system's (a web page's prefers-reduced-motion).
bool ReduceMotion();
void SetReduceMotion(bool reduce);
void SetSystemReducesMotion(bool reduce);

// A short vibration of the device (a phone's page), unless motion is reduced. The host says how;
// without one nothing happens. Recorded as a "vibrate" call for the scripted run.
void Vibrate(int milliseconds);
void SetVibrator(void (*vibrate)(int milliseconds));

} // namespace game
