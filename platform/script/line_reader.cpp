/*
 * Opens a script and cuts the bytes of its descriptor into lines. next() looks in the buffer first
 * and reads only when no whole line is there, so a command sent through a pipe is not held back
 * for more input. Bytes past a line's end stay in the buffer for the next call.
 */
#include "line_reader.h"

#include "stop_signal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

LineReader::Result LineReader::next(std::string& line) {
    line.clear();
    for (;;) {
        const std::size_t end = buffer_.find('\n', start_);
        if (end != std::string::npos) {
            if (end - start_ > kLongestLine) return Result::TooLong;
            line.assign(buffer_, start_, end - start_);
            start_ = end + 1;
            return Result::Line;
        }
        if (buffer_.size() - start_ > kLongestLine) return Result::TooLong;
        if (ended_) {
            if (start_ == buffer_.size()) return Result::End;
            line.assign(buffer_, start_);
            start_ = buffer_.size();
            return Result::Line;
        }
        // Drops the lines already handed out, so the buffer never grows past one unfinished line
        // and one chunk.
        buffer_.erase(0, start_);
        start_ = 0;
        char chunk[8192];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                if (StopSignal() != 0) return Result::Interrupted;
                continue;
            }
            error_ = std::strerror(errno);
            return Result::Failed;
        }
        if (n == 0)
            ended_ = true;
        else
            buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

int OpenScript(const std::string& path, std::string& error) {
    if (path == "-") return STDIN_FILENO;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // open() succeeds on a folder when it only asks to read, so the refusal has to come from here.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = "it is a folder";
        return -1;
    }
    return fd;
}

} // namespace quorvane
