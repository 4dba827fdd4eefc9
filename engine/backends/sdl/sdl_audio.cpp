#include "sdl_audio.h"

#include "engine/audio.h"
#include "engine/file_read.h"
#include "engine/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kChannels = 16;

const char* reason() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

} // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlAudio::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

SdlAudio::~SdlAudio() { close(); }

int SdlAudio::mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlAudio::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no sound device (%s); the game plays silently", reason());
        return false;
    }
    subsystemStarted_ = true;
    // The game's sounds are MP3; the other formats the mixer knows load as well.
    if (!(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3))
        logWarning("audio: this SDL_mixer has no MP3 decoder (%s); MP3 files stay silent", reason());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("audio: no sound device (%s); the game plays silently", reason());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channelGain_.assign(kChannels, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    open_ = true;
    return true;
}

void SdlAudio::close() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        music_.reset();
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        open_ = false;
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    music_.reset();
    // Read whole and bounded here, so the mixer never opens a pipe or a device by itself.
    const FileRead read = ReadFileBounded(path, kMostSoundBytes, musicBytes_);
    if (read.status != FileRead::Status::Ok) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), read.reason.c_str());
        return;
    }
    music_.reset(Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1));
    if (!music_) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), reason());
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_PlayMusic(music_.get(), loop ? -1 : 1);
}

void SdlAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudio::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    music_.reset();
}

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (!open_) return;
    // Effects already playing follow the new volume, each keeping its own gain.
    for (int c = 0; c < kChannels; ++c)
        if (Mix_Playing(c)) Mix_Volume(c, mixerVolume(effectsVolume_ * channelGain_[static_cast<std::size_t>(c)]));
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second.get();
    std::string bytes;
    const FileRead read = ReadFileBounded(path, kMostSoundBytes, bytes);
    std::unique_ptr<Mix_Chunk, ChunkDeleter> loaded;
    if (read.status != FileRead::Status::Ok) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), read.reason.c_str());
    } else {
        // The chunk keeps decoded samples of its own; the file's bytes can go.
        loaded.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        if (!loaded) logWarning("audio: cannot play \"%s\": %s", path.c_str(), reason());
    }
    return chunks_.emplace(path, std::move(loaded)).first->second.get();
}

void SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    lastChannel_ = -1;
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    // Volume and balance go on a free channel before it starts, so they apply from the first sample.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel))
        ++channel;
    if (channel == kChannels) {
        log("audio: every channel is busy; \"%s\" is dropped", path.c_str());
        return;
    }
    channelGain_[static_cast<std::size_t>(channel)] = std::max(gain, 0.0f);
    Mix_Volume(channel, mixerVolume(effectsVolume_ * gain));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        logWarning("audio: cannot play \"%s\": %s", path.c_str(), reason());
        return;
    }
    lastChannel_ = channel;
}

} // namespace engine
