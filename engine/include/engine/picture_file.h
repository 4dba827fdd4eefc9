// A picture file checked before anything decodes it: a regular file of at most 32 MiB whose
// header gives a size the game can hold (at most 8192 by 8192 pixels, and 64 M pixels in all).
// A few hundred kilobytes of PNG can claim 16000 by 16000 pixels, a gigabyte once decoded; the
// header says so before any of it is allocated. Links are followed: a pack may be made of them.
#pragma once

#include "engine/file_read.h"

#include <cstddef>
#include <string>

namespace engine {

inline constexpr std::size_t kMostPictureBytes = 32 * kMebibyte;
inline constexpr int kMostPictureSide = 8192;
inline constexpr long long kMostPicturePixels = 64LL * 1024 * 1024;

struct PictureCheck {
    FileRead read; // Ok, or why not (a picture too large, or no picture at all, is Rejected)
    int width = 0; // from the header
    int height = 0;
};

// Opens the file and checks it, reading no more than its header.
PictureCheck CheckPictureFile(const std::string& path);
// Reads the whole file into `bytes` for decoding, with the same checks on what was read.
PictureCheck ReadPictureFile(const std::string& path, std::string& bytes);
// The header check alone, on bytes already read: the size, or false with the reason.
bool CheckPictureHeader(const std::string& bytes, int& width, int& height, std::string& reason);

class PackFile;
// The size a PNG's or a JPEG's header gives, read from the start of `file` as far as the header
// goes, without a decoder (where the host decodes pictures, the engine has none); false when the
// file starts with neither header.
bool ReadPictureSize(PackFile& file, int& width, int& height);
bool ReadPictureSize(const std::string& bytes, int& width, int& height);

} // namespace engine
