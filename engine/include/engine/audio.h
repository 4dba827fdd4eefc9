// The audio engine: one background track and fire-and-forget effects.
// Files are named relative to the asset directory. Volumes are 0 to 1. A file that does not exist,
// is not a regular file or holds more than 32 MiB is skipped, with one warning per file.
#pragma once

#include "engine/file_read.h"

#include <cstddef>
#include <map>
#include <string>

namespace engine {

inline constexpr std::size_t kMostSoundBytes = 32 * kMebibyte;

class AudioBackend;

class AudioEngine {
public:
    void setBackend(AudioBackend* backend) { backend_ = backend; }
    void setAssetDirectory(std::string dir) {
        assetDir_ = std::move(dir);
        available_.clear();
    }

    // Starts the track from its beginning, replacing any track already loaded.
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    // True while a track is loaded, started and not paused.
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }

    // The asset directory has gained files (a host that loads them while the game runs): files
    // found missing are looked for again, and a track asked for before its file was there starts
    // now, paused if it was paused meanwhile.
    void filesAdded();
    // While the host still loads the asset directory (a web page streaming the pack in), a file
    // not there yet is no fault: it is said only once everything is in and it is still missing.
    void setFilesStillComing(bool coming) { filesStillComing_ = coming; }

    // Forgets the track and volumes without a call to the backend (the engine's shutdown).
    void resetState();

    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    // pitch 1 is the recorded speed; pan -1 (left) to 1 (right); gain multiplies the effects volume.
    void playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);

private:
    std::string path(const std::string& file) const;
    // Whether the file exists; asks the file system once per file.
    bool available(const std::string& file);

    AudioBackend* backend_ = nullptr;
    std::string assetDir_ = ".";
    std::string musicFile_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    bool musicLoop_ = false;
    bool filesStillComing_ = false;
    bool musicMissing_ = false; // the track was asked for before its file existed
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::map<std::string, bool> available_;
};

} // namespace engine
