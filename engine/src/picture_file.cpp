#include "engine/picture_file.h"

#include "engine/pack_reader.h"

#include <stb/stb_image.h>

#include <cerrno>
#include <climits>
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

} // namespace

bool CheckPictureHeader(const std::string& bytes, int& width, int& height, std::string& reason) {
    width = height = 0;
    int channels = 0;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                               &height, &channels)) {
        reason = notAPicture();
        return false;
    }
    return sizeAllowed(width, height, reason);
}

PictureCheck CheckPictureFile(const std::string& path) {
    PictureCheck check;
    std::unique_ptr<PackFile> file = OpenPackFile(path, kMostPictureBytes, check.read);
    if (!file) return check;
    Stream stream{*file};
    const stbi_io_callbacks callbacks{readBytes, skipBytes, atEnd};
    int channels = 0;
    const bool known = stbi_info_from_callbacks(&callbacks, &stream, &check.width, &check.height, &channels) != 0;
    file.reset();
    std::string reason;
    if (!known)
        check.read = {FileRead::Status::Rejected, notAPicture()};
    else if (!sizeAllowed(check.width, check.height, reason))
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
