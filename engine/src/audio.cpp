/*
 * Turns requests for music and effects into backend calls, and keeps the music's state itself, so
 * that state is right with no backend at all. Requests are noted in the call record before the
 * backend is considered. Files are checked through available(), which remembers its answers; when
 * more files arrive, filesAdded() drops the refusals and starts music that was asked for too
 * early.
 */
#include "engine/audio.h"

#include "engine/backend/audio_backend.h"
#include "engine/call_record.h"
#include "engine/log.h"
#include "engine/pack_reader.h"

#include <algorithm>

namespace engine {
namespace {
float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

std::string AudioEngine::path(const std::string& file) const {
    return assetDir_.empty() ? file : assetDir_ + "/" + file;
}

bool AudioEngine::available(const std::string& file) {
    auto it = available_.find(file);
    // A remembered answer, good or bad, is returned without a new check, so a bad file is warned
    // about once, not at every play.
    if (it != available_.end()) return it->second;
    // The backend checks again what it opens; this is for the one warning.
    const FileRead check = CheckPackFile(path(file), kMostSoundBytes);
    const bool usable = check.status == FileRead::Status::Ok;
    // Nothing is remembered or logged here: the file may yet arrive. A file that is there but
    // unusable is remembered as refused even now, until filesAdded() forgets it.
    if (check.status == FileRead::Status::Missing && filesStillComing_) return false; // asked again later
    if (check.status == FileRead::Status::Missing)
        logWarning("audio: cannot find \"%s\" (%s); it is skipped", file.c_str(), path(file).c_str());
    else if (!usable)
        logWarning("audio: cannot use \"%s\" (%s: %s); it is skipped", file.c_str(), path(file).c_str(),
                   check.reason.c_str());
    available_.emplace(file, usable);
    return usable;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicStarted_ = true;
    musicPaused_ = false;
    musicLoop_ = loop;
    CallRecord::get().add("music.play", file, loop ? 1 : 0);
    // Checked even without a backend; the flag is what lets filesAdded() start this music later.
    musicMissing_ = !available(file);
    if (backend_ && !musicMissing_) backend_->playMusic(path(file), loop);
}

void AudioEngine::filesAdded() {
    // The refusals must go first, or available() below would return the old one. Files found good
    // are not checked again.
    std::erase_if(available_, [](const auto& entry) { return !entry.second; });
    if (!musicStarted_ || !musicMissing_ || !available(musicFile_)) return;
    musicMissing_ = false;
    if (!backend_) return;
    backend_->playMusic(path(musicFile_), musicLoop_);
    // Music paused while its file was missing is started and paused at once, so that a later
    // resume has something to resume.
    if (musicPaused_) backend_->pauseMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (!musicStarted_ || musicPaused_) return;
    musicPaused_ = true;
    CallRecord::get().add("music.pause");
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (!musicStarted_ || !musicPaused_) return;
    musicPaused_ = false;
    CallRecord::get().add("music.resume");
    if (backend_) backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    if (!musicStarted_) return;
    // This alone also keeps filesAdded() from starting music that was stopped while still missing.
    musicStarted_ = false;
    musicPaused_ = false;
    CallRecord::get().add("music.stop");
    if (backend_) backend_->stopMusic();
}

// Resets only what is kept here; Engine::shutdown() stops the backend's music just before.
void AudioEngine::resetState() {
    musicFile_.clear();
    available_.clear();
    musicStarted_ = musicPaused_ = musicMissing_ = false;
    musicVolume_ = effectsVolume_ = 1;
}

// Tells what was asked for, not what is heard: it is true also for a missing file or without a
// backend.
bool AudioEngine::isBackgroundMusicPlaying() const { return musicStarted_ && !musicPaused_; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is what is kept, recorded and passed on: 1.4 becomes 1, and -0.2 becomes
    // 0.
    musicVolume_ = clampVolume(volume);
    CallRecord::get().add("music.volume", {}, musicVolume_);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    CallRecord::get().add("effects.volume", {}, effectsVolume_);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (file.empty()) return;
    CallRecord::get().add("effect", file, loop ? 1 : 0);
    // The backend is tested first, so without one no file is checked and no warning logged. Pan is
    // held to -1..1, while gain has only a lower bound: a gain of 2.5 passes unchanged, -1 becomes
    // 0.
    if (backend_ && available(file))
        backend_->playEffect(path(file), loop, pitch, std::clamp(pan, -1.0f, 1.0f), std::max(0.0f, gain));
}

} // namespace engine
