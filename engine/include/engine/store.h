// A small persisted key-value store of integers and booleans.
//
// Absent keys read 0 or false. Changes are written at the end of the frame in which they were
// made, and at once by flush(). The file is text, one entry per line:
//
//     # Quorvane settings
//     int IsFirstAttttttt 1
//     bool SoundOn true
//
// Keys are written with '%', white space and control characters percent-encoded. Writes go to a temporary
// file that is then renamed over the old one, so a crash never leaves a half-written file. A file
// that cannot be read or parsed reads as empty (one warning; the bad file is kept beside it as
// "<name>.corrupt"), and a directory that cannot be written keeps the values in memory (one
// warning).
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class StorageBackend;

class KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.txt";

    explicit KeyValueStore(StorageBackend* storage = nullptr);

    void setStorage(StorageBackend* storage);

    int getInteger(const std::string& key);
    void setInteger(const std::string& key, int value);
    bool getBool(const std::string& key);
    void setBool(const std::string& key, bool value);
    bool contains(const std::string& key);
    const std::map<std::string, int>& entries();

    // Writes pending changes now. Returns false when they could not be written.
    bool flush();
    // Called by the engine at the end of every frame.
    void flushIfChanged();
    // Forgets the values in memory; the next read loads the file again.
    void reload();

    static std::string serialize(const std::map<std::string, int>& ints, const std::map<std::string, bool>& bools);

private:
    void ensureLoaded();
    void markChanged();

    StorageBackend* storage_ = nullptr;
    bool loaded_ = false;
    bool dirty_ = false;
    bool warnedUnwritable_ = false;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> all_; // ints and bools (as 0/1) together, for listing
};

} // namespace engine
