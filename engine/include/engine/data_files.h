// Whole files of the data folder that the game reads once and replaces as it goes (a saved game),
// through the same storage and the same kind of writer as the settings.
//
// write() and remove() only hand the change to a write queue (see WriteQueue) and return at once;
// where the storage waits for a disk, the queue's thread carries it out, replacing the file whole
// or not at all. Only the newest change of a file matters: one still waiting when a newer one
// comes is dropped. read(), readChecked() and keepCorrupt() are for start-up and wait for the queued changes
// first. A change that fails is said once (one warning until a change succeeds again), on the
// caller's thread. A change may carry a guard that refuses it, in its turn, for what the file
// holds then (a newer save written by another run of the game); a refused change is said like a
// failed one.
#pragma once

#include "engine/backend/storage_backend.h"
#include "engine/file_read.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class WriteQueue;

class DataFiles {
public:
    DataFiles();
    ~DataFiles();
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    // Waits for the changes handed to the old storage before switching.
    void setStorage(StorageBackend* storage);

    // Reads the whole file, never more than `limit` bytes (a larger one is Rejected).
    FileRead read(const std::string& name, std::string& content, std::size_t limit);
    void write(const std::string& name, std::string content, WriteGuard guard = {});
    void remove(const std::string& name, WriteGuard guard = {});
    // Reads the whole file as read() does, has `judge` say whether it is usable and sets it aside
    // when it is not, all in one turn of the storage (StorageBackend::readChecked).
    StorageBackend::CheckedRead readChecked(const std::string& name, std::string& content, std::size_t limit,
                                            const StorageBackend::Judge& judge);
    // Moves an unusable file aside ("<name>.corrupt", or the next free copy's name), so nothing is
    // silently lost.
    KeptCopy keepCorrupt(const std::string& name);
    // Blocks until every change handed over has been carried out (shutdown, tests, benchmarks).
    void waitUntilWritten();
    std::string location() const;

private:
    void reportOutcomes();

    StorageBackend* storage_ = nullptr;
    std::unique_ptr<WriteQueue> queue_;
    bool failing_ = false; // the last change failed, and said so
};

} // namespace engine
