#include "engine/picture_file.h"

#include "engine/pack_reader.h"

#if !QUORVANE_HOST_DECODES_PICTURES
#include <stb/stb_image.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace engine {
namespace {

// Both sides must be positive and within the limit, and so must the area. The product is taken in
// long long: 50000 by 50000 is 2500000000, which a 32-bit int cannot hold.
bool sizeAllowed(int width, int height, std::string& reason) {
    if (width > 0 && height > 0 && width <= kMostPictureSide && height <= kMostPictureSide &&
        static_cast<long long>(width) * height <= kMostPicturePixels)
        return true;
    reason = "it is " + std::to_string(width) + " by " + std::to_string(height) + " pixels, more than " +
             std::to_string(kMostPictureSide) + " by " + std::to_string(kMostPictureSide);
    return false;
}

// Bytes already in memory, read like a pack file.
class MemoryFile : public PackFile {
public:
    explicit MemoryFile(const std::string& bytes) : bytes_(bytes) {}
    std::size_t size() const override { return bytes_.size(); }
    long read(void* into, std::size_t n) override {
        const std::size_t got = std::min(n, bytes_.size() - at_);
        std::memcpy(into, bytes_.data() + at_, got);
        at_ += got;
        return static_cast<long>(got);
    }
    bool skip(long n) override {
        if (n < 0 ? static_cast<std::size_t>(-n) > at_ : static_cast<std::size_t>(n) > bytes_.size() - at_)
            return false;
        at_ = static_cast<std::size_t>(static_cast<long>(at_) + n);
        return true;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

bool readExactly(PackFile& file, unsigned char* into, std::size_t n) {
    return file.read(into, n) == static_cast<long>(n);
}

unsigned bigEndian(const unsigned char* p, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

#if !QUORVANE_HOST_DECODES_PICTURES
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
#endif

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
    reason = "its header claims " + std::to_string(width) + " by " + std::to_string(height) +
             " pixels, more than its " + std::to_string(fileBytes) + " bytes can hold";
    return false;
}

} // namespace

bool ReadPictureSize(PackFile& file, int& width, int& height) {
    width = height = 0;
    unsigned char head[8];
    if (!readExactly(file, head, 2)) return false;
    if (head[0] == 0x89) {
        // PNG: the signature, then the IHDR chunk first, its width and height.
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        unsigned char chunk[16];
        if (!readExactly(file, head + 2, 6) || std::memcmp(head, kSignature, 8) != 0 || !readExactly(file, chunk, 16) ||
            bigEndian(chunk, 4) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0)
            return false;
        const unsigned w = bigEndian(chunk + 8, 4), h = bigEndian(chunk + 12, 4);
        if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (head[0] != 0xFF || head[1] != 0xD8) return false;
    // JPEG: segment after segment up to the first frame header (SOF0 to SOF15 but DHT, JPG, DAC).
    for (;;) {
        unsigned char marker[2];
        if (!readExactly(file, marker, 1)) return false;
        if (marker[0] != 0xFF) return false;
        do {
            if (!readExactly(file, marker + 1, 1)) return false;
        } while (marker[1] == 0xFF); // fill bytes
        const unsigned m = marker[1];
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue; // no length
        if (m == 0xD9 || m == 0xDA) return false;            // the image ends or its data starts first
        unsigned char length[2];
        if (!readExactly(file, length, 2)) return false;
        const unsigned n = bigEndian(length, 2);
        if (n < 2) return false;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            unsigned char frame[5];
            if (n < 7 || !readExactly(file, frame, 5)) return false;
            height = static_cast<int>(bigEndian(frame + 1, 2));
            width = static_cast<int>(bigEndian(frame + 3, 2));
            return width > 0 && height > 0;
        }
        if (!file.skip(static_cast<long>(n) - 2)) return false;
    }
}

bool ReadPictureSize(const std::string& bytes, int& width, int& height) {
    MemoryFile file(bytes);
    return ReadPictureSize(file, width, height);
}

bool CheckPictureHeader(const std::string& bytes, int& width, int& height, std::string& reason) {
    width = height = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
#if QUORVANE_HOST_DECODES_PICTURES
    const bool known = ReadPictureSize(bytes, width, height);
#else
    int channels = 0;
    const bool known = bytes.size() <= static_cast<std::size_t>(INT_MAX) &&
                       stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels);
#endif
    if (!known) {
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
#if QUORVANE_HOST_DECODES_PICTURES
    const bool known = ReadPictureSize(*file, check.width, check.height);
#else
    Stream stream{*file};
    const stbi_io_callbacks callbacks{readBytes, skipBytes, atEnd};
    int channels = 0;
    const bool known = stbi_info_from_callbacks(&callbacks, &stream, &check.width, &check.height, &channels) != 0;
#endif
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
