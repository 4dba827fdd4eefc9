// Reading a file that may be hostile: a regular file only, and never more than a limit.
//
// The file is opened first and then checked through the open descriptor, so nothing can be swapped
// in between a check and the open. Opening never waits on a named pipe, and a symbolic link is
// refused where the caller asks (the files the game writes itself are never links). A device, a
// pipe, a folder or a file over the limit is Rejected without reading it; a file that is there but
// cannot be read (no permission, an I/O error) is Unreadable, which callers must not take for an
// empty file.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct FileRead {
    enum class Status {
        Ok,
        Missing,    // no such file (or no folder to hold it)
        Rejected,   // not a regular file, a link where none is wanted, or larger than the limit
        Unreadable, // there, but it cannot be read
    };
    Status status = Status::Ok;
    std::string reason; // why, for messages, when not Ok
};

inline constexpr std::size_t kMebibyte = 1024 * 1024;

enum class Links { Follow, Refuse };

// Reads the whole file at `path` into `content` (cleared first).
FileRead ReadFileBounded(const std::string& path, std::size_t limit, std::string& content, Links links = Links::Follow);
// The same for `name` inside the open folder `directoryFd`.
FileRead ReadFileBoundedAt(int directoryFd, const std::string& name, std::size_t limit, std::string& content,
                           Links links);

// Opens and checks as ReadFileBounded does, without reading: the open descriptor (the caller
// closes it), or -1 with the reason in `result`.
int OpenFileBounded(const std::string& path, std::size_t limit, FileRead& result, Links links = Links::Follow);
// The checks alone, for a message before a library opens the file itself.
FileRead CheckFileBounded(const std::string& path, std::size_t limit);

// "1 MiB", "32 MiB", "512 bytes": sizes in messages.
std::string SizeText(std::size_t bytes);

} // namespace engine
