// Text nodes: their size is known without drawing, lines break at '\n' and at the wrap width, and
// the rasterised picture holds the glyphs in the text's colour on a transparent ground.
#include "engine_fixture.h"

#include "engine/log.h"
#include "engine/text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Looked up by bare name in the fixture's folder, where SetUp() puts the font.
constexpr const char* kFont = "DejaVuSans.ttf";

class TextTest : public EngineTest {
protected:
    std::vector<std::string> warnings;
    void SetUp() override {
        EngineTest::SetUp();
        // Has to follow the base SetUp(), which provides `dir`.
        std::filesystem::copy_file(QUORVANE_TEST_FONT, dir / kFont);
        setLogSink([this](const std::string& line) { warnings.push_back(line); });
    }
    void TearDown() override {
        // The sink points at this fixture, so it is removed before the fixture goes away.
        setLogSink({});
        EngineTest::TearDown();
    }

    // The rows and columns of the picture that hold any ink.
    static const std::vector<std::uint8_t>& pixels(const Texture& t) { return Engine::get().textures().pixels(t); }

    static Rect inked(const Texture& t) {
        const auto& px = pixels(t);
        // The bounds start inside out so that the first inked pixel sets all four. Without any ink
        // the width comes out negative, for example -1 - 30 + 1 = -30, and a check for a minimum
        // width fails.
        int x0 = t.width, x1 = -1, y0 = t.height, y1 = -1;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                if (px[static_cast<std::size_t>((y * t.width + x) * 4 + 3)] > 0) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // Both bounds are inclusive, hence the + 1: ink in columns 3 to 5 is 3 wide.
        return {{float(x0), float(y0)}, {float(x1 - x0 + 1), float(y1 - y0 + 1)}};
    }
};

TEST_F(TextTest, SizeFollowsTheStringAndTheLineHeight) {
    auto one = Text::create(kFont, 20, "Turn the wheel");
    auto longer = Text::create(kFont, 20, "Turn the wheel twice");
    auto bigger = Text::create(kFont, 40, "Turn the wheel");
    auto twoLines = Text::create(kFont, 20, "Turn the wheel\ntwice");
    auto empty = Text::create(kFont, 20, "");

    EXPECT_GT(one->contentSize().width, 50);
    EXPECT_EQ(one->contentSize().height, 20); // a line is the font's ascent to descent
    EXPECT_GT(longer->contentSize().width, one->contentSize().width);
    // The tolerance is there because glyph widths need not scale exactly with the font size.
    EXPECT_NEAR(bigger->contentSize().width, 2 * one->contentSize().width, 3);
    EXPECT_EQ(twoLines->contentSize().height, 2 * one->contentSize().height);
    // The widest line sets the width, and "twice" is shorter than the line above it.
    EXPECT_EQ(twoLines->contentSize().width, one->contentSize().width);
    EXPECT_EQ(empty->contentSize(), (Size{0, 0}));

    // The size must follow the new string at once, without a texture being asked for in between.
    one->setString("Turn the wheel twice");
    EXPECT_EQ(one->contentSize(), longer->contentSize());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TextTest, WrapsAtWordsWithinTheWidthAndKeepsEveryWord) {
    const std::string sentence = "Something on the wall of the first room can be turned; look closely at it";
    struct Case {
        float wrap;
        std::size_t minLines;
    };
    // A width of 0 turns wrapping off, so the sentence may stay on one line.
    for (Case c : {Case{0, 1}, Case{300, 2}, Case{120, 4}}) {
        SCOPED_TRACE(c.wrap);
        auto text = Text::create(kFont, 18, sentence);
        text->setWrapWidth(c.wrap);
        EXPECT_GE(text->lines().size(), c.minLines);
        std::string joined;
        for (const std::string& line : text->lines()) {
            // Joining the lines with single spaces must give the sentence back, so a break
            // swallows exactly the one space it replaces and drops no word.
            joined += (joined.empty() ? "" : " ") + line;
            if (c.wrap > 0) {
                // Measures the line as a text of its own, independent of the size the wrapped text
                // reports for itself.
                EXPECT_LE(Text::create(kFont, 18, line)->contentSize().width, c.wrap) << line;
            }
        }
        EXPECT_EQ(joined, sentence);
        if (c.wrap > 0) {
            EXPECT_LE(text->contentSize().width, c.wrap);
        }
    }
    // A word wider than the wrap width gets a line of its own rather than being cut.
    auto narrow = Text::create(kFont, 18, "a extraordinarily b");
    narrow->setWrapWidth(40);
    EXPECT_EQ(narrow->lines(), (std::vector<std::string>{"a", "extraordinarily", "b"}));
}

TEST_F(TextTest, RasterisesGlyphsInItsColourOnTransparency) {
    auto text = Text::create(kFont, 32, "Hi");
    text->setColor({200, 40, 10});
    const auto& t = text->texture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, static_cast<int>(text->contentSize().width));
    EXPECT_EQ(t->height, static_cast<int>(text->contentSize().height));
    Rect ink = inked(*t);
    // Fatal, because the checks below mean nothing for a picture without ink.
    ASSERT_GT(ink.size.width, 10);
    // The capital H stands on the baseline: ink reaches neither the top nor the bottom row.
    EXPECT_GT(ink.minY(), 0);
    EXPECT_LT(ink.maxY(), t->height);
    bool opaque = false;
    const auto& px = pixels(*t);
    // Red and green are checked on every pixel, transparent ones included: the colour is the same
    // throughout and only alpha shapes the glyphs.
    for (std::size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i], 200);
        EXPECT_EQ(px[i + 1], 40);
        // Edge pixels may be partly covered, so a single fully opaque one is enough.
        opaque = opaque || px[i + 3] == 255;
    }
    EXPECT_TRUE(opaque);

    // A change of colour or string makes a new picture; the old one stays as it was for whoever holds it.
    auto before = t;
    text->setColor({0, 0, 0});
    EXPECT_NE(text->texture(), before);
    EXPECT_EQ(pixels(*text->texture())[0], 0);
    // `before` is a copy of the handle, so the old picture can still be looked up after the text
    // has moved on to its new one.
    EXPECT_EQ(pixels(*before)[0], 200);
}

TEST_F(TextTest, CentredLinesShareOneMiddle) {
    auto text = Text::create(kFont, 24, "WWWWWWWW\nii");
    text->setAlignment(TextAlign::Centre);
    const Texture& t = *text->texture();
    const auto& px = pixels(t);
    // Both lines are equally high, so half the picture is the first line.
    const int lineHeight = t.height / 2;
    auto inkedColumns = [&](int fromRow, int toRow) {
        int x0 = t.width, x1 = -1;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < t.width; ++x)
                if (px[static_cast<std::size_t>((y * t.width + x) * 4 + 3)] > 0)
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
        return std::pair{x0, x1};
    };
    auto [wide0, wide1] = inkedColumns(0, lineHeight);
    auto [short0, short1] = inkedColumns(lineHeight, t.height);
    // A left-aligned second line would start near the same column as the first; the gap of 20
    // rules that out.
    EXPECT_GT(short0, wide0 + 20);
    // Compares the middles: ink in columns 0 to 200 and in 95 to 105 both centre on 100.
    EXPECT_NEAR((short0 + short1) / 2.0, (wide0 + wide1) / 2.0, 3);
}

TEST_F(TextTest, AMissingOrBrokenFontGivesAnEmptyTextAndOneWarning) {
    std::ofstream(dir / "Broken.ttf") << "not a font at all";
    for (const char* font : {"NoSuchFont.ttf", "Broken.ttf"}) {
        SCOPED_TRACE(font);
        warnings.clear();
        auto a = Text::create(font, 20, "hello");
        // A second text with the same bad font must not add a warning, which the count below
        // confirms.
        auto b = Text::create(font, 20, "again");
        EXPECT_EQ(a->contentSize(), (Size{0, 0}));
        EXPECT_EQ(b->contentSize(), (Size{0, 0}));
        EXPECT_FALSE(a->texture());
        ASSERT_EQ(warnings.size(), 1u);
        // The warning has to name the font, or nobody could tell which file to look for.
        EXPECT_NE(warnings[0].find(font), std::string::npos);
    }
}

TEST_F(TextTest, TheBoundingBoxFollowsPlacementLikeAnyNode) {
    auto text = Text::create(kFont, 20, "Hint");
    text->setPosition({100, 50});
    text->setScale(2);
    scene->addChild(text);
    Size size = text->contentSize();
    Rect box = text->boundingBox();
    EXPECT_FLOAT_EQ(box.size.width, size.width * 2);
    // The box is centred on the position. A text 40 wide is 80 at scale 2 and so starts half of
    // that to the left, at 100 - 40 = 60, which equals 100 minus the unscaled width.
    EXPECT_FLOAT_EQ(box.origin.x, 100 - size.width);
    frames(2);
}

} // namespace
