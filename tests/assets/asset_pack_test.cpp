// The generated pack holds every file the game names: pictures that decode at the size the layout
// relies on, and sounds that are genuine MPEG audio streams of a sensible length.
#include "assets/asset_names.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using quorvane::assets::allAssets;
using quorvane::assets::AssetInfo;
using quorvane::assets::AssetKind;
using quorvane::assets::findAsset;
using quorvane::assets::kBackdropHeight;
using quorvane::assets::kBackdropWidth;

namespace quorvane::assets {
// Shows the file name, not the bytes, when a parameterised case fails.
void PrintTo(const AssetInfo& a, std::ostream* os) { *os << '"' << a.name << '"'; }
} // namespace quorvane::assets

namespace {

const fs::path kPackDir = QUORVANE_ASSET_DIR;

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector, which mp3Duration turns down as having fewer than two frames.
std::vector<unsigned char> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool endsWith(std::string_view s, std::string_view suffix) {
    // The length check comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix. The comparison is case-sensitive, so ".PNG" does not count as
    // ".png".
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The name list itself: no name twice, every extension matching its kind, pictures with a size.
TEST(AssetTable, NamesAreUniqueAndTheirKindMatchesTheExtension) {
    std::set<std::string_view> seen;
    for (const AssetInfo& a : allAssets()) {
        EXPECT_TRUE(seen.insert(a.name).second) << a.name << " is listed twice";
        switch (a.kind) {
        case AssetKind::Png: EXPECT_TRUE(endsWith(a.name, ".png")) << a.name; break;
        case AssetKind::Jpg: EXPECT_TRUE(endsWith(a.name, ".jpg")) << a.name; break;
        case AssetKind::Mp3: EXPECT_TRUE(endsWith(a.name, ".mp3")) << a.name; break;
        }
        if (a.kind == AssetKind::Mp3) {
            EXPECT_EQ(a.width, 0) << a.name;
        } else {
            EXPECT_GT(a.width * a.height, 0) << a.name;
        }
    }
}

// Names that are easy to get subtly wrong: spaces, "copy" suffixes, odd spellings, family ends.
TEST(AssetTable, ListsTheNamesWithUnusualSpellings) {
    for (const char* name : {"Right_Side_Footer_1_1-ipad copy.png",
                             "50_50 copy.png",
                             "Clue_3_2_6-ipad copy.png",
                             "image 408.png",
                             "image 354.png",
                             "image 351.png",
                             "Thornvale BK Music.mp3",
                             "Black_Patten_1_6-ipad.png",
                             "Animation_Miorr_1_18-ipad.png",
                             "Room_3_Number_0_10-ipad.png",
                             "Clue_2_6_Number_0_10-ipad.png",
                             "Number_0_10-ipad.png",
                             "Picture_Box_Patten_1_5-ipad.png",
                             "Circle_Ring_11_2-ipad.png",
                             "Cut_Obj_1_11-ipad.png",
                             "b12.png",
                             "Tittle_1_1-ipad.png",
                             "Storn_1_1-ipad.png",
                             "Meter_1_3.png",
                             "Meter_1_4.png",
                             "White2.png",
                             "BlackBall.png",
                             "SP_Star_Big.png"})
        EXPECT_NE(findAsset(name), nullptr) << name;
    EXPECT_EQ(findAsset("image 352.png"), nullptr) << "the figure loop skips from 354 to 351";
}

// The title's and the rooms' backdrops are drawn larger than the design, to show more of the room
// on a window of another shape; the close-ups' fill the design space at least.
TEST(AssetTable, BackgroundsCoverTheirScreen) {
    const std::set<std::string_view> widened = {"BG_Splash_1_1-ipad.jpg", "BG_Left_Room_1_1-ipad.jpg",
                                                "BG_Main_Room_1_1-ipad.jpg", "BG_Room_Right_1_1-ipad.jpg"};
    for (const AssetInfo& a : allAssets()) {
        if (a.kind != AssetKind::Jpg) continue;
        SCOPED_TRACE(a.name);
        if (widened.contains(a.name)) {
            EXPECT_EQ(a.width, kBackdropWidth);
            EXPECT_EQ(a.height, kBackdropHeight);
        }
        EXPECT_GE(a.width, 1024);
        EXPECT_GE(a.height, 768);
        // Drawn with the design in the middle: an even margin on every side.
        EXPECT_EQ((a.width - 1024) % 2, 0);
        EXPECT_EQ((a.height - 768) % 2, 0);
    }
    // 2.4 : 1 and 10 : 16, each at the design's own height or width.
    EXPECT_GE(kBackdropWidth, 768 * 2.4);
    EXPECT_GE(kBackdropHeight, 1024 * 1.6);
}

// Splits the table in two: true gives the MP3 entries, false gives PNG and JPEG together, so each
// asset lands in exactly one of the two suites below.
std::vector<AssetInfo> assetsWhere(bool sounds) {
    std::vector<AssetInfo> out;
    for (const AssetInfo& a : allAssets())
        if ((a.kind == AssetKind::Mp3) == sounds) out.push_back(a);
    return out;
}

// Two empty fixtures, so that pictures and sounds can each be instantiated with their own list and
// their own test body.
class PackPicture : public ::testing::TestWithParam<AssetInfo> {};
class PackSound : public ::testing::TestWithParam<AssetInfo> {};

TEST_P(PackPicture, DecodesAtItsListedSizeWithVisiblePixels) {
    const AssetInfo& a = GetParam();
    const fs::path path = kPackDir / std::string(a.name);
    ASSERT_TRUE(fs::exists(path)) << path;
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, so the alpha byte
    // is at i * 4 + 3 even for a JPEG, whose pixels come back opaque.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path << ": " << stbi_failure_reason();
    EXPECT_EQ(w, a.width);
    EXPECT_EQ(h, a.height);
    size_t visible = 0;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        visible += pixels[i * 4 + 3] > 0;
    stbi_image_free(pixels);
    // More than a thousandth of the pixels must have some alpha: for 1024 by 768 that is 786432 /
    // 1000 = 786, so at least 787. Below 1000 pixels the division gives 0 and one visible pixel is
    // enough.
    EXPECT_GT(visible, static_cast<size_t>(w) * h / 1000) << "a picture that is all but blank";
}

// The twin drawn at twice the density has twice the pixels each way and, halved, is the same picture:
// a painter that drew in pixels rather than design units would draw it smaller or moved.
TEST_P(PackPicture, HasATwinAtTwiceTheDensityThatHalvesToIt) {
    const AssetInfo& a = GetParam();
    const fs::path path = kPackDir / "2x" / std::string(a.name);
    ASSERT_TRUE(fs::exists(path)) << path;
    int w = 0, h = 0, w1 = 0, h1 = 0, channels = 0;
    unsigned char* fine = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    unsigned char* coarse = stbi_load((kPackDir / std::string(a.name)).string().c_str(), &w1, &h1, &channels, 4);
    ASSERT_NE(fine, nullptr) << path << ": " << stbi_failure_reason();
    ASSERT_NE(coarse, nullptr);
    EXPECT_EQ(w, 2 * a.width);
    EXPECT_EQ(h, 2 * a.height);
    if (w == 2 * w1 && h == 2 * h1) {
        // Each 2 by 2 block against its pixel, alpha-weighted colour and alpha alike.
        double difference = 0;
        for (int y = 0; y < h1; ++y)
            for (int x = 0; x < w1; ++x) {
                const unsigned char* c = coarse + (static_cast<size_t>(y) * w1 + x) * 4;
                for (int k = 0; k < 4; ++k) {
                    double sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            const unsigned char* f = fine + ((static_cast<size_t>(2 * y + dy)) * w + 2 * x + dx) * 4;
                            sum += k == 3 ? f[3] : f[k] * f[3] / 255.0;
                        }
                    difference += std::abs(sum / 4 - (k == 3 ? c[3] : c[k] * c[3] / 255.0));
                }
            }
        EXPECT_LT(difference / (static_cast<double>(w1) * h1 * 4), 8.0)
            << "out of 255, on average (texts, hinted at each size, differ the most)";
    }
    stbi_image_free(fine);
    stbi_image_free(coarse);
}

// Walks an MPEG audio stream frame by frame; returns the duration in seconds, or nothing (with the
// reason) when the bytes are not a well-formed Layer III stream from start to end.
std::optional<double> mp3Duration(const std::vector<unsigned char>& b, std::string& why) {
    size_t at = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') // skip an ID3v2 tag
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    static const int kBitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        if (b.size() - at == 128 && b[at] == 'T' && b[at + 1] == 'A' && b[at + 2] == 'G') break; // ID3v1
        if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) {
            why = "no frame sync at byte " + std::to_string(at);
            return std::nullopt;
        }
        const int version = (b[at + 1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (b[at + 1] >> 1) & 3;   // 1 is Layer III
        const int bitrateIndex = b[at + 2] >> 4, rateIndex = (b[at + 2] >> 2) & 3, padding = (b[at + 2] >> 1) & 1;
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            why = "invalid Layer III header at byte " + std::to_string(at);
            return std::nullopt;
        }
        const bool mpeg1 = version == 3;
        const int rate = kRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
        const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        const int samples = mpeg1 ? 1152 : 576;
        at += static_cast<size_t>(samples / 8 * bitrate / rate + padding);
        seconds += static_cast<double>(samples) / rate;
        ++frames;
    }
    if (at != b.size()) {
        why = "the last frame runs past the end of the file";
        return std::nullopt;
    }
    if (frames < 2) {
        why = "fewer than two frames";
        return std::nullopt;
    }
    return seconds;
}

// How long each sound may last: the tune must loop for at least half a minute, effects and praise
// words are short enough to play alongside each other.
struct SoundLength {
    const char* name;
    double minSeconds;
    double maxSeconds;
};
constexpr SoundLength kSoundLengths[] = {
    {"Thornvale BK Music.mp3", 30.0, 120.0},
    {"BtnSound.mp3", 0.03, 0.5},
    {"Trac.mp3", 0.05, 0.8},
    {"Drop.mp3", 0.1, 1.0},
    {"SelectTool.mp3", 0.1, 1.0},
    {"Taskcompleted.mp3", 0.4, 2.5},
    {"LockNotYet.mp3", 0.3, 1.0},
    {"LockSoftNo.mp3", 0.1, 0.6},
    {"superb1.mp3", 0.3, 2.5},
    {"fantastic1.mp3", 0.3, 2.5},
    {"excellent1.mp3", 0.3, 2.5},
    {"welldone1.mp3", 0.3, 2.5},
    {"superb1-de.mp3", 0.3, 2.5},
    {"fantastic1-de.mp3", 0.3, 2.5},
    {"excellent1-de.mp3", 0.3, 2.5},
    {"welldone1-de.mp3", 0.3, 2.5},
    {"superb1-es.mp3", 0.3, 2.5},
    {"fantastic1-es.mp3", 0.3, 2.5},
    {"excellent1-es.mp3", 0.3, 2.5},
    {"welldone1-es.mp3", 0.3, 2.5},
    {"DoesNotFit.mp3", 0.1, 0.6},
};

TEST_P(PackSound, IsAnMp3StreamOfASensibleLength) {
    const AssetInfo& a = GetParam();
    const fs::path path = kPackDir / std::string(a.name);
    ASSERT_TRUE(fs::exists(path)) << path;
    std::string why;
    const std::optional<double> seconds = mp3Duration(readAll(path), why);
    ASSERT_TRUE(seconds.has_value()) << path << ": " << why;
    const SoundLength* expected = nullptr;
    for (const SoundLength& s : kSoundLengths)
        if (a.name == s.name) expected = &s;
    ASSERT_NE(expected, nullptr) << "no expected length for " << a.name;
    EXPECT_GE(*seconds, expected->minSeconds);
    EXPECT_LE(*seconds, expected->maxSeconds);
}

// GoogleTest needs unique case names made of letters, digits and underscores: "Thornvale BK
// Music.mp3" becomes "Thornvale_BK_Music_mp3". Two assets differing only in punctuation would
// clash. The cast matters because isalnum is undefined for negative char values.
std::string testName(const ::testing::TestParamInfo<AssetInfo>& info) {
    std::string name(info.param.name);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// The cases come from the asset table, so a new entry is tested without any change here.
INSTANTIATE_TEST_SUITE_P(EveryNamedPicture, PackPicture, ::testing::ValuesIn(assetsWhere(false)), testName);
INSTANTIATE_TEST_SUITE_P(EveryNamedSound, PackSound, ::testing::ValuesIn(assetsWhere(true)), testName);

} // namespace
