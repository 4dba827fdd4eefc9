// Music and effects through SDL_mixer.
//
// One track at a time (MP3, OGG, WAV, whatever the mixer decodes), paused and resumed in place.
// Effects are decoded once per file and kept; each plays on a free mixer channel at the effects
// volume times its gain, panned by balance (-1 left only, 0 both at full, 1 right only). Pitch is
// not supported: effects always play at their recorded speed.
//
// SDL_mixer is loaded when the device is first opened, not with the program: it brings a few
// dozen decoder libraries whose loading would otherwise come before the first frame. Until the
// device is open, the music asked for (track, loop, paused) and the volumes are kept and take
// effect when it opens; effects asked for meanwhile are not played.
//
// Without a sound device, or without SDL_mixer, the backend stays silent: every call does nothing,
// and one warning says why. A file that cannot be decoded is reported once and then ignored.
#pragma once

#include "engine/backend/audio_backend.h"

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine {

class SdlAudio : public AudioBackend {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default sound device, loading SDL_mixer first if need be; false (and silence) when
    // there is none. The music asked for before starts playing.
    bool open();
    void close();
    bool isOpen() const { return open_; }
    // Starts loading SDL_mixer on a thread of its own, so that open() does not wait for it.
    void loadMixerAhead();
    // True once loadMixerAhead() has finished (loaded or not): open() then returns at once.
    bool mixerLoaded();

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

    // The mixer channel the last effect went to, -1 when it did not play.
    int lastEffectChannel() const { return lastChannel_; }

    // 0..1 to the mixer's 0..128.
    static int mixerVolume(float volume);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };

    Mix_Chunk* chunk(const std::string& path);
    // Mends a sound file whose own header disagrees with it before the decoder sees it, and says so
    // once a run.
    void sayIfDamaged(const std::string& path, std::string& bytes);

    bool open_ = false;
    bool subsystemStarted_ = false;
    std::future<bool> loading_;
    // The track asked for; while the device is not open, played once it is.
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    std::unique_ptr<Mix_Music, MusicDeleter> music_;
    std::string musicBytes_;            // the playing track's file: the mixer streams from it
    std::set<std::string> damagedSaid_; // files whose damage was said, once a run each
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_; // null: could not decode
    std::vector<float> channelGain_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    int lastChannel_ = -1;
};

} // namespace engine
