/*
 * Corrects the byte count in an MP3's Xing or Info summary, in place, when it is more than one
 * percent away from what the file holds. It steps over a leading ID3v2 tag, checks for a frame
 * header and finds the summary inside that first frame. An empty result means the bytes were left
 * alone; otherwise it says what was wrong.
 */
#include "engine/sound_file.h"

#include <cstdint>

namespace engine {
namespace {

std::uint32_t be32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<unsigned char>(b[at + 3]);
}

// Where the first frame starts: after an ID3v2 tag, when there is one.
std::size_t firstFrame(const std::string& b) {
    if (b.size() < 10 || b.compare(0, 3, "ID3") != 0) return 0;
    // Seven bits count in each size byte: 0, 0, 2, 1 gives 2 * 128 + 1 = 257, so the frame starts
    // at 267, or 277 with a footer. The result may lie past the end; the caller checks.
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (static_cast<unsigned char>(b[static_cast<std::size_t>(i)]) & 0x7F);
    const bool footer = static_cast<unsigned char>(b[5]) & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

} // namespace

std::string MendMp3StreamSize(std::string& bytes) {
    const std::size_t frame = firstFrame(bytes);
    if (frame + 4 > bytes.size()) return {};
    const auto b1 = static_cast<unsigned char>(bytes[frame + 1]), b3 = static_cast<unsigned char>(bytes[frame + 3]);
    if (static_cast<unsigned char>(bytes[frame]) != 0xFF || (b1 & 0xE0) != 0xE0) return {};
    const bool mpeg1 = ((b1 >> 3) & 3) == 3, mono = ((b3 >> 6) & 3) == 3;
    // The summary follows the frame's side information.
    const std::size_t tag = frame + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (tag + 8 > bytes.size() || (bytes.compare(tag, 4, "Xing") != 0 && bytes.compare(tag, 4, "Info") != 0)) return {};
    const std::uint32_t flags = be32(bytes, tag + 4);
    if (!(flags & 2)) return {};
    // The frame count, present when flag 1 is set, comes before the byte count.
    const std::size_t at = tag + 8 + ((flags & 1) ? 4 : 0);
    if (at + 4 > bytes.size()) return {};
    const std::uint64_t claimed = be32(bytes, at), held = bytes.size() - frame;
    const std::uint64_t off = claimed > held ? claimed - held : held - claimed;
    // With 10000 bytes held, a claim of 10100 is left and 10101 is corrected.
    if (off * 100 <= held) return {};
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((held >> (24 - 8 * i)) & 0xFF);
    return "its header gives a stream of " + std::to_string(claimed) + " bytes, the file holds " +
           std::to_string(held) + (claimed > held ? ": it is cut short" : "");
}

} // namespace engine
