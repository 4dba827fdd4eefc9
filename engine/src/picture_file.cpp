#include "engine/picture_file.h"

#include "engine/pack_reader.h"

#include <stb/stb_image.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace engine {
namespace {

bool sizeAllowed(int width, int height, std::string& reason) {
    if (width > 0 && height > 0 && width <= kMostPictureSide && height <= kMostPictureSide &&
        static_cast<long long>(width) * height <= kMostPicturePixels)
        return true;
    reason = "it is " + std::to_string(width) + " by " + std::to_string(height) + " pixels, more than " +
             std::to_string(kMostPictureSide) + " by " + std::to_string(kMostPictureSide);
    return false;
}

// stb's reader of headers, fed from an open pack file: it reads only as far as the header goes.
struct Stream {
    PackFile& file;
    bool ended = false;
};

int readBytes(void* user, char* data, int size) {
    auto* s = static_cast<Stream*>(user);
    const long n = s->file.read(data, static_cast<std::size_t>(size));
    if (n <= 0) s->ended = true;
    return n < 0 ? 0 : static_cast<int>(n);
}

void skipBytes(void* user, int n) { static_cast<Stream*>(user)->file.skip(n); }

int atEnd(void* user) { return static_cast<Stream*>(user)->ended ? 1 : 0; }

// Not stb's own reason: that is one string for every thread, and pictures are checked on several.
std::string notAPicture() { return "its header is not that of a PNG or JPEG picture"; }

// The fewest bytes a file of this header can be, from what its format must store: a PNG's rows
// (at its bit depth and channels, a filter byte each) deflated at best 1032 to 1; a JPEG's blocks
// of 8 by 8 pixels, at least one bit each in one scan of a plane that covers a quarter of the
// picture or more. A header that claims more pixels than that is lying, and its picture is never
// given the memory it claims.
std::uint64_t fewestBytes(const unsigned char* header, std::size_t length, int width, int height) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    if (length >= 29 && std::memcmp(header, kPng, 8) == 0) {
        const unsigned depth = header[24], type = header[25];
        const unsigned channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
        const std::uint64_t rowBytes = (w * depth * channels + 7) / 8;
        return h * (1 + rowBytes) / 1032;
    }
    return ((w + 7) / 8) * ((h + 7) / 8) / 4 / 8;
}

bool sizeHeld(const unsigned char* header, std::size_t length, std::uint64_t fileBytes, int width, int height,
              std::string& reason) {
    if (fileBytes >= fewestBytes(header, length, width, height)) return true;
    reason = "its header claims " + std::to_string(width) + " by " + std::to_string(height) + " pixels, more than its " +
             std::to_string(fileBytes) + " bytes can hold";
    return false;
}

} // namespace

bool CheckPictureHeader(const std::string& bytes, int& width, int& height, std::string& reason) {
    width = height = 0;
    int channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels)) {
        reason = notAPicture();
        return false;
    }
    return sizeAllowed(width, height, reason) && sizeHeld(data, bytes.size(), bytes.size(), width, height, reason);
}

PictureCheck CheckPictureFile(const std::string& path) {
    PictureCheck check;
    std::unique_ptr<PackFile> file = OpenPackFile(path, kMostPictureBytes, check.read);
    if (!file) return check;
    // The start of the file, for the bit depth of a PNG; then back to it for the reader of headers.
    unsigned char header[32] = {};
    const long got = file->read(header, sizeof header);
    if (got > 0 && !file->skip(-got)) {
        check.read = {FileRead::Status::Unreadable, "cannot read its header again"};
        return check;
    }
    Stream stream{*file};
    const stbi_io_callbacks callbacks{readBytes, skipBytes, atEnd};
    int channels = 0;
    const bool known = stbi_info_from_callbacks(&callbacks, &stream, &check.width, &check.height, &channels) != 0;
    const std::uint64_t fileBytes = file->size();
    file.reset();
    std::string reason;
    if (!known)
        check.read = {FileRead::Status::Rejected, notAPicture()};
    else if (!sizeAllowed(check.width, check.height, reason) ||
             !sizeHeld(header, got > 0 ? static_cast<std::size_t>(got) : 0, fileBytes, check.width, check.height,
                       reason))
        check.read = {FileRead::Status::Rejected, reason};
    return check;
}

PictureCheck ReadPictureFile(const std::string& path, std::string& bytes) {
    PictureCheck check;
    check.read = ReadPackFile(path, kMostPictureBytes, bytes);
    if (check.read.status != FileRead::Status::Ok) return check;
    std::string reason;
    if (!CheckPictureHeader(bytes, check.width, check.height, reason)) {
        check.read = {FileRead::Status::Rejected, reason};
        bytes.clear();
    }
    return check;
}

} // namespace engine
