// Replacing named blobs off the frame thread, in the order they were asked for.
//
// A store hands over a whole new content for a blob and goes on; a thread of the queue writes it
// (where the storage's writes wait for a disk; otherwise submit() writes at once). Only the newest
// content of a blob matters, so a write that has not begun when a newer one of the same blob comes
// is dropped, and the newer one lands after everything asked for before it: the blobs on disk
// always show the writes in the order they were asked for, each whole.
//
// A change may carry a guard: in its turn, just before it is carried out, the guard reads what
// the blob holds then and may refuse the change (another program wrote something newer there).
#pragma once

#include "engine/backend/storage_backend.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class WriteQueue {
public:
    struct Outcome {
        std::string name;
        StorageBackend::WriteResult result;
    };

    using Guard = WriteGuard;

    explicit WriteQueue(StorageBackend& storage);
    // Finishes every write asked for, then stops the thread.
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    void submit(const std::string& name, std::string content, Guard guard = {});
    // Deletes the blob, in its turn like a write (and, like one, dropped when a newer change of
    // the same blob comes before it begins).
    void submitRemoval(const std::string& name, Guard guard = {});
    // Blocks until every write asked for so far has finished.
    void wait();
    // The outcomes of the writes finished since the last call, oldest first.
    std::vector<Outcome> takeOutcomes();

private:
    struct Job {
        std::string name;
        std::optional<std::string> content; // nothing: remove the blob
        Guard guard;
    };
    void queue(Job job);
    StorageBackend::WriteResult carryOut(const Job& job);
    void work();

    StorageBackend& storage_;
    const bool threaded_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<Outcome> outcomes_;
    std::thread thread_; // started at the first write
};

} // namespace engine
