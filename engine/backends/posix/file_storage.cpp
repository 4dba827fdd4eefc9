#include "file_storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {

FileStorage::FileStorage(std::string directory) : directory_(std::move(directory)) {}

std::string FileStorage::defaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quorvane";
    return "quorvane-data";
}

StorageBackend::ReadResult FileStorage::read(const std::string& name, std::string& content) {
    content.clear();
    std::FILE* f = std::fopen(path(name).c_str(), "rb");
    // No file, or no directory to hold one, is a store that was never written.
    if (!f) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Error;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        content.append(buffer, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? ReadResult::Error : ReadResult::Ok;
}

bool FileStorage::write(const std::string& name, const std::string& content) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    std::string tmp = path(name) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path(name).c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void FileStorage::keepCorrupt(const std::string& name) {
    std::rename(path(name).c_str(), (path(name) + ".corrupt").c_str());
}

} // namespace engine
