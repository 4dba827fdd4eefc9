/*
 * Draws UTF-8 text by rasterising it into one texture with a TrueType font. layout() breaks the
 * string into lines and sets the content size; texture() paints those lines when they are next
 * needed, and draw() asks for it. A change of string or wrap width repeats the layout, while
 * colour and alignment discard just the texture. Both stages must measure in the same way, or
 * glyphs would fall outside the bitmap.
 */
#include "engine/text.h"

#include "engine/backend/render_backend.h"
#include "engine/engine.h"
#include "engine/file_read.h"
#include "engine/log.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <map>

namespace engine {

// info keeps pointing into bytes, so bytes must not change or move once the font is initialised.
// Sharing the font by pointer keeps both together.
struct Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0; // font units
};

namespace {

// A font of the pack is well under a megabyte; anything far larger is not one.
constexpr std::size_t kMostFontBytes = 32 * kMebibyte;

// Fonts stay loaded for the process: there are one or two, and texts come and go every screen.
std::shared_ptr<const Font> loadFont(const std::string& file) {
    static std::map<std::string, std::shared_ptr<const Font>> fonts;
    const std::string& dir = Engine::get().assetDirectory();
    const std::string path = dir.empty() ? file : dir + "/" + file;
    auto it = fonts.find(path);
    // A font that failed is remembered as a null pointer, so it is neither read nor logged again
    // for each text.
    if (it != fonts.end()) return it->second;

    auto font = std::make_shared<Font>();
    std::string content;
    const FileRead read = ReadFileBounded(path, kMostFontBytes, content);
    font->bytes.assign(content.begin(), content.end());
    // Takes the first font, should the file be a collection. Empty content gets -1 and so never
    // reaches stb.
    const int offset = font->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
    const bool ok = read.status == FileRead::Status::Ok && offset >= 0 &&
                    stbtt_InitFont(&font->info, font->bytes.data(), offset) != 0;
    std::shared_ptr<const Font> result;
    if (ok) {
        stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
        result = font;
    } else {
        logWarning("text: cannot read the font \"%s\" (%s: %s); its texts stay empty", file.c_str(), path.c_str(),
                   read.status == FileRead::Status::Ok ? "not a TrueType font" : read.reason.c_str());
    }
    fonts.emplace(path, result);
    return result;
}

// Code points of a UTF-8 string; a malformed byte stands for itself, so nothing is lost silently.
std::vector<int> codePoints(const std::string& s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of the sequence; 0 marks a byte that cannot start one.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the string is treated like a bad byte, which also keeps
        // the loop below inside the string.
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2 and the mask
        // 1F, so 3 is shifted to 192 and joined with 41 to give 233.
        int cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

float scaleOf(const Font& font, float pixelHeight) { return stbtt_ScaleForPixelHeight(&font.info, pixelHeight); }

// The descent is normally negative, so subtracting it adds to the height. With 800, -200 and 100
// units at a scale of 1/32, 34.375 becomes 35, and lines start on whole pixels.
float lineAdvance(const Font& font, float scale) {
    return std::ceil(static_cast<float>(font.ascent - font.descent + font.lineGap) * scale);
}

// The width in pixels of one line, kerning included.
float measure(const Font& font, float scale, const std::string& line) {
    float width = 0;
    int previous = 0;
    for (int cp : codePoints(line)) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, cp, &advance, &bearing);
        // Zero means that there is no previous character, so the first one gets no kerning.
        if (previous) width += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, previous, cp)) * scale;
        width += static_cast<float>(advance) * scale;
        previous = cp;
    }
    return width;
}

} // namespace

std::shared_ptr<Text> Text::create(const std::string& fontFile, float pixelHeight, const std::string& utf8) {
    auto text = std::make_shared<Text>();
    text->fontFile_ = fontFile;
    // A height of zero or less becomes 1, so the scale stays positive.
    text->pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    text->font_ = loadFont(fontFile);
    text->string_ = utf8;
    text->layout();
    return text;
}

void Text::setString(const std::string& utf8) {
    if (utf8 == string_) return;
    string_ = utf8;
    layout();
}

void Text::setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    // Colour does not affect the layout; the next texture() call paints the same lines again.
    texture_.reset();
}

void Text::setWrapWidth(float pixels) {
    if (pixels == wrapWidth_) return;
    // Zero turns wrapping off, and negative widths are stored as zero.
    wrapWidth_ = pixels > 0 ? pixels : 0;
    layout();
}

void Text::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    texture_.reset();
}

void Text::layout() {
    texture_.reset();
    lines_.clear();
    lineWidths_.clear();
    if (!font_) {
        setContentSize({0, 0});
        return;
    }
    const float scale = scaleOf(*font_, pixelHeight_);
    auto fits = [&](const std::string& line) { return wrapWidth_ <= 0 || measure(*font_, scale, line) <= wrapWidth_; };
    std::size_t start = 0;
    // The bound is inclusive so that an empty last line counts: "a\n" gives two lines, and an
    // empty string gives one.
    while (start <= string_.size()) {
        std::size_t end = string_.find('\n', start);
        if (end == std::string::npos) end = string_.size();
        const std::string paragraph = string_.substr(start, end - start);
        // Greedy word wrap; a single word wider than the wrap width keeps a line of its own.
        std::string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // If "aa bb" fits but "aa bb cc" does not, "aa bb" is stored and "cc" begins the next
            // line. The space at the break is dropped.
            if (!line.empty() && !fits(candidate)) {
                lines_.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = space + 1;
        }
        lines_.push_back(line);
        start = end + 1;
    }
    float width = 0;
    for (const std::string& line : lines_) {
        // Rounded up, so the content size is in whole pixels and the last fraction of a line still
        // has room.
        lineWidths_.push_back(std::ceil(measure(*font_, scale, line)));
        width = std::max(width, lineWidths_.back());
    }
    const float height = lineAdvance(*font_, scale) * static_cast<float>(lines_.size());
    // An empty string still has one line, but its size is forced to zero, so texture() makes
    // nothing for it.
    setContentSize({string_.empty() ? 0 : width, string_.empty() ? 0 : height});
}

// Builds the texture at the first call after a change and returns the kept one afterwards. The
// result is null without a font or with an empty area, which callers must test.
const std::shared_ptr<Texture>& Text::texture() {
    const Size size = contentSize();
    if (texture_ || !font_ || size.width <= 0 || size.height <= 0) return texture_;
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width * height), 0);

    const float scale = scaleOf(*font_, pixelHeight_);
    const float advanceY = lineAdvance(*font_, scale);
    const float ascent = std::round(static_cast<float>(font_->ascent) * scale);
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        float x = align_ == TextAlign::Centre ? std::floor((size.width - lineWidths_[l]) / 2) : 0;
        const int baseline = static_cast<int>(ascent + advanceY * static_cast<float>(l));
        int previous = 0;
        for (int cp : codePoints(lines_[l])) {
            // Kerning and advance are added exactly as in measure(), so the pen ends at the width
            // that the layout reserved.
            if (previous) x += static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, previous, cp)) * scale;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The fraction of the pen position goes into the rasteriser and the whole part into
            // the bitmap column: at x = 12.25 the glyph is drawn shifted by 0.25 from column 12.
            const float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&font_->info, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> glyph(static_cast<std::size_t>(gw * gh));
                stbtt_MakeCodepointBitmapSubpixel(&font_->info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
                // The box is relative to the pen on the baseline, with y growing downwards, so y0
                // is negative for what rises above it.
                const int left = static_cast<int>(std::floor(x)) + x0, top = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = top + gy;
                    // Glyphs may reach beyond their advance or the line height; such pixels are
                    // clipped to stay inside the buffer.
                    if (py < 0 || py >= height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = left + gx;
                        if (px < 0 || px >= width) continue;
                        unsigned char& c = coverage[static_cast<std::size_t>(py * width + px)];
                        // Boxes of neighbouring glyphs can overlap. Taking the larger value keeps
                        // the earlier glyph where the new one is empty.
                        c = std::max(c, glyph[static_cast<std::size_t>(gy * gw + gx)]);
                    }
                }
            }
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &bearing);
            x += static_cast<float>(advance) * scale;
            previous = cp;
        }
    }
    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Each pixel carries the full text colour and only alpha varies, so the colour is not
        // premultiplied. Pixels outside the glyphs have alpha 0.
        rgba[i * 4 + 0] = color_.r;
        rgba[i * 4 + 1] = color_.g;
        rgba[i * 4 + 2] = color_.b;
        rgba[i * 4 + 3] = coverage[i];
    }
    texture_ = TextureCache::fromPixels(fontFile_, width, height, std::move(rgba));
    return texture_;
}

void Text::draw(Renderer& renderer, const AffineTransform& toWindow) {
    if (const auto& t = texture()) renderer.drawTexture(*t, toWindow, opacity());
}

} // namespace engine
