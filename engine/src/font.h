// A TrueType font, checked before the rasteriser sees it.
//
// stb_truetype reads a font through raw offsets and checks no bounds: a file cut short, or one
// offset changed, makes it read far outside the bytes. So a font is taken only once every table
// of its directory lies inside the file, and the tables the rasteriser reads (cmap, head, hhea,
// hmtx, loca, glyf, maxp, and GPOS or kern for kerning) hold everything it can reach for any code
// point and any glyph: every cmap lookup stays inside its subtable and gives a glyph the font has,
// every glyph's outline lies inside glyf and its points inside the coordinates the rasteriser can
// keep, composite glyphs form no loop and stay a few levels deep, and every kerning lookup stays
// inside its table. A font that fails says why, and its texts stay empty.
#pragma once

#include <stb/stb_truetype.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextAlign;

struct Font {
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // font units, y up; every point of the outline inside
    };
    std::string bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0; // font units
    std::vector<Box> glyphBoxes;              // one a glyph
};

// Checks `bytes` and makes a font of them; nothing, with the reason, when they are not a font
// this game can draw.
std::shared_ptr<const Font> ParseFont(std::string bytes, std::string& reason);

// Pixels a font unit at this line height (ascent to descent).
float FontScale(const Font& font, float pixelHeight);
// The height of one line, in pixels.
float LineAdvance(const Font& font, float scale);
// The width in pixels of one line of UTF-8 text, kerning included.
float MeasureLine(const Font& font, float scale, const std::string& line);
// Coverage (0 to 255) of `lines` laid out from the top in a picture of width by height pixels,
// each line `lineWidths` wide and aligned in the picture's width.
std::vector<unsigned char> RasterizeLines(const Font& font, float pixelHeight, const std::vector<std::string>& lines,
                                          const std::vector<float>& lineWidths, TextAlign align, int width, int height);

} // namespace engine
