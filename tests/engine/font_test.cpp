// Damaged fonts: every one is refused with its reason before the rasteriser reads it, and a text
// in such a font is empty with one warning, like a text in a missing font.
#include "engine_fixture.h"

#include "font.h"

#include "engine/file_read.h"
#include "engine/log.h"
#include "engine/text.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

std::string readFont(const char* path) {
    std::string bytes;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(ReadFileBounded(path, 32 * kMebibyte, bytes).status, FileRead::Status::Ok) << path;
    return bytes;
}

// Big-endian edits of a font in memory, found through its own table directory.
struct FontBytes {
    std::string bytes;

    std::uint32_t u16(std::size_t at) const {
        // Without the casts a byte from 0x80 up would turn negative where char is signed and spoil
        // the other half. Bytes 01 F4 give 500.
        return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
    // Keeps the low 16 bits of `v` and drops the rest. The string is never grown, so `at + 1` must
    // lie inside it.
    void set16(std::size_t at, std::uint32_t v) {
        bytes[at] = static_cast<char>(v >> 8);
        bytes[at + 1] = static_cast<char>(v);
    }
    void set32(std::size_t at, std::uint32_t v) {
        set16(at, v >> 16);
        set16(at + 2, v & 0xFFFF);
    }
    // The directory record of a table.
    std::size_t record(const char* tag) const {
        // The directory starts after a 12-byte header that holds the table count at 4, and each
        // record takes 16 bytes: tag, checksum, offset at 8, length at 12. A missing tag fails the
        // test but does not stop it.
        for (std::uint32_t i = 0; i < u16(4); ++i)
            if (bytes.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
        ADD_FAILURE() << "no " << tag << " table";
        return 0;
    }
    std::size_t table(const char* tag) const { return u32(record(tag) + 8); }
    std::size_t glyph(std::uint32_t g) const {
        // The word at 50 in head tells how loca stores its offsets: 1 means four bytes each,
        // otherwise two bytes holding half the offset. In the short form glyph 36 has its entry at
        // loca + 72, and a stored 500 means 1000 bytes into glyf.
        const bool longLoca = u16(table("head") + 50) == 1;
        return table("glyf") + (longLoca ? u32(table("loca") + 4 * g) : 2 * u16(table("loca") + 2 * g));
    }
    // The first glyph that `pick` likes.
    std::uint32_t find(const std::function<bool(std::size_t glyphAt)>& pick) const {
        // Two equal neighbouring offsets mean a glyph without an outline. It is passed over, since
        // the bytes there belong to another glyph. The bound leaves out the font's last glyph.
        for (std::uint32_t g = 0; g + 1 < u16(table("maxp") + 4); ++g)
            if (glyph(g) != glyph(g + 1) && pick(glyph(g))) return g;
        ADD_FAILURE() << "no such glyph";
        return 0;
    }
    // The sign matters: a composite glyph has a negative count, so 0xFFFF must read as -1 and not
    // 65535.
    std::int16_t contours(std::size_t glyphAt) const { return static_cast<std::int16_t>(u16(glyphAt)); }
    // Leaves the format 4 map the only Unicode one (the others are marked Macintosh): where it is.
    std::size_t onlySegmentMap() {
        // Each 8-byte cmap record starts with its platform number and has the map's offset,
        // counted from the start of cmap, at 4. Writing 1 as the platform marks a record as
        // Macintosh. With several format 4 records all stay as they are and the last one's map is
        // returned.
        const std::size_t cmap = table("cmap");
        std::size_t found = 0;
        for (std::uint32_t i = 0; i < u16(cmap + 2); ++i) {
            const std::size_t map = cmap + u32(cmap + 4 + 8 * i + 4);
            if (u16(map) == 4)
                found = map;
            else
                set16(cmap + 4 + 8 * i, 1);
        }
        EXPECT_NE(found, 0u) << "no format 4 map";
        return found;
    }
};

TEST(FontCheckTest, TheFontsOfThePackAreTaken) {
    for (const char* path : {QUORVANE_TEST_FONT, QUORVANE_TEST_BOLD_FONT}) {
        SCOPED_TRACE(path);
        std::string reason;
        auto font = ParseFont(readFont(path), reason);
        ASSERT_TRUE(font) << reason;
        // Nine characters at size 20 must come out wider than 50, so a font that parses but yields
        // advances near zero fails too.
        EXPECT_GT(MeasureLine(*font, FontScale(*font, 20), "Show more"), 50);
    }
}

// Each case makes one change to a copy of a good font and names a piece of the reason expected.
// Most changes go through the directory: a record's offset is at 8 and its length at 12. In hhea
// the words at 4 and 6 are ascender and descender, so making them equal leaves a line no height.
TEST(FontCheckTest, DamagedFontsAreRefusedWithTheirReason) {
    const FontBytes good{readFont(QUORVANE_TEST_FONT)};
    struct Case {
        const char* what;
        std::function<void(FontBytes&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"cut to 3000 bytes", [](FontBytes& f) { f.bytes.resize(3000); }, "table lies outside the file"},
        {"cut inside its directory", [](FontBytes& f) { f.bytes.resize(100); }, "table directory is cut short"},
        {"empty", [](FontBytes& f) { f.bytes.clear(); }, "shorter than a font's header"},
        {"a picture", [](FontBytes& f) { f.bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'); },
         "not a TrueType font"},
        {"CFF outlines", [](FontBytes& f) { f.bytes.replace(0, 4, "OTTO"); }, "CFF"},
        {"cmap offset changed", [](FontBytes& f) { f.set32(f.record("cmap") + 8, 0x7fff0000); },
         "its cmap table lies outside the file"},
        {"hmtx offset changed", [](FontBytes& f) { f.set32(f.record("hmtx") + 8, 0x7fff0000); },
         "its hmtx table lies outside the file"},
        {"loca over the directory", [](FontBytes& f) { f.set32(f.record("loca") + 8, 16); },
         "loca table overlaps the table directory"},
        {"no hmtx", [](FontBytes& f) { f.bytes[f.record("hmtx") + 3] = 'X'; }, "it has no hmtx table"},
        {"hmtx too short", [](FontBytes& f) { f.set32(f.record("hmtx") + 12, 10); }, "its hmtx table is cut short"},
        {"loca too short", [](FontBytes& f) { f.set32(f.record("loca") + 12, 100); }, "its loca table is cut short"},
        {"unknown loca format", [](FontBytes& f) { f.set16(f.table("head") + 50, 7); }, "no known loca format"},
        {"head too short", [](FontBytes& f) { f.set32(f.record("head") + 12, 20); }, "its head table is cut short"},
        {"no line height", [](FontBytes& f) { f.set16(f.table("hhea") + 4, f.u16(f.table("hhea") + 6)); },
         "line height"},
        {"no glyphs", [](FontBytes& f) { f.set16(f.table("maxp") + 4, 0); }, "it has no glyphs"},
        {"no horizontal metrics", [](FontBytes& f) { f.set16(f.table("hhea") + 34, 0); }, "no horizontal metrics"},
        {"fewer glyphs than the map gives", [](FontBytes& f) { f.set16(f.table("maxp") + 4, 10); },
         "maps to a glyph the font does not have"},
        {"a glyph past glyf", [](FontBytes& f) { f.set32(f.table("loca") + 4 * 36, 0x7ffffff0); },
         "lies outside the glyf table"},
        {"a glyph's points run past its end",
         [](FontBytes& f) {
             // A simple glyph has a ten-byte header, then one 16-bit word per contour with the
             // number of its last point. The case needs at least one contour, or there is no such
             // word to change.
             const std::size_t at = f.glyph(f.find([&](std::size_t g) { return f.contours(g) > 0; }));
             // With two contours this is the word at 12.
             f.set16(at + 10 + 2 * (f.contours(at) - 1), 0xFFF0); // the last contour ends far away
         },
         "its glyf table is cut short"},
        {"contours out of order",
         [](FontBytes& f) {
             const std::size_t at = f.glyph(f.find([&](std::size_t g) { return f.contours(g) > 1; }));
             // The second contour now ends at the same point as the first, though end points must
             // rise. Hence the search for a glyph with more than one contour.
             f.set16(at + 12, f.u16(at + 10));
         },
         "contours out of order"},
        {"a composite that contains itself",
         [](FontBytes& f) {
             // The glyph's number is kept here, not just its place, because it is written back
             // into the glyph.
             const std::uint32_t g = f.find([&](std::size_t at) { return f.contours(at) < 0; });
             // In a composite the first component's flags are at 10 and its glyph number at 12.
             f.set16(f.glyph(g) + 12, g);
         },
         "contains itself"},
        {"a composite placed by points",
         [](FontBytes& f) {
             const std::size_t at = f.glyph(f.find([&](std::size_t g) { return f.contours(g) < 0; }));
             // Bit 2 of the flags says that the component's arguments are x and y offsets.
             // Cleared, they are numbers of points to be matched.
             f.set16(at + 10, f.u16(at + 10) & ~2u);
         },
         "by its points"},
        {"the format 4 map alone", [](FontBytes& f) { f.onlySegmentMap(); }, nullptr},
        {"a map searched too long", [](FontBytes& f) { f.set16(f.onlySegmentMap() + 10, 40); }, "more than 16 times"},
        {"a map whose search jumps past it", [](FontBytes& f) { f.set16(f.onlySegmentMap() + 12, 0xFFFE); },
         "its cmap table is cut short"},
        {"a map to glyphs past the last",
         [](FontBytes& f) {
             // Every segment's delta moved: some character now maps past the last glyph.
             const std::size_t map = f.onlySegmentMap();
             // The format stores twice the segment count at 6. The deltas follow a 14-byte header,
             // the end codes, a padding word and the start codes, so they begin at 16 + 4 *
             // segments: 56 for ten segments.
             const std::uint32_t segments = f.u16(map + 6) / 2;
             for (std::uint32_t i = 0; i < segments; ++i)
                 f.set16(map + 16 + 4 * segments + 2 * i, 0x8000);
         },
         "maps to a glyph the font does not have"},
        {"a kerning lookup past GPOS",
         [](FontBytes& f) {
             // GPOS keeps the offset of its lookup list at 8. The list is a count followed by
             // 16-bit offsets from the list's own start, and each of them is sent 65520 bytes on.
             // The writes begin after the count, so the loop's bound stays intact.
             const std::size_t list = f.table("GPOS") + f.u16(f.table("GPOS") + 8);
             for (std::uint32_t i = 0; i < f.u16(list); ++i)
                 f.set16(list + 2 + 2 * i, 0xFFF0);
         },
         "its GPOS table is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that no damage carries over into the next.
        FontBytes damaged = good;
        c.damage(damaged);
        std::string reason;
        const bool taken = ParseFont(damaged.bytes, reason) != nullptr;
        // A case without a reason is a change that leaves the font good, for the ones after it.
        EXPECT_EQ(taken, c.reason == nullptr) << reason;
        if (c.reason) {
            // Only a part of the reason is compared, which leaves the parser free to word the
            // rest.
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

TEST(FontCheckTest, TheInputsThatOnceBrokeTheLoaderAreRefused) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_FUZZ_CRASHES)) {
        // The folder also may hold inputs of other kinds; the prefix picks out the fonts.
        if (entry.path().filename().string().rfind("font-", 0) != 0) continue;
        SCOPED_TRACE(entry.path().string());
        ++seen;
        std::string reason;
        EXPECT_FALSE(ParseFont(readFont(entry.path().c_str()), reason));
        EXPECT_FALSE(reason.empty());
    }
    // Without this an empty folder, or one with other file names, would pass with nothing checked.
    EXPECT_GT(seen, 0);
}

class DamagedFontTextTest : public enginetest::WarningsTest {
protected:
    void writeFont(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the whole file is written
        // before a text opens it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

TEST_F(DamagedFontTextTest, ATextInADamagedFontIsEmptyWithOneWarning) {
    FontBytes cut{readFont(QUORVANE_TEST_FONT)};
    cut.bytes.resize(3000);
    FontBytes moved{readFont(QUORVANE_TEST_FONT)};
    // Here the directory stays whole and only one offset points far away, while the other file
    // loses its tables by being cut. Both must end in the same kind of reason.
    moved.set32(moved.record("cmap") + 8, 0x7fff0000);
    writeFont("cut.ttf", cut.bytes);
    writeFont("moved.ttf", moved.bytes);
    for (const char* file : {"cut.ttf", "moved.ttf"}) {
        SCOPED_TRACE(file);
        // The vector gathers lines for the whole test, so the count below would otherwise include
        // the first file's warning.
        warnings.clear();
        // Three texts in the same font, each also wrapped and asked for its texture, must together
        // give one warning.
        for (int i = 0; i < 3; ++i) {
            auto text = Text::create(file, 24, "Show more");
            text->setWrapWidth(100);
            EXPECT_EQ(text->contentSize(), (Size{0, 0}));
            EXPECT_FALSE(text->texture());
        }
        // ASSERT, since the lines below read the first element.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("font \"") + file + "\""), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("lies outside the file"), std::string::npos) << warnings[0];
    }
}

TEST_F(DamagedFontTextTest, AFontOfAbsurdMetricsDrawsNoPictureLargerThanAnyOther) {
    // One font unit to a line: every advance is hundreds of times the line's height.
    FontBytes wide{readFont(QUORVANE_TEST_FONT)};
    // The words are ascender and descender again. Their difference is 1, not 0, so the font is not
    // refused for want of a line height and the text gets as far as being measured.
    wide.set16(wide.table("hhea") + 4, 1);
    wide.set16(wide.table("hhea") + 6, 0);
    writeFont("wide.ttf", wide.bytes);
    auto text = Text::create("wide.ttf", 40, "Show more, and more");
    // The size is still reported, unlike for a damaged font; only the picture is withheld.
    EXPECT_GT(text->contentSize().width, 8192);
    EXPECT_FALSE(text->texture());
    // Asked a second time to show that the refusal is not warned about again.
    EXPECT_FALSE(text->texture());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("larger than a picture may be"), std::string::npos) << warnings[0];
}

} // namespace
