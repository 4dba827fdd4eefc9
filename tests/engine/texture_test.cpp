#include "engine_fixture.h"

#include "engine/backend/render_backend.h"
#include "engine/log.h"
#include "engine/picture_file.h"
#include "engine/sprite.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

class TextureTest : public enginetest::WarningsTest {};

TEST_F(TextureTest, SpritesTakeTheSizeOfTheirPictures) {
    auto sprite = Sprite::create(enginetest::writePicture(dir, "slot.png", 90, 70));
    EXPECT_EQ(sprite->contentSize(), (Size{90, 70}));
    sprite->setPicture(enginetest::writePicture(dir, "wide.png", 300, 20));
    EXPECT_EQ(sprite->contentSize(), (Size{300, 20}));
    EXPECT_EQ(sprite->pictureFile(), "wide.png");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TextureTest, MissingOrUndecodableFilesGiveAPlaceholderAndOneWarning) {
    // The file exists but holds plain text, so not even a size can be read from it.
    std::ofstream(dir / "broken.png") << "not a picture";
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        warnings.clear();
        auto a = Sprite::create(name);
        // The second request for the same name must add no warning: the count below is 1 after two
        // sprites.
        auto b = Sprite::create(name);
        EXPECT_TRUE(a->texture()->placeholder);
        EXPECT_EQ(a->contentSize(), (Size{64, 64}));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(name), std::string::npos);
    }
}

TEST_F(TextureTest, SizesComeFromTheHeaderAndNothingIsDecodedWhereNothingDraws) {
    const auto decodes = engine().textures().decodeCount();
    auto sprite = Sprite::create(enginetest::writePicture(dir, "big.png", 640, 480));
    EXPECT_EQ(sprite->contentSize(), (Size{640, 480}));
    // The sprite is not in the scene, so these frames have no reason to ask for its pixels.
    frames(3);
    EXPECT_EQ(engine().textures().decodeCount(), decodes);
}

TEST_F(TextureTest, PicturesAreFoundOpaqueOnlyWhenEveryAlphaIs255) {
    struct Case {
        const char* file;
        unsigned char alpha;
        bool opaque;
    };
    const Case cases[] = {{"solid.png", 255, true}, {"almost.png", 254, false}, {"clear.png", 0, false}};
    TextureCache& cache = engine().textures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto texture = cache.load(enginetest::writePicture(dir, c.file, 16, 8, c.alpha));
        // This call must come before `opaque` is read: the answer depends on the alpha bytes,
        // which only a decode gives. Four bytes a pixel make 16 * 8 * 4 = 512.
        EXPECT_EQ(cache.pixels(*texture).size(), 16u * 8 * 4);
        EXPECT_EQ(texture->opaque, c.opaque);
    }
    // One translucent pixel among opaque ones.
    std::vector<unsigned char> rgba(4 * 4 * 4, 255);
    // Pixel 9 is row 2, column 1 of the 4 by 4 picture (9 = 2 * 4 + 1), and its alpha is byte 39
    // of 64.
    rgba[4 * 9 + 3] = 128;
    ASSERT_NE(stbi_write_png((dir / "one.png").c_str(), 4, 4, 4, rgba.data(), 16), 0);
    auto one = cache.load("one.png");
    cache.pixels(*one);
    EXPECT_FALSE(one->opaque);
}

TEST_F(TextureTest, ReleasedPixelsAreDecodedAgainTheSame) {
    TextureCache& cache = engine().textures();
    const auto decodes = cache.decodeCount();
    auto texture = cache.load(enginetest::writePicture(dir, "again.png", 12, 10, 255));
    // A copy, so that the first bytes are still there to compare once the cache has released its
    // own.
    const std::vector<std::uint8_t> first = cache.pixels(*texture);
    cache.releasePixels(*texture);
    EXPECT_EQ(cache.pixels(*texture), first);
    EXPECT_TRUE(texture->opaque);
    // One decode for each side of the release; had the release done nothing, the difference would
    // be 1.
    EXPECT_EQ(cache.decodeCount() - decodes, 2u);
}

TEST_F(TextureTest, PicturesDecodedAheadOnTheWorkerAreTheSameAsDecodedAtOnce) {
    TextureCache& cache = engine().textures();
    // Decoded before decoding ahead is switched on, to give the bytes the worker's results must
    // match.
    auto now = cache.load(enginetest::writePicture(dir, "now.png", 30, 20, 255));
    const std::vector<std::uint8_t> expected = cache.pixels(*now);
    cache.setDecodeAhead(true);
    std::vector<std::shared_ptr<Texture>> ahead;
    for (int i = 0; i < 8; ++i) {
        // Separate names make separate textures, each with a decode of its own; one name asked for
        // eight times would be answered from the cache.
        std::filesystem::copy_file(dir / "now.png", dir / ("ahead" + std::to_string(i) + ".png"));
        ahead.push_back(cache.load("ahead" + std::to_string(i) + ".png"));
    }
    cache.finishDecoding();
    for (const auto& t : ahead) {
        EXPECT_FALSE(cache.decoding(*t));
        EXPECT_EQ(cache.pixels(*t), expected);
        EXPECT_TRUE(t->opaque);
    }
    cache.setDecodeAhead(false);
}

TEST_F(TextureTest, AGoodHeaderOverBrokenPixelsGivesAPlaceholderOfTheHeadersSize) {
    enginetest::writePicture(dir, "whole.png", 32, 24);
    const auto size = std::filesystem::file_size(dir / "whole.png");
    // The header sits at the front and survives the cut; the pixel data after it is incomplete.
    std::filesystem::resize_file(dir / "whole.png", size / 2);
    TextureCache& cache = engine().textures();
    auto texture = cache.load("whole.png");
    EXPECT_EQ(texture->width, 32);
    // Loading has read only the header, so nothing is wrong yet. The warning comes with the decode
    // that `pixels` starts below.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(cache.pixels(*texture).size(), 32u * 24 * 4);
    EXPECT_TRUE(texture->placeholder);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("whole.png"), std::string::npos);
}

TEST_F(TextureTest, UnusedPicturesAreKeptWithinTheBudgetMostRecentlyShownFirst) {
    TextureCache& cache = engine().textures();
    // 100 by 100 pixels: 40,000 bytes each.
    for (const char* name : {"old.png", "recent.png", "newest.png"}) {
        auto t = cache.load(enginetest::writePicture(dir, name, 100, 100));
        // Touching in loop order makes old.png the least recently shown. Each `t` is dropped at
        // the end of its round, so all three are unused when the trimming starts.
        cache.touch(*t);
    }
    auto held = cache.load(enginetest::writePicture(dir, "held.png", 100, 100));
    // The three unused pictures take 120,000 bytes, so one has to go. held.png does not count
    // against the budget: if it did, only one of the others could stay.
    cache.trimUnused(80000);
    EXPECT_FALSE(cache.contains("old.png"));
    EXPECT_TRUE(cache.contains("recent.png"));
    EXPECT_TRUE(cache.contains("newest.png"));
    cache.trimUnused(0);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains("held.png"));
}

TEST_F(TextureTest, PicturesAheadAreDecodedAndKeptWithinTheBudgetUntilTheNextList) {
    TextureCache& cache = engine().textures();
    cache.setDecodeAhead(true);
    // Heights of pictures 1024 pixels wide (4 KiB a row): the first goes whatever its size, then
    // 4 MiB and 6 MiB do not fit the budget of 8 MiB together, and a small one after them does.
    const struct {
        const char* name;
        int height;
    } pictures[] = {{"next.png", 1024}, {"back.png", 1024}, {"big.png", 1536}, {"small.png", 16}, {"shown.png", 16}};
    for (const auto& p : pictures)
        enginetest::writePicture(dir, p.name, 1024, p.height, 255);
    auto shown = cache.load("shown.png");
    cache.finishDecoding();
    const std::uint64_t decodes = cache.decodeCount();
    // What is shown now is left out, a file named twice is taken once, and what does not fit is
    // not even loaded.
    cache.decodeAheadOf({"shown.png", "next.png", "back.png", "big.png", "small.png", "next.png"});
    EXPECT_EQ(cache.aheadBytes(), (4u << 20) + (64u << 10));
    EXPECT_FALSE(cache.contains("big.png"));
    // They outlive the purges of unused pictures at a switch and the budget's trimming.
    cache.removeUnused();
    cache.trimUnused();
    cache.finishDecoding();
    EXPECT_EQ(cache.decodeCount() - decodes, 3u);
    ASSERT_TRUE(cache.contains("next.png") && cache.contains("back.png") && cache.contains("small.png"));
    // The screen they belong to takes them as they are: nothing is decoded again.
    auto next = cache.load("next.png");
    EXPECT_FALSE(cache.decoding(*next));
    cache.pixels(*next);
    EXPECT_EQ(cache.decodeCount() - decodes, 3u);
    // The next list lets the others go, to be trimmed like any unused picture.
    cache.decodeAheadOf({"big.png", "small.png"});
    EXPECT_EQ(cache.aheadBytes(), 64u << 10);
    cache.removeUnused();
    EXPECT_FALSE(cache.contains("back.png"));
    EXPECT_TRUE(cache.contains("next.png") && cache.contains("big.png") && cache.contains("small.png"));
    // Where nothing draws, nothing is decoded ahead.
    cache.setDecodeAhead(false);
    cache.decodeAheadOf({"back.png"});
    EXPECT_EQ(cache.aheadBytes(), 0u);
    EXPECT_FALSE(cache.contains("back.png"));
    cache.finishDecoding();
}

// A page streams the pack in behind the first screens: a picture ahead whose file is not there yet
// is left alone (no placeholder kept, no warning), and its screen later loads the real one.
TEST_F(TextureTest, APictureAheadWhoseFileIsNotThereYetIsLeftForItsScreen) {
    TextureCache& cache = engine().textures();
    cache.setDecodeAhead(true);
    enginetest::writePicture(dir, "here.png", 16, 16, 255);
    cache.decodeAheadOf({"coming.png", "here.png"});
    EXPECT_FALSE(cache.contains("coming.png"));
    EXPECT_TRUE(cache.contains("here.png"));
    EXPECT_TRUE(warnings.empty());
    enginetest::writePicture(dir, "coming.png", 24, 16, 255);
    auto coming = cache.load("coming.png");
    EXPECT_FALSE(coming->placeholder);
    EXPECT_EQ(coming->width, 24);
    cache.finishDecoding();
    cache.setDecodeAhead(false);
}

// The start of a PNG file whose header claims `width` by `height` pixels: enough for a reader of
// headers, and what a small file can claim whatever it would decode to.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // Appends the most significant byte first, as PNG stores its numbers: 8192 (0x2000) becomes 00
    // 00 20 00.
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xff);
    };
    // The length of the IHDR data: four bytes each for width and height, and the five below.
    be32(13);
    png += "IHDR";
    be32(width);
    be32(height);
    // The explicit length is needed because the bytes include zeros, where a plain C string would
    // end.
    png += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
    be32(0);                                       // checksum (not checked by readers of sizes)
    be32(0);
    png += "IEND";
    be32(0);
    return png;
}

TEST_F(TextureTest, PictureHeadersAreCheckedAgainstTheLargestSizeBeforeDecoding) {
    struct Case {
        std::uint32_t width, height;
        std::size_t fileBytes; // the header, padded to this size
        const char* refused;   // part of the reason, or nothing when accepted
    };
    // 8192 by 8192 in RGBA is 256 MiB of rows, which deflate cannot pack into less than 260 KB.
    const Case cases[] = {
        {.width = 1, .height = 1, .fileBytes = 0, .refused = nullptr},
        {.width = 8192, .height = 8192, .fileBytes = 300'000, .refused = nullptr},
        {.width = 8192, .height = 8192, .fileBytes = 0, .refused = "more than its 45 bytes can hold"},
        {.width = 8192, .height = 8192, .fileBytes = 200'000, .refused = "more than its 200000 bytes can hold"},
        {.width = 8193, .height = 1, .fileBytes = 0, .refused = "more than 8192 by 8192"},
        {.width = 1, .height = 8193, .fileBytes = 0, .refused = "more than 8192 by 8192"},
        {.width = 16000, .height = 16000, .fileBytes = 0, .refused = "more than 8192 by 8192"},
        {.width = 0x7fffffff, .height = 2, .fileBytes = 0, .refused = ""}, // past what stb reads at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) + " in " +
                     std::to_string(c.fileBytes));
        int w = 0, h = 0;
        std::string reason, file = pngHeader(c.width, c.height);
        if (file.size() < c.fileBytes) file.resize(c.fileBytes, '\0');
        const bool accepted = c.refused == nullptr;
        EXPECT_EQ(CheckPictureHeader(file, w, h, reason), accepted) << reason;
        if (!accepted) {
            EXPECT_NE(reason.find(c.refused), std::string::npos) << reason;
        }
        // The same from the file, before anything of it is read past its header.
        std::ofstream(dir / "claims.png", std::ios::binary) << file;
        const PictureCheck check = CheckPictureFile((dir / "claims.png").string());
        EXPECT_EQ(check.read.status == FileRead::Status::Ok, accepted) << check.read.reason;
        if (!accepted) {
            EXPECT_EQ(check.read.reason, reason);
        }
        if (accepted) {
            EXPECT_EQ(w * 1LL * h, c.width * 1LL * c.height);
        }
    }
}

// The page's reader of sizes (a build whose host decodes pictures has no stb) gives what stb's
// gives, for PNGs and for JPEGs whose frame header comes after other segments, and refuses what
// is neither, or cut off before its size.
TEST_F(TextureTest, TheSizeReaderWithoutADecoderAgreesWithStb) {
    auto jpeg = [](int w, int h) {
        std::string out;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3, 90);
        stbi_write_jpg_to_func(
            [](void* to, void* data, int n) { static_cast<std::string*>(to)->append(static_cast<char*>(data), n); },
            &out, w, h, 3, rgb.data(), 80);
        return out;
    };
    auto png = [](int w, int h) {
        std::string out;
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4, 200);
        stbi_write_png_to_func(
            [](void* to, void* data, int n) { static_cast<std::string*>(to)->append(static_cast<char*>(data), n); },
            &out, w, h, 4, rgba.data(), w * 4);
        return out;
    };
    // A comment segment ahead of the frame header, as editors write them.
    std::string commented = jpeg(40, 30);
    commented.insert(2, std::string("\xFF\xFE\x00\x07hello", 9));
    const struct {
        const char* what;
        std::string bytes;
        bool known;
    } cases[] = {
        {"png 1 by 1", png(1, 1), true},
        {"png 300 by 17", png(300, 17), true},
        {"jpeg 64 by 48", jpeg(64, 48), true},
        {"jpeg 7 by 333", jpeg(7, 333), true},
        {"jpeg with a comment first", commented, true},
        {"png cut in its header", png(20, 20).substr(0, 20), false},
        {"jpeg cut before its frame", jpeg(20, 20).substr(0, 12), false},
        {"text", "not a picture at all", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1, sw = 0, sh = 0, channels = 0;
        const bool known = ReadPictureSize(c.bytes, w, h);
        EXPECT_EQ(known, c.known);
        const bool stbKnows = stbi_info_from_memory(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                    static_cast<int>(c.bytes.size()), &sw, &sh, &channels) != 0;
        EXPECT_EQ(known, stbKnows);
        if (known) {
            EXPECT_EQ(w, sw);
            EXPECT_EQ(h, sh);
        }
    }
}

// Where the host decodes the pictures (the browser), the cache reads their headers only, takes
// whether they are opaque from the host, never holds their pixels, counts them as decoding until
// the host says its copy is ready, and lets the host's copy go with the texture.
TEST_F(TextureTest, APictureHostDecodesAndHoldsThePicturesTheCacheOnlyNames) {
    struct Host : PictureHost {
        std::vector<std::string> asked;
        bool ready = false;
        std::shared_ptr<void> decode(const std::string& path, int width, int height, bool& opaque) override {
            asked.push_back(path + " " + std::to_string(width) + "x" + std::to_string(height));
            opaque = true;
            return std::make_shared<int>(7);
        }
        bool decoded(const void* picture) override { return ready && *static_cast<const int*>(picture) == 7; }
    } host;
    TextureCache& cache = engine().textures();
    cache.setPictureHost(&host);
    const auto decodes = cache.decodeCount();
    std::weak_ptr<void> copy;
    {
        auto texture = cache.load(enginetest::writePicture(dir, "hosted.png", 30, 20));
        ASSERT_EQ(host.asked.size(), 1u);
        EXPECT_NE(host.asked[0].find("hosted.png 30x20"), std::string::npos) << host.asked[0];
        EXPECT_TRUE(texture->opaque);
        EXPECT_FALSE(cache.canDecodeNow(*texture));
        EXPECT_TRUE(cache.decoding(*texture));
        EXPECT_FALSE(cache.decodeFirst(*texture));
        host.ready = true;
        EXPECT_FALSE(cache.decoding(*texture));
        EXPECT_TRUE(cache.pixels(*texture).empty());
        cache.releasePixels(*texture);
        EXPECT_FALSE(cache.decoding(*texture));
        copy = texture->hostPicture;
    }
    cache.removeUnused();
    EXPECT_TRUE(copy.expired());
    EXPECT_EQ(cache.decodeCount(), decodes);
    // A missing file is the cache's own placeholder, not the host's.
    auto missing = cache.load("missing.png");
    EXPECT_TRUE(missing->placeholder);
    EXPECT_FALSE(missing->hostPicture);
    EXPECT_EQ(host.asked.size(), 1u);
    cache.setPictureHost(nullptr);
}

// Whatever sits where a picture should be, the game shows a placeholder at once with one warning
// that says why: it never reads a device to its end, waits on a pipe or decodes a giant.
TEST_F(TextureTest, ALinkToADeviceAPipeAFolderAGiantOrAnOversizedFileGiveAPlaceholderAndOneWarning) {
    struct Case {
        const char* file;
        const char* reason; // part of the warning
    };
    const Case cases[] = {
        {.file = "zero.png", .reason = "a device"},
        {.file = "pipe.png", .reason = "a named pipe"},
        {.file = "folder.png", .reason = "a folder"},
        {.file = "huge.png", .reason = "more than the 32 MiB allowed"},
        {.file = "giant.png", .reason = "16000 by 16000 pixels"},
        // Inside the largest size, but a few bytes cannot hold 256 MiB of pixels.
        {.file = "liar.png", .reason = "claims 8192 by 8192 pixels, more than its 45 bytes can hold"},
    };
    std::filesystem::create_symlink("/dev/zero", dir / "zero.png");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.png");
    std::ofstream(dir / "huge.png") << pngHeader(64, 64);
    std::filesystem::resize_file(dir / "huge.png", 40'000'000); // sparse
    std::ofstream(dir / "giant.png", std::ios::binary) << pngHeader(16000, 16000);
    std::ofstream(dir / "liar.png", std::ios::binary) << pngHeader(8192, 8192);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        warnings.clear();
        auto sprite = Sprite::create(c.file);
        EXPECT_TRUE(sprite->texture()->placeholder);
        EXPECT_EQ(sprite->texture()->width, TextureCache::kPlaceholderSize);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.file), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

// A screen built again asks for its pictures again: a missing one is still said once.
TEST_F(TextureTest, AMissingPictureWarnsOnceARunHoweverOftenScreensAskForIt) {
    for (int screen = 0; screen < 3; ++screen) {
        auto sprite = Sprite::create("missing.png");
        // Without a holder the placeholder leaves the cache in the next step, so every round has
        // to look for the file afresh. The single warning therefore cannot be owed to a cached
        // texture.
        sprite.reset();
        engine().textures().removeUnused();
    }
    EXPECT_EQ(warnings.size(), 1u);
}

// An animation shows its frames one after another on the same sprite, no node going: the frames
// it has passed are unused pictures, and only the recent ones within the budget stay while it plays.
TEST_F(TextureTest, ASpriteSteppingThroughManyPicturesKeepsOnlyTheRecentOnesItLetGo) {
    // 1024 by 256 pixels: 1 MiB each, twice the budget in all.
    constexpr int kFrames = 16;
    // Each frame takes 1024 * 256 * 4 bytes, which is 1 << 20. If the budget changes, this stops
    // the build until the frame count is fitted to it again.
    static_assert(kFrames * (1u << 20) == 2 * TextureCache::kUnusedBudgetBytes);
    auto sprite = Sprite::create(enginetest::writePicture(dir, "frame0.png", 1024, 256));
    scene->addChild(sprite);
    TextureCache& cache = engine().textures();
    for (int i = 1; i < kFrames; ++i) {
        // Taking the next picture lets go of the previous one, which leaves that texture unused.
        sprite->setPicture(enginetest::writePicture(dir, "frame" + std::to_string(i) + ".png", 1024, 256));
        cache.touch(*cache.load(sprite->pictureFile())); // as drawing it does
        // The test never trims by itself; the old frames have to go in the course of play.
        frames(1);
    }
    EXPECT_TRUE(cache.contains("frame" + std::to_string(kFrames - 1) + ".png")); // shown
    EXPECT_TRUE(cache.contains("frame" + std::to_string(kFrames - 2) + ".png")); // the most recent unused
    EXPECT_FALSE(cache.contains("frame0.png"));
    int kept = 0;
    for (int i = 0; i < kFrames; ++i)
        kept += cache.contains("frame" + std::to_string(i) + ".png");
    // The shown picture plus as many 1 MiB pictures as the budget holds: 1 + 8 = 9 of the 16.
    EXPECT_LE(kept, 1 + static_cast<int>(TextureCache::kUnusedBudgetBytes >> 20));
}

// A pack drawn at two densities: "2x/NAME" has twice the pixels of "NAME" and shows at its size.
TEST_F(TextureTest, PicturesAreTakenAtTheDensityAskedForOrTheNearestThereAndShowAtOneSize) {
    std::filesystem::create_directories(dir / "2x");
    std::filesystem::create_directories(dir / "3x");
    enginetest::writePicture(dir, "both.png", 30, 20);
    enginetest::writePicture(dir / "2x", "both.png", 60, 40);
    enginetest::writePicture(dir, "coarse.png", 30, 20);
    enginetest::writePicture(dir / "2x", "fine.png", 60, 40);
    enginetest::writePicture(dir / "3x", "finest.png", 90, 60);
    enginetest::writePicture(dir / "2x", "odd.png", 61, 40);
    std::ofstream(dir / "2x" / "damaged.png") << "not a picture";
    enginetest::writePicture(dir, "damaged.png", 30, 20);
    struct Case {
        int asked;
        const char* file;
        int density; // of the picture taken; 0: the placeholder
        int pixelWidth;
    };
    const Case cases[] = {
        {1, "both.png", 1, 30},    {2, "both.png", 2, 60},    {3, "both.png", 2, 60},    {2, "coarse.png", 1, 30},
        {1, "fine.png", 2, 60},    {1, "finest.png", 3, 90},  {2, "finest.png", 3, 90},  {2, "odd.png", 0, 64},
        {2, "damaged.png", 0, 64}, {1, "damaged.png", 1, 30}, {2, "nowhere.png", 0, 64},
    };
    TextureCache& cache = engine().textures();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at density " + std::to_string(c.asked));
        cache.clear();
        warnings.clear();
        cache.setDensity(c.asked);
        auto sprite = Sprite::create(c.file);
        EXPECT_EQ(sprite->texture()->placeholder, c.density == 0);
        EXPECT_EQ(sprite->texture()->width, c.pixelWidth);
        EXPECT_EQ(sprite->texture()->density, std::max(c.density, 1));
        EXPECT_EQ(sprite->contentSize(), c.density == 0 ? (Size{64, 64}) : (Size{30, 20}));
        EXPECT_EQ(warnings.size(), c.density == 0 ? 1u : 0u);
        // The renderer gets the picture's pixels mapped onto the points the sprite covers.
        const AffineTransform m = PixelsToWindow(*sprite->texture(), {2, 0, 0, 2, 5, 7});
        const Vec2 corner = m.apply({static_cast<float>(sprite->texture()->width), 0});
        EXPECT_FLOAT_EQ(corner.x, 5 + 2 * sprite->contentSize().width);
    }
}

// A new density takes effect for the pictures loaded next; the ones still shown stay as they are.
TEST_F(TextureTest, ADensityChangeDropsTheUnusedPicturesSoTheNextScreenFindsTheNewOnes) {
    std::filesystem::create_directories(dir / "2x");
    enginetest::writePicture(dir, "shown.png", 30, 20);
    enginetest::writePicture(dir / "2x", "shown.png", 60, 40);
    enginetest::writePicture(dir, "later.png", 30, 20);
    enginetest::writePicture(dir / "2x", "later.png", 60, 40);
    enginetest::writePicture(dir, "ahead.png", 30, 20);
    enginetest::writePicture(dir / "2x", "ahead.png", 60, 40);
    auto shown = Sprite::create("shown.png");
    scene->addChild(shown);
    Sprite::create("later.png");
    TextureCache& cache = engine().textures();
    // One decoded ahead for the next screen is let go too, still waiting for the worker or not:
    // that screen shows the new density.
    cache.setDecodeAhead(true);
    cache.holdDecodeAhead(true);
    cache.decodeAheadOf({"ahead.png"});
    cache.setDensity(2);
    cache.holdDecodeAhead(false);
    EXPECT_EQ(shown->texture()->density, 1);
    EXPECT_FALSE(cache.contains("later.png"));
    EXPECT_FALSE(cache.contains("ahead.png"));
    EXPECT_EQ(cache.aheadBytes(), 0u);
    EXPECT_EQ(Sprite::create("later.png")->texture()->density, 2);
    EXPECT_EQ(Sprite::create("ahead.png")->texture()->density, 2);
    cache.finishDecoding();
}

TEST_F(TextureTest, PurgeKeepsTexturesHeldByLiveNodesAndDropsTheRest) {
    auto held = Sprite::create(enginetest::writePicture(dir, "held.png", 8, 8));
    scene->addChild(held);
    // The returned pointer is not kept, so the sprite is gone at the end of this statement and its
    // texture has no holder left.
    Sprite::create(enginetest::writePicture(dir, "dropped.png", 8, 8));
    auto detached = Sprite::create(enginetest::writePicture(dir, "member.png", 8, 8)); // held by a list only
    engine().textures().removeUnused();
    EXPECT_TRUE(engine().textures().contains("held.png"));
    EXPECT_TRUE(engine().textures().contains("member.png"));
    EXPECT_FALSE(engine().textures().contains("dropped.png"));
    held->removeFromParent();
    // The scene's reference and this one must both go before the sprite can be released.
    held.reset();
    frames(1); // removed nodes are released at the end of the frame
    engine().textures().removeUnused();
    EXPECT_FALSE(engine().textures().contains("held.png"));
}

} // namespace
