/*
 * Reads game files through an installed reader when there is one, and otherwise straight from the
 * file system within the same size limit. Each call takes its own reference to the reader, so
 * swapping it in the middle of a read leaves that read unharmed.
 */
#include "engine/pack_reader.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace engine {
namespace {

// Owns the descriptor and closes it on destruction. The size is the one measured at opening.
class DescriptorFile : public PackFile {
public:
    DescriptorFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
    ~DescriptorFile() override { ::close(fd_); }
    std::size_t size() const override { return size_; }
    long read(void* into, std::size_t n) override {
        for (;;) {
            const ssize_t got = ::read(fd_, into, n);
            // A signal that interrupts the read is no failure, so it is tried again; other errors
            // return as a negative count.
            if (got < 0 && errno == EINTR) continue;
            return static_cast<long>(got);
        }
    }
    bool skip(long n) override { return ::lseek(fd_, n, SEEK_CUR) >= 0; }

private:
    int fd_;
    std::size_t size_;
};

// Pictures are decoded on a worker thread while the frame thread reads sounds and fonts: the
// reader is swapped under a lock and each caller keeps the one it got.
std::mutex g_lock;
std::shared_ptr<PackReader> g_reader;

std::shared_ptr<PackReader> installed() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_reader;
}

} // namespace

// A null reader brings back direct file access.
void SetPackReader(std::shared_ptr<PackReader> reader) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_reader = std::move(reader);
}

std::unique_ptr<PackFile> OpenPackFile(const std::string& path, std::size_t limit, FileRead& result) {
    if (auto reader = installed()) return reader->open(path, limit, result);
    const int fd = OpenFileBounded(path, limit, result);
    if (fd < 0) return nullptr;
    // The size is found by seeking to the end; the position must return to 0 or the first read
    // would find nothing.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        // The error text is taken before close(), which may change errno.
        result = {FileRead::Status::Unreadable, std::strerror(errno)};
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DescriptorFile>(fd, static_cast<std::size_t>(size));
}

FileRead CheckPackFile(const std::string& path, std::size_t limit) {
    if (!installed()) return CheckFileBounded(path, limit);
    FileRead result;
    OpenPackFile(path, limit, result);
    return result;
}

FileRead ReadPackFile(const std::string& path, std::size_t limit, std::string& content) {
    auto reader = installed();
    if (!reader) return ReadFileBounded(path, limit, content, Links::Follow);
    content.clear();
    FileRead result;
    std::unique_ptr<PackFile> file = reader->open(path, limit, result);
    if (!file) return result;
    // Bounded whatever the reader says of the size: at most one byte past the limit is read.
    content.resize(std::min(file->size(), limit) + 1);
    std::size_t got = 0;
    for (;;) {
        // The spare byte lets a file of the stated size end without growing the buffer. If a
        // reader says 4 for a 20-byte file under a limit of 10, the buffer goes from 5 to 11
        // bytes, fills, and the file is rejected.
        if (got == content.size()) {
            if (content.size() > limit) break;
            content.resize(std::min(limit + 1, content.size() * 2 + 4096));
        }
        const long n = file->read(content.data() + got, content.size() - got);
        if (n < 0) {
            content.clear();
            return {FileRead::Status::Unreadable, "it cannot be read"};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        content.clear();
        return {FileRead::Status::Rejected, "it holds more than the " + SizeText(limit) + " allowed"};
    }
    content.resize(got);
    return result;
}

} // namespace engine
