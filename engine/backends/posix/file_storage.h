// Key-value storage as files in one directory: the desktop and headless hosts use it.
#pragma once

#include "engine/backend/storage_backend.h"

#include <string>

namespace engine {

class FileStorage : public StorageBackend {
public:
    explicit FileStorage(std::string directory);

    // $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane, else ./quorvane-data.
    static std::string defaultDirectory();

    ReadResult read(const std::string& name, std::string& content) override;
    // Writes "<name>.tmp", flushes it to disk, then renames it over "<name>".
    bool write(const std::string& name, const std::string& content) override;
    void keepCorrupt(const std::string& name) override;
    std::string location() const override { return directory_; }

private:
    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    std::string directory_;
};

} // namespace engine
