// A small persisted key-value store of integers and booleans.
//
// Absent keys read 0 or false. Changes are handed to the writer at the end of the frame in which
// they were made, and at once by flush(); the writer replaces the file off the frame thread where
// the storage waits for a disk (see WriteQueue), in the order of the changes. The file is text, one
// entry per line:
//
//     # Quorvane settings
//     int IsFirstAttttttt 1
//     bool SoundOn true
//
// Keys are written with '%', white space and control characters percent-encoded. The storage
// replaces the file whole or not at all, so a crash never leaves a half-written file. A file that
// cannot be parsed, or is no file the game could have written (a link, a pipe, a device, over
// 1 MiB), reads as empty (one warning naming the reason; the bad file is kept beside it as
// "<name>.corrupt", or the next free "<name>.corrupt.N" when copies were kept before; when it
// cannot be set aside it is left as it is and never written over, and the values live in memory
// for the run). A file that is there but cannot be read (no permission, an I/O error) is left
// untouched: the values live in memory for the run and nothing is written (one warning). A write
// that fails keeps the values in memory, says why (one warning until a write succeeds again) and is
// tried again at the next change.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

class StorageBackend;
class WriteQueue;

class KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.txt";
    static constexpr std::size_t kMostBytes = 1024 * 1024;

    // Keeps its values in `fileName` of the storage (settings.txt by default).
    explicit KeyValueStore(StorageBackend* storage = nullptr, std::string fileName = kFileName);
    // Waits for the writes asked for.
    ~KeyValueStore();

    void setStorage(StorageBackend* storage);

    int getInteger(const std::string& key);
    void setInteger(const std::string& key, int value);
    bool getBool(const std::string& key);
    void setBool(const std::string& key, bool value);
    bool contains(const std::string& key);
    const std::map<std::string, int>& entries();

    // Hands pending changes to the writer now, without waiting for them. False when nothing can be
    // written (no storage, or a file that could not be read is being left untouched).
    bool flush();
    // Called by the engine at the end of every frame: hands over pending changes, reports failures.
    void flushIfChanged();
    // Blocks until every change handed over has been written or has failed; true when the last
    // write succeeded and nothing is pending. Not for the frame thread during play.
    bool waitForWrites();
    // Forgets the values in memory; the next read loads the file again (after pending writes).
    void reload();
    const std::string& fileName() const { return fileName_; }

    static std::string serialize(const std::map<std::string, int>& ints, const std::map<std::string, bool>& bools);

private:
    void ensureLoaded();
    void markChanged();
    // Logs the failures of finished writes: one warning until a write succeeds again.
    void reportOutcomes();

    StorageBackend* storage_ = nullptr;
    std::string fileName_;
    std::unique_ptr<WriteQueue> writes_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool leaveUntouched_ = false; // the file could not be read: never write over it
    bool failing_ = false;        // the last write failed (and said so)
    bool lastWriteOk_ = true;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> all_; // ints and bools (as 0/1) together, for listing
};

} // namespace engine
