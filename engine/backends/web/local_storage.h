// The key-value store's blobs in the browser's localStorage, under "<prefix><name>", so the
// settings survive a reload and a browser restart (per site, like any page's storage).
//
// localStorage replaces a value as a whole, so a write is never half done. A browser that refuses
// storage (disabled, private mode with no quota) makes writes fail; the store then keeps its
// values in memory and says so once.
#pragma once

#include "engine/backend/storage_backend.h"

#include <string>

namespace engine {

class LocalStorage : public StorageBackend {
public:
    explicit LocalStorage(std::string prefix) : prefix_(std::move(prefix)) {}

    ReadResult read(const std::string& name, std::string& content, std::size_t limit) override;
    WriteResult write(const std::string& name, const std::string& content) override;
    WriteResult remove(const std::string& name) override;
    // Moves the value to the first free key of "<prefix><name>.corrupt", ".corrupt.1", ...
    KeptCopy keepCorrupt(const std::string& name) override;
    std::string location() const override { return "localStorage \"" + prefix_ + "\""; }

private:
    std::string prefix_;
};

} // namespace engine
