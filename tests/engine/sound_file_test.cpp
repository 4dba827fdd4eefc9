// An MP3 whose own header disagrees with the file about the stream's size (a file cut short) is
// mended before the decoder sees it, and says why; any other file is left as it is.
#include "engine/sound_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string be32(std::uint32_t v) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
    return out;
}

// A first frame with an Info header claiming `claimed` bytes, in a file of `size` bytes.
std::string mp3(std::uint32_t claimed, std::size_t size, bool mono = false, const std::string& before = "") {
    std::string frame = "\xff\xfb\x90";
    frame += static_cast<char>(mono ? 0xC4 : 0x44);
    frame += std::string(mono ? 17 : 32, '\0') + "Info" + be32(0x0F) + be32(100) + be32(claimed);
    std::string file = before + frame;
    file.resize(before.size() + size, '\x55');
    return file;
}

TEST(SoundFileTest, AStreamSizeThatDisagreesWithTheFileIsMendedAndSaid) {
    const std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x00\x05", 10) + "abcde";
    struct Case {
        const char* what;
        std::string file;
        std::size_t sizeAt; // where the stream size sits
        const char* reason; // part of it, or nothing when the file is left alone
    };
    const Case cases[] = {
        {"as it should be", mp3(9000, 9000), 48, nullptr},
        {"within 1%", mp3(9050, 9000), 48, nullptr},
        {"cut to a third", mp3(27000, 9000), 48, "gives a stream of 27000 bytes, the file holds 9000: it is cut short"},
        {"after a tag", mp3(27000, 9000, false, id3), 63, "the file holds 9000"},
        {"mono", mp3(27000, 9000, true), 33, "the file holds 9000"},
        {"not an MP3", std::string(9000, 'x'), 0, nullptr},
        {"a frame too short for its header", std::string("\xff\xfb\x90\x44", 4), 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = c.file;
        const std::string why = engine::MendMp3StreamSize(file);
        if (!c.reason) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(file, c.file);
            continue;
        }
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(file.substr(c.sizeAt, 4), be32(9000));
        EXPECT_EQ(file.substr(0, c.sizeAt), c.file.substr(0, c.sizeAt));
        EXPECT_EQ(file.substr(c.sizeAt + 4), c.file.substr(c.sizeAt + 4));
    }
}

} // namespace
