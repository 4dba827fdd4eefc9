// The music track and the effects, and the one way the game plays an effect.
#pragma once

namespace game {

inline constexpr const char* kMusicTrack = "Thornvale BK Music.mp3";

inline constexpr const char* kSoundButton = "BtnSound.mp3";
inline constexpr const char* kSoundTrack = "Trac.mp3";
inline constexpr const char* kSoundDrop = "Drop.mp3";
inline constexpr const char* kSoundSelectTool = "SelectTool.mp3";
inline constexpr const char* kSoundTaskCompleted = "Taskcompleted.mp3";
inline constexpr const char* kSoundSuperb = "superb1.mp3";
inline constexpr const char* kSoundFantastic = "fantastic1.mp3";
inline constexpr const char* kSoundExcellent = "excellent1.mp3";
inline constexpr const char* kSoundWellDone = "welldone1.mp3";
// A lock set to its code before the step it waits for is done: the latch will not give yet.
inline constexpr const char* kSoundLockNotYet = "LockNotYet.mp3";
// A lock left at a wrong code: a quiet "no" once the player pauses.
inline constexpr const char* kSoundLockSoftNo = "LockSoftNo.mp3";
// An item from the bar used where it has no use.
inline constexpr const char* kSoundDoesNotFit = "DoesNotFit.mp3";

// Once, not looped, pitch 1, pan 0, gain 1, at the effects' volume (settings.h), whatever the
// sound switch says. The praise is spoken in the player's language; the praise of a solve and
// the "not yet" of a lock also give a short vibration where the host has one.
void PlayEffect(const char* file);

// The sound switch, as the main menu's sound button works it: the click, then the setting
// flipped and saved, and the music paused or resumed. Returns the new setting.
bool ToggleSound();

} // namespace game
