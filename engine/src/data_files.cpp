/*
 * Gives reads, writes and removals of named blobs on top of a storage that may be absent. Changes
 * go to a write queue and return without their result; reads wait for that queue first, so they
 * see every change asked for before them. Failures come to light in a later call, when
 * reportOutcomes() collects them.
 */
#include "engine/data_files.h"

#include "engine/backend/storage_backend.h"
#include "engine/log.h"
#include "engine/write_queue.h"

namespace engine {

DataFiles::DataFiles() = default;

DataFiles::~DataFiles() = default; // the queue finishes what it was given

void DataFiles::setStorage(StorageBackend* storage) {
    // The queue holds a reference to the old storage, so it finishes and goes before the storage
    // is replaced. From here on a queue exists exactly when a storage does, which is why the other
    // methods test either one.
    if (queue_) queue_->wait();
    queue_.reset();
    storage_ = storage;
    failing_ = false;
    if (storage_) queue_ = std::make_unique<WriteQueue>(*storage_);
}

FileRead DataFiles::read(const std::string& name, std::string& content, std::size_t limit) {
    content.clear();
    if (!storage_) return {FileRead::Status::Missing, "no storage"};
    queue_->wait();
    reportOutcomes();
    return storage_->read(name, content, limit);
}

void DataFiles::write(const std::string& name, std::string content, WriteGuard guard) {
    if (!queue_) return;
    // Reports earlier changes only; the outcome of this one is collected by a later call.
    reportOutcomes();
    queue_->submit(name, std::move(content), std::move(guard));
}

void DataFiles::remove(const std::string& name, WriteGuard guard) {
    if (!queue_) return;
    reportOutcomes();
    queue_->submitRemoval(name, std::move(guard));
}

StorageBackend::CheckedRead DataFiles::readChecked(const std::string& name, std::string& content, std::size_t limit,
                                                   const StorageBackend::Judge& judge) {
    content.clear();
    if (!storage_) return {{FileRead::Status::Missing, "no storage"}, {}, {}};
    queue_->wait();
    reportOutcomes();
    return storage_->readChecked(name, content, limit, judge);
}

KeptCopy DataFiles::keepCorrupt(const std::string& name) {
    if (!storage_) return {};
    // Pending changes land first, so the storage acts on the blob as last written.
    queue_->wait();
    return storage_->keepCorrupt(name);
}

void DataFiles::waitUntilWritten() {
    if (!queue_) return;
    queue_->wait();
    reportOutcomes();
}

std::string DataFiles::location() const { return storage_ ? storage_->location() : "nowhere"; }

// Needs a queue; callers check for one first. Warns once per run of failures, whichever blobs they
// concern: fail, fail, success, fail gives two warnings.
void DataFiles::reportOutcomes() {
    for (const WriteQueue::Outcome& outcome : queue_->takeOutcomes()) {
        if (outcome.result.ok) {
            failing_ = false;
        } else if (!failing_) {
            failing_ = true;
            logWarning("files: cannot write %s in %s (%s); it is kept for this run only", outcome.name.c_str(),
                       storage_->location().c_str(), outcome.result.reason.c_str());
        }
    }
}

} // namespace engine
