/*
 * Reads, opens or checks a file under a size limit, and reports the outcome as a status with a
 * reason in words. Every path to a file goes through openChecked, which opens first and then
 * examines the descriptor, so the file examined is the one later read. A descriptor comes back
 * open only with Ok. The size found at opening is just a first guess for the buffer, since the
 * file may grow or shrink, and the limit is held again while reading.
 */
#include "engine/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::string SizeText(std::size_t bytes) {
    // Only whole multiples are shortened: 2097152 gives 2 MiB, 2097153 stays in bytes.
    if (bytes >= kMebibyte && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileRead fail(FileRead::Status status, std::string reason) { return {status, std::move(reason)}; }

// Opens `name` and checks it through the descriptor: a regular file within the limit. On Ok,
// `fd` is open and `size` is what fstat says.
FileRead openChecked(int directoryFd, const std::string& name, std::size_t limit, Links links, int& fd,
                     std::size_t& size) {
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; O_NOCTTY keeps a
    // terminal from becoming the process's controlling one.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    fd = ::openat(directoryFd, name.c_str(), flags);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR) return fail(FileRead::Status::Missing, "no such file");
        if (error == ELOOP && links == Links::Refuse) return fail(FileRead::Status::Rejected, "it is a symbolic link");
        // A socket, for one, fails to open with ENXIO on Linux, before fstat could name its kind.
        if (error == ENXIO) return fail(FileRead::Status::Rejected, "it is not a regular file");
        return fail(FileRead::Status::Unreadable, std::strerror(error));
    }
    struct stat info {};
    FileRead result;
    if (::fstat(fd, &info) != 0)
        result = fail(FileRead::Status::Unreadable, std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        result = fail(FileRead::Status::Rejected, std::string("it is ") + kindOf(info.st_mode));
    else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
        result = fail(FileRead::Status::Rejected, "it holds " + std::to_string(info.st_size) +
                                                      " bytes, more than the " + SizeText(limit) + " allowed");
    if (result.status != FileRead::Status::Ok) {
        ::close(fd);
        fd = -1;
    }
    size = static_cast<std::size_t>(info.st_size);
    return result;
}

} // namespace

FileRead ReadFileBoundedAt(int directoryFd, const std::string& name, std::size_t limit, std::string& content,
                           Links links) {
    content.clear();
    int fd = -1;
    std::size_t size = 0;
    FileRead opened = openChecked(directoryFd, name, limit, links, fd, size);
    if (opened.status != FileRead::Status::Ok) return opened;
    // The spare byte lets the end be found without growing: for 100 bytes the first read may fill
    // 100 of 101, and the next gets 0.
    content.resize(size + 1);
    // Reads at most one byte past the limit: a file that grows while it is read is still bounded.
    std::size_t got = 0;
    for (;;) {
        if (got == content.size()) {
            if (content.size() > limit) break;
            // With a limit of 10000 and a file first seen at 100 bytes, the buffer goes 101, 4298,
            // 10001; filling the last one proves the file too long.
            content.resize(std::min(limit + 1, content.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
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

// The caller owns the descriptor returned and must close it; it is -1 whenever result is not Ok.
int OpenFileBounded(const std::string& path, std::size_t limit, FileRead& result, Links links) {
    int fd = -1;
    std::size_t size = 0;
    result = openChecked(AT_FDCWD, path, limit, links, fd, size);
    return fd;
}

FileRead CheckFileBounded(const std::string& path, std::size_t limit) {
    FileRead result;
    const int fd = OpenFileBounded(path, limit, result);
    if (fd >= 0) ::close(fd);
    return result;
}

FileRead ReadFileBounded(const std::string& path, std::size_t limit, std::string& content, Links links) {
    return ReadFileBoundedAt(AT_FDCWD, path, limit, content, links);
}

} // namespace engine
