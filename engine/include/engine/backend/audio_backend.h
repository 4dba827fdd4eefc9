// What a platform provides for sound. Paths are full file paths. The engine's AudioEngine keeps
// the playing state; a backend only decodes and mixes.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
};

} // namespace engine
