/*
 * Keeps named blobs in a map inside the object, so they last only as long as it does. Reads and
 * writes copy whole contents, and setting a corrupt blob aside is left to KeepInSlots, working
 * through callbacks on the same map.
 */
#include "memory_storage.h"

#include <utility>

namespace engine {

MemoryStorage::ReadResult MemoryStorage::read(const std::string& name, std::string& content, std::size_t limit) {
    // Cleared first, so a missing or rejected blob leaves no old content with the caller.
    content.clear();
    auto it = blobs_.find(name);
    if (it == blobs_.end()) return {FileRead::Status::Missing, "no such blob"};
    // A blob of exactly `limit` bytes is still read.
    if (it->second.size() > limit) return {FileRead::Status::Rejected, "it is larger than " + SizeText(limit)};
    content = it->second;
    return {};
}

MemoryStorage::WriteResult MemoryStorage::write(const std::string& name, const std::string& content) {
    blobs_[name] = content;
    return {};
}

MemoryStorage::WriteResult MemoryStorage::remove(const std::string& name) {
    blobs_.erase(name);
    return {};
}

KeptCopy MemoryStorage::keepCorrupt(const std::string& name) {
    SlotOperations ops;
    ops.exists = [&](const std::string& n) { return blobs_.count(n) != 0; };
    // Replaces any blob already held under `to`.
    ops.move = [&](const std::string& from, const std::string& to) {
        blobs_[to] = std::move(blobs_[from]);
        blobs_.erase(from);
        return std::string();
    };
    ops.remove = [&](const std::string& n) {
        blobs_.erase(n);
        return std::string();
    };
    return KeepInSlots(name, ops);
}

std::unique_ptr<StorageBackend> makeMemoryStorage() { return std::make_unique<MemoryStorage>(); }

} // namespace engine
