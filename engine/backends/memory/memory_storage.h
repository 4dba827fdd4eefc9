// Key-value storage in memory only, for runs that must leave nothing behind: the headless host
// without a data folder, and the desktop game when it is given none. Blobs are read, replaced,
// removed and set aside as the file storage does them (the same limits and the same names for
// copies set aside), so a game runs the same on either.
//
// It does not keep anything once the process ends, nor share its blobs with another process or
// another storage. It does not take calls from two threads at once: slowWrites() is false, so the
// engine calls it from the frame thread only.
#pragma once

#include "engine/backend/storage_backend.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class MemoryStorage : public StorageBackend {
public:
    ReadResult read(const std::string& name, std::string& content, std::size_t limit) override;
    WriteResult write(const std::string& name, const std::string& content) override;
    WriteResult remove(const std::string& name) override;
    KeptCopy keepCorrupt(const std::string& name) override;
    std::string location() const override { return "memory"; }

private:
    std::map<std::string, std::string> blobs_;
};

std::unique_ptr<StorageBackend> makeMemoryStorage();

} // namespace engine
