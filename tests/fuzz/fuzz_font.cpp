// Fuzzes the font loader: the input is a whole font file.
//
// Whatever the bytes, checking them must not crash, read out of bounds or loop without end, and a
// refused font must say why. A font that is taken must then survive everything the game does with
// one: a line of text measured and drawn (every character the map knows in the first pages of
// Unicode, and a few past them), and the outline of every glyph.
#include "fuzz_check.h"

#include "font.h"

#include <engine/text.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::Check;

// UTF-8 of one code point.
void append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    auto font = engine::ParseFont(std::string(reinterpret_cast<const char*>(data), size), reason);
    if (!font) {
        Check(!reason.empty(), "a refused font says why");
        return 0;
    }
    Check(reason.empty(), "a font that is taken has no reason against it");

    std::string line = "Show more";
    for (std::uint32_t cp = 0x20; cp < 0x250; ++cp)
        if (stbtt_FindGlyphIndex(&font->info, static_cast<int>(cp)) != 0) append(line, cp);
    for (std::uint32_t cp : {0xFB01u, 0xFFFDu, 0xFFFFu, 0x1F600u, 0x10FFFFu, 0x1FFFFFu})
        append(line, cp);
    line += "\xff\xc3"; // malformed bytes stand for themselves

    for (float pixelHeight : {1.0f, 24.0f}) {
        const float scale = engine::FontScale(*font, pixelHeight);
        Check(std::isfinite(scale) && scale > 0, "a font that is taken has a line height");
        const float width = engine::MeasureLine(*font, scale, line);
        const float height = engine::LineAdvance(*font, scale);
        Check(std::isfinite(width) && std::isfinite(height), "a line has a size");
        // The text node draws nothing larger than a picture may be; neither does this.
        if (width < 1 || height < 1 || width > 2048 || height > 2048) continue;
        const int w = static_cast<int>(std::ceil(width)), h = static_cast<int>(height);
        const auto coverage =
            engine::RasterizeLines(*font, pixelHeight, {line}, {width}, engine::TextAlign::Centre, w, h);
        Check(coverage.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h), "the picture has its size");
    }

    for (int glyph = 0; glyph < static_cast<int>(font->glyphBoxes.size()); ++glyph) {
        stbtt_vertex* vertices = nullptr;
        stbtt_GetGlyphShape(&font->info, glyph, &vertices);
        stbtt_FreeShape(&font->info, vertices);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font->info, glyph, &advance, &bearing);
    }
    return 0;
}
