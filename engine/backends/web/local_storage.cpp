/*
 * Stores each blob as one string in the page's storage and turns the page functions' int results
 * into the engine's read and write results. Every key gets the prefix once, on its way to the
 * page, so names passed between the methods stay bare.
 */
#include "local_storage.h"

#include <cstdlib>

// local_storage.js
extern "C" {
// The value under `key` as a malloc'ed string, or null with `status` 0 (absent) or -1 (no storage).
char* quorvane_storage_get(const char* key, int* status);
int quorvane_storage_set(const char* key, const char* value);
int quorvane_storage_remove(const char* key);
}

namespace engine {

StorageBackend::ReadResult LocalStorage::read(const std::string& name, std::string& content, std::size_t limit) {
    content.clear();
    int status = 0;
    char* value = quorvane_storage_get((prefix_ + name).c_str(), &status);
    if (!value)
        return status < 0 ? ReadResult{FileRead::Status::Unreadable, "the browser refuses storage"}
                          : ReadResult{FileRead::Status::Missing, "no such key"};
    content = value;
    std::free(value);
    // Checked after the whole value is copied: exactly `limit` bytes is accepted, and a longer
    // value leaves `content` empty.
    if (content.size() > limit) {
        content.clear();
        return {FileRead::Status::Rejected, "it is larger than " + SizeText(limit)};
    }
    return {};
}

StorageBackend::WriteResult LocalStorage::write(const std::string& name, const std::string& content) {
    // Nonzero from the page means stored; the default result stands for success, which ops.move
    // below reads through `ok`.
    if (quorvane_storage_set((prefix_ + name).c_str(), content.c_str()) != 0) return {};
    return {false, "the browser refuses storage (disabled, or no room left)"};
}

StorageBackend::WriteResult LocalStorage::remove(const std::string& name) {
    if (quorvane_storage_remove((prefix_ + name).c_str()) != 0) return {};
    return {false, "the browser refuses storage"};
}

KeptCopy LocalStorage::keepCorrupt(const std::string& name) {
    auto value = [&](const std::string& key, std::string& out) {
        int status = 0;
        char* got = quorvane_storage_get((prefix_ + key).c_str(), &status);
        if (!got) return false;
        out = got;
        std::free(got);
        return true;
    };
    SlotOperations ops;
    ops.exists = [&](const std::string& key) {
        std::string ignored;
        return value(key, ignored);
    };
    // Writes the copy before removing the original, so a failed write leaves the value where it
    // was; if only the removal fails, both keys hold it. An empty string reports success.
    ops.move = [&](const std::string& from, const std::string& to) -> std::string {
        std::string moved;
        if (!value(from, moved)) return "it is gone";
        if (!write(to, moved).ok) return "the browser refuses storage";
        return remove(from).ok ? std::string() : "the browser refuses storage";
    };
    ops.remove = [&](const std::string& key) { return remove(key).ok ? std::string() : "the browser refuses storage"; };
    return KeepInSlots(name, ops);
}

} // namespace engine
