// Sound through the browser's Web Audio: MP3 (and whatever else the browser can decode) decoded
// with decodeAudioData, one looped music track with its own volume, and fire-and-forget effects
// with pitch, pan and gain under the effects volume.
//
// Browsers keep audio silent until the page is touched, clicked or typed on. The audio context
// is therefore created suspended and started by the first such input; the music that the game
// started meanwhile begins then, from its start, and effects asked for before it are dropped
// (a sound that could not be heard when it happened is not played late). While the page is
// hidden the context is suspended, and the music goes on from where it was when it shows again.
#pragma once

#include "engine/backend/audio_backend.h"

#include <string>

namespace engine {

class WebAudio : public AudioBackend {
public:
    WebAudio();

    // False when the browser has no Web Audio: every call is then silent.
    bool isAvailable() const { return available_; }
    // Starts decoding every sound file in `directory` (of the in-memory file system), so that a
    // sound is ready when the game first plays it.
    void preloadDirectory(const std::string& directory);
    // The page went hidden or showed again.
    void setPageHidden(bool hidden);

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

private:
    bool available_ = false;
};

} // namespace engine
