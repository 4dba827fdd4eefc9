// The lines of a script read straight from a file descriptor: each line is handed over as soon as
// it has arrived (a program can drive the game through a pipe, line by line), no line is longer
// than kLongestLine, and a read error is reported as one instead of passing for the end.
#pragma once

#include <cstddef>
#include <string>

namespace quorvane {

class LineReader {
public:
    static constexpr std::size_t kLongestLine = 64 * 1024;
    enum class Result {
        Line,        // `line` holds the next line, without its end
        End,         // the input ended (a last line without an end was returned first)
        TooLong,     // a line went past kLongestLine
        Failed,      // a read error; error() says which
        Interrupted, // a stop signal arrived while waiting (see stop_signal.h)
    };

    // Reads `fd`; the reader does not close it.
    explicit LineReader(int fd) : fd_(fd) {}

    Result next(std::string& line);
    const std::string& error() const { return error_; }

private:
    int fd_;
    std::string buffer_;
    std::size_t start_ = 0; // where the unread part of buffer_ begins
    bool ended_ = false;
    std::string error_;
};

// Opens a script for reading: "-" is standard input, anything else must be a file that can be
// read (a folder is refused). Returns the descriptor, or -1 with the reason in `error`.
int OpenScript(const std::string& path, std::string& error);

} // namespace quorvane
