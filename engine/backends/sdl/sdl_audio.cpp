/*
 * Plays one music track and up to sixteen overlapping effects through SDL_mixer, whose functions
 * are looked up at run time and called through one process-wide table of pointers. Opening the
 * device fills that table, starts SDL audio and then starts any track requested earlier. Sound
 * files are read whole into memory and checked for damage before decoding; effects stay cached
 * until the device closes, while music is loaded anew for each request. The open_ flag is set only
 * after the table is complete, so it guards the calls made through it.
 */
#include "sdl_audio.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/pack_reader.h"
#include "engine/sound_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>

namespace engine {
namespace {

// Channel numbers run from 0 to 15, and channelGain_ is sized to match; a seventeenth simultaneous
// effect is dropped.
constexpr int kChannels = 16;

// The library the build found, by its shared object name (see CMakeLists.txt).
constexpr const char* kMixerLibrary = QUORVANE_MIXER_LIBRARY;

// The SDL_mixer functions this backend calls, found in the library once it is loaded.
struct Mixer {
    // decltype takes just the signature from the header, without calling or linking the function,
    // so the program can start without the library.
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadMUS_RW) loadMusic;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_ResumeMusic) resumeMusic;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_LoadWAV_RW) loadChunk;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannelTimed) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_SetPanning) setPanning;
};

Mixer mixer;
// The once flag also orders access between threads: the table, mixerFound and mixerError are
// written inside it and read after loadMixer() returns.
std::once_flag mixerOnce;
bool mixerFound = false;
std::string mixerError;

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

// Loads SDL_mixer once per process, whichever thread asks first; the others wait for it. Never
// unloaded: its threads and decoders may outlive any one backend.
bool loadMixer() {
    std::call_once(mixerOnce, [] {
        void* library = SDL_LoadObject(kMixerLibrary);
        if (!library) {
            // SDL keeps its error text per thread, so it is copied here for open(), which may run
            // on a different thread from the load.
            mixerError = SDL_GetError();
            return;
        }
        Mixer& m = mixer;
        // The chain stops at the first missing name and leaves later pointers null, so a partial
        // table counts as not found and open() refuses it.
        mixerFound = find(library, "Mix_Init", m.init) && find(library, "Mix_Quit", m.quit) &&
                     find(library, "Mix_OpenAudio", m.openAudio) && find(library, "Mix_CloseAudio", m.closeAudio) &&
                     find(library, "Mix_AllocateChannels", m.allocateChannels) &&
                     find(library, "Mix_LoadMUS_RW", m.loadMusic) && find(library, "Mix_FreeMusic", m.freeMusic) &&
                     find(library, "Mix_PlayMusic", m.playMusic) && find(library, "Mix_PauseMusic", m.pauseMusic) &&
                     find(library, "Mix_ResumeMusic", m.resumeMusic) && find(library, "Mix_HaltMusic", m.haltMusic) &&
                     find(library, "Mix_VolumeMusic", m.volumeMusic) && find(library, "Mix_LoadWAV_RW", m.loadChunk) &&
                     find(library, "Mix_FreeChunk", m.freeChunk) &&
                     find(library, "Mix_PlayChannelTimed", m.playChannel) &&
                     find(library, "Mix_HaltChannel", m.haltChannel) && find(library, "Mix_Playing", m.playing) &&
                     find(library, "Mix_Volume", m.volume) && find(library, "Mix_SetPanning", m.setPanning);
        if (!mixerFound) mixerError = std::string(kMixerLibrary) + " lacks a function this game needs";
    });
    return mixerFound;
}

const char* reason() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

} // namespace

void SdlAudio::sayIfDamaged(const std::string& path, std::string& bytes) {
    // The decoder would say it itself on standard error, naming no file, each time it opens one.
    const std::string why = MendMp3StreamSize(bytes);
    // The insert comes second, so only damaged paths are remembered; its result is true the first
    // time, which keeps replays of a track from repeating the warning.
    if (!why.empty() && damagedSaid_.insert(path).second)
        logWarning("audio: \"%s\" is damaged (%s); it plays as far as it goes", path.c_str(), why.c_str());
}

// unique_ptr skips its deleter for null, so neither deleter touches the table before something was
// loaded through it.
void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { mixer.freeChunk(chunk); }
void SdlAudio::MusicDeleter::operator()(Mix_Music* music) const { mixer.freeMusic(music); }

// close() must run before the members go: musicBytes_ is declared after music_ and would be
// destroyed first, while the track still streams from it.
SdlAudio::~SdlAudio() { close(); }

void SdlAudio::loadMixerAhead() {
    // The async policy forces a real thread; a deferred task would never report ready to
    // mixerLoaded().
    if (!loading_.valid()) loading_ = std::async(std::launch::async, loadMixer);
}

bool SdlAudio::mixerLoaded() {
    // A zero wait only polls. The result is not taken with get(), so the future stays valid and
    // can be asked again.
    return loading_.valid() && loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int SdlAudio::mixerVolume(float volume) {
    // Out-of-range volumes are clamped before scaling: 0.3 gives 38.4, rounded to 38, and 1.7
    // gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlAudio::open() {
    if (open_) return true;
    if (!loadMixer()) {
        logWarning("audio: cannot load SDL_mixer (%s); the game plays silently", mixerError.c_str());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no sound device (%s); the game plays silently", reason());
        return false;
    }
    // Tracked apart from open_, so that each successful SDL_InitSubSystem is matched by exactly
    // one quit.
    subsystemStarted_ = true;
    // The game's sounds are MP3; the other formats the mixer knows load as well.
    if (!(mixer.init(MIX_INIT_MP3) & MIX_INIT_MP3))
        logWarning("audio: this SDL_mixer has no MP3 decoder (%s); MP3 files stay silent", reason());
    if (mixer.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("audio: no sound device (%s); the game plays silently", reason());
        // Undone in reverse order, leaving the object as it was so that open() can be tried again.
        mixer.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    mixer.allocateChannels(kChannels);
    channelGain_.assign(kChannels, 1.0f);
    mixer.volumeMusic(mixerVolume(musicVolume_));
    // Must be set before the replay below, because playMusic() returns early while the device is
    // closed.
    open_ = true;
    if (!musicPath_.empty()) {
        // Saved first because playMusic() clears the flag.
        const bool paused = musicPaused_;
        playMusic(musicPath_, musicLoop_);
        if (paused) pauseMusic();
    }
    return true;
}

void SdlAudio::close() {
    if (open_) {
        mixer.haltMusic();
        mixer.haltChannel(-1);
        // Music and chunks are freed while the mixer is still open, after everything using them
        // has been halted.
        music_.reset();
        chunks_.clear();
        mixer.closeAudio();
        mixer.quit();
        open_ = false;
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    musicPath_.clear();
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    musicPaused_ = false;
    if (!open_) return;
    mixer.haltMusic();
    // The old track must be released before the read below overwrites musicBytes_, which it
    // streams from.
    music_.reset();
    // Read whole and bounded here, so the mixer never opens a pipe or a device by itself.
    const FileRead read = ReadPackFile(path, kMostSoundBytes, musicBytes_);
    if (read.status != FileRead::Status::Ok) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), read.reason.c_str());
        return;
    }
    sayIfDamaged(path, musicBytes_);
    // The final 1 lets the mixer free the SDL_RWops wrapper; the bytes themselves remain owned by
    // musicBytes_.
    music_.reset(mixer.loadMusic(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1));
    if (!music_) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), reason());
        return;
    }
    mixer.volumeMusic(mixerVolume(musicVolume_));
    mixer.playMusic(music_.get(), loop ? -1 : 1);
}

void SdlAudio::pauseMusic() {
    musicPaused_ = true;
    if (open_) mixer.pauseMusic();
}

void SdlAudio::resumeMusic() {
    musicPaused_ = false;
    if (open_) mixer.resumeMusic();
}

void SdlAudio::stopMusic() {
    // Forgetting the path also cancels a track requested before the device opened.
    musicPath_.clear();
    if (!open_) return;
    mixer.haltMusic();
    music_.reset();
}

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) mixer.volumeMusic(mixerVolume(volume));
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (!open_) return;
    // Effects already playing follow the new volume, each keeping its own gain.
    for (int c = 0; c < kChannels; ++c)
        if (mixer.playing(c)) mixer.volume(c, mixerVolume(effectsVolume_ * channelGain_[static_cast<std::size_t>(c)]));
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second.get();
    std::string bytes;
    const FileRead read = ReadPackFile(path, kMostSoundBytes, bytes);
    std::unique_ptr<Mix_Chunk, ChunkDeleter> loaded;
    if (read.status != FileRead::Status::Ok) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), read.reason.c_str());
    } else {
        // The chunk keeps decoded samples of its own; the file's bytes can go.
        sayIfDamaged(path, bytes);
        loaded.reset(mixer.loadChunk(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        if (!loaded) logWarning("audio: cannot play \"%s\": %s", path.c_str(), reason());
    }
    // A failure is stored as null too, so later requests for that path neither read the file nor
    // warn again.
    return chunks_.emplace(path, std::move(loaded)).first->second.get();
}

void SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    // Reset first, so every early return below reports that nothing played.
    lastChannel_ = -1;
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    // Volume and balance go on a free channel before it starts, so they apply from the first sample.
    int channel = 0;
    while (channel < kChannels && mixer.playing(channel))
        ++channel;
    if (channel == kChannels) {
        log("audio: every channel is busy; \"%s\" is dropped", path.c_str());
        return;
    }
    channelGain_[static_cast<std::size_t>(channel)] = std::max(gain, 0.0f);
    mixer.volume(channel, mixerVolume(effectsVolume_ * gain));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Balance only lowers the opposite side: pan 0.5 gives left 128 and right 255, and pan -1
    // gives left 255 and right 0.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
    mixer.setPanning(channel, left, right);
    // Here 0 extra loops means play once, unlike the music call, where 1 does; the last -1 sets no
    // time limit.
    if (mixer.playChannel(channel, c, loop ? -1 : 0, -1) < 0) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), reason());
        return;
    }
    lastChannel_ = channel;
}

} // namespace engine
