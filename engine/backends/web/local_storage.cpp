#include "local_storage.h"

#include <cstdlib>

// local_storage.js
extern "C" {
// The value under `key` as a malloc'ed string, or null with `status` 0 (absent) or -1 (no storage).
char* quorvane_storage_get(const char* key, int* status);
int quorvane_storage_set(const char* key, const char* value);
}

namespace engine {

StorageBackend::ReadResult LocalStorage::read(const std::string& name, std::string& content) {
    int status = 0;
    char* value = quorvane_storage_get((prefix_ + name).c_str(), &status);
    if (!value) return status < 0 ? ReadResult::Error : ReadResult::Missing;
    content = value;
    std::free(value);
    return ReadResult::Ok;
}

bool LocalStorage::write(const std::string& name, const std::string& content) {
    return quorvane_storage_set((prefix_ + name).c_str(), content.c_str()) != 0;
}

void LocalStorage::keepCorrupt(const std::string& name) {
    std::string content;
    if (read(name, content) == ReadResult::Ok) write(name + ".corrupt", content);
}

} // namespace engine
