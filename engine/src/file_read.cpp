#include "engine/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileRead fail(FileRead::Status status, std::string reason) { return {status, std::move(reason)}; }

} // namespace

std::string SizeText(std::size_t bytes) {
    if (bytes >= kMebibyte && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

FileRead ReadFileBoundedAt(int directoryFd, const std::string& name, std::size_t limit, std::string& content,
                           Links links) {
    content.clear();
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    int fd = ::openat(directoryFd, name.c_str(), flags);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR) return fail(FileRead::Status::Missing, "no such file");
        if (error == ELOOP && links == Links::Refuse) return fail(FileRead::Status::Rejected, "it is a symbolic link");
        if (error == ENXIO) return fail(FileRead::Status::Rejected, "it is not a regular file");
        return fail(FileRead::Status::Unreadable, std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return fail(FileRead::Status::Unreadable, std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(FileRead::Status::Rejected, std::string("it is ") + kindOf(info.st_mode));
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        return fail(FileRead::Status::Rejected, "it holds " + std::to_string(info.st_size) + " bytes, more than the " +
                                                    SizeText(limit) + " allowed");
    }
    // Reads at most one byte past the limit: a file that grows while it is read is still bounded.
    content.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == content.size()) {
            if (content.size() > limit) break;
            content.resize(std::min(limit + 1, content.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            content.clear();
            return fail(FileRead::Status::Unreadable, std::strerror(error));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(got);
    if (got > limit) {
        content.clear();
        return fail(FileRead::Status::Rejected, "it grew past " + SizeText(limit) + " while it was read");
    }
    return {};
}

FileRead ReadFileBounded(const std::string& path, std::size_t limit, std::string& content, Links links) {
    return ReadFileBoundedAt(AT_FDCWD, path, limit, content, links);
}

} // namespace engine
