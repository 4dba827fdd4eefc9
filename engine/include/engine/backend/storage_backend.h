// What a platform provides for the stores: reading and replacing named blobs.
#pragma once

#include "engine/file_read.h"

#include <cstddef>
#include <string>

namespace engine {

class StorageBackend {
public:
    // Ok, Missing, Rejected (a blob the game cannot have written: set aside like a corrupt one) or
    // Unreadable (left untouched), with the reason.
    using ReadResult = FileRead;
    struct WriteResult {
        bool ok = true;
        std::string reason; // why not, for messages
    };

    virtual ~StorageBackend() = default;
    // Reads the whole blob, never more than `limit` bytes: a larger one is Rejected.
    virtual ReadResult read(const std::string& name, std::string& content, std::size_t limit) = 0;
    // Replaces the blob as a whole or not at all.
    virtual WriteResult write(const std::string& name, const std::string& content) = 0;
    // Deletes the blob; ok when it is gone (or was never there).
    virtual WriteResult remove(const std::string& name) = 0;
    // Keeps a copy of a blob that could not be understood, so nothing is silently lost.
    virtual void keepCorrupt(const std::string& name) = 0;
    // Where the blobs live, for messages.
    virtual std::string location() const = 0;
    // True when a write waits for a disk, so that the engine runs writes on a thread of their own.
    // Such a backend takes calls from that thread and the frame thread at once.
    virtual bool slowWrites() const { return false; }
};

} // namespace engine
