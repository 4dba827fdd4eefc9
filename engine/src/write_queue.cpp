/*
 * Carries out writes and removals on a worker thread when the storage reports slow writes, and
 * otherwise within the submitting call. Waiting jobs sit in pending_, at most one for a name, and
 * results gather in outcomes_ until they are taken. One mutex guards this shared state, and one
 * condition variable wakes both the worker and callers of wait.
 */
#include "engine/write_queue.h"

#include <algorithm>

namespace engine {

WriteQueue::WriteQueue(StorageBackend& storage) : storage_(storage), threaded_(storage.slowWrites()) {}

// The worker returns only once pending_ is empty, so destruction blocks until the queued jobs are
// carried out.
WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void WriteQueue::submit(const std::string& name, std::string content, Guard guard) {
    queue({name, std::move(content), std::move(guard)});
}

void WriteQueue::submitRemoval(const std::string& name, Guard guard) { queue({name, std::nullopt, std::move(guard)}); }

StorageBackend::WriteResult WriteQueue::carryOut(const Job& job) {
    if (job.guard.refuse) {
        std::string stored;
        // A read that fails for whatever reason reaches the guard as empty text.
        if (storage_.read(job.name, stored, job.guard.limit).status != FileRead::Status::Ok) stored.clear();
        if (std::string why = job.guard.refuse(stored); !why.empty()) return {false, std::move(why)};
    }
    return job.content ? storage_.write(job.name, *job.content) : storage_.remove(job.name);
}

void WriteQueue::queue(Job job) {
    if (!threaded_) {
        Outcome outcome{job.name, carryOut(job)};
        std::lock_guard lock(mutex_);
        outcomes_.push_back(std::move(outcome));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A newer job replaces a waiting one of the same name, which then leaves no outcome. A job
        // the worker has already taken still finishes first.
        std::erase_if(pending_, [&](const Job& pending) { return pending.name == job.name; });
        pending_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void WriteQueue::wait() {
    std::unique_lock lock(mutex_);
    // The job being carried out has already left pending_, so writing_ must be checked too.
    changed_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

std::vector<WriteQueue::Outcome> WriteQueue::takeOutcomes() {
    std::lock_guard lock(mutex_);
    std::vector<Outcome> out;
    out.swap(outcomes_);
    return out;
}

void WriteQueue::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return; // stopping, and nothing left to write
        Job job = std::move(pending_.front());
        pending_.pop_front();
        writing_ = true;
        // Unlocked during the storage call, so that submitting does not wait for a slow write.
        lock.unlock();
        StorageBackend::WriteResult result = carryOut(job);
        lock.lock();
        writing_ = false;
        outcomes_.push_back({std::move(job.name), std::move(result)});
        changed_.notify_all();
    }
}

} // namespace engine
