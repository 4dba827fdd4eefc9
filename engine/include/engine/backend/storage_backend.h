// What a platform provides for the key-value store: reading and replacing one named blob.
#pragma once

#include <string>

namespace engine {

class StorageBackend {
public:
    enum class ReadResult { Ok, Missing, Error };

    virtual ~StorageBackend() = default;
    virtual ReadResult read(const std::string& name, std::string& content) = 0;
    // Replaces the blob as a whole or not at all; false when it could not be written.
    virtual bool write(const std::string& name, const std::string& content) = 0;
    // Keeps a copy of a blob that could not be understood, so nothing is silently lost.
    virtual void keepCorrupt(const std::string& name) = 0;
    // Where the blobs live, for messages.
    virtual std::string location() const = 0;
};

} // namespace engine
