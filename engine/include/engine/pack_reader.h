// The one way the engine reads the pack's files: pictures, sounds and fonts.
//
// By default they are files, opened and checked as ReadFileBounded does. A host whose pack is no
// folder of files (an Android APK's assets) installs a reader of its own, such as the SDL backend's
// SdlPackReader, which reads through SDL_RWops. Paths are the asset directory joined with the
// file's name, as the engine makes them.
#pragma once

#include "engine/file_read.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

// One open file of the pack, within the limit it was opened with.
class PackFile {
public:
    virtual ~PackFile() = default;
    // Its size in bytes when opened.
    virtual std::size_t size() const = 0;
    // Up to `n` bytes into `into`: how many, 0 at the end, -1 on an error.
    virtual long read(void* into, std::size_t n) = 0;
    // Moves `n` bytes on (or back); false on an error.
    virtual bool skip(long n) = 0;
};

class PackReader {
public:
    virtual ~PackReader() = default;
    // The file at `path` when it is there and within `limit`; otherwise null, with why in `result`.
    virtual std::unique_ptr<PackFile> open(const std::string& path, std::size_t limit, FileRead& result) = 0;
};

// Installs `reader` for the process; null puts back the reader of files.
void SetPackReader(std::shared_ptr<PackReader> reader);

// Through the installed reader: the file opened and checked, without reading it.
std::unique_ptr<PackFile> OpenPackFile(const std::string& path, std::size_t limit, FileRead& result);
// The checks alone.
FileRead CheckPackFile(const std::string& path, std::size_t limit);
// The whole file into `content` (cleared first).
FileRead ReadPackFile(const std::string& path, std::size_t limit, std::string& content);

} // namespace engine
