/*
 * Hands every audio request straight to the page's script functions, with flags as 1 or 0 and
 * paths as C strings. The only state on this side is whether the script's setup succeeded; tracks,
 * volumes and playing sounds are not recorded here.
 */
#include "web_audio.h"

// web_audio.js
extern "C" {
int quorvane_audio_init();
void quorvane_audio_preload_directory(const char* directory);
void quorvane_audio_set_hidden(int hidden);
void quorvane_audio_play_music(const char* path, int loop);
void quorvane_audio_pause_music();
void quorvane_audio_resume_music();
void quorvane_audio_stop_music();
void quorvane_audio_music_volume(double volume);
void quorvane_audio_effects_volume(double volume);
void quorvane_audio_play_effect(const char* path, int loop, double pitch, double pan, double gain);
}

namespace engine {

// Setup runs once, here, and its result is only reported by isAvailable(). The methods below call
// the script whatever it was.
WebAudio::WebAudio() : available_(quorvane_audio_init() != 0) {}

void WebAudio::preloadDirectory(const std::string& directory) { quorvane_audio_preload_directory(directory.c_str()); }
void WebAudio::setPageHidden(bool hidden) { quorvane_audio_set_hidden(hidden ? 1 : 0); }

void WebAudio::playMusic(const std::string& path, bool loop) { quorvane_audio_play_music(path.c_str(), loop ? 1 : 0); }
void WebAudio::pauseMusic() { quorvane_audio_pause_music(); }
void WebAudio::resumeMusic() { quorvane_audio_resume_music(); }
void WebAudio::stopMusic() { quorvane_audio_stop_music(); }
void WebAudio::setMusicVolume(float volume) { quorvane_audio_music_volume(volume); }
void WebAudio::setEffectsVolume(float volume) { quorvane_audio_effects_volume(volume); }

// The path pointer belongs to the caller's string and holds only while that string lives
// unchanged.
void WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    quorvane_audio_play_effect(path.c_str(), loop ? 1 : 0, pitch, pan, gain);
}

} // namespace engine
