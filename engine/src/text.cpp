/*
 * Breaks a string into lines, measures them in a font and paints them into one texture the size of
 * the whole block. A new string, height or wrap width runs layout() at once, while a new colour or
 * alignment only drops the texture, since neither moves a line break nor changes the size. The
 * pixels are made again when texture() or draw() next asks, so several changes in a row cost one
 * painting. Texts share fonts by path, and a text whose font is not in yet has no lines and no
 * size until it gets one.
 */
#include "engine/text.h"

#include "font.h"

#include "engine/backend/render_backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pack_reader.h"
#include "engine/picture_file.h"

#include <cmath>
#include <map>

namespace engine {

namespace {

// A font of the pack is well under a megabyte; anything far larger is not one.
constexpr std::size_t kMostFontBytes = 32 * kMebibyte;

// Fonts stay loaded for the process: there are one or two, and texts come and go every screen.
std::shared_ptr<const Font> loadFont(const std::string& file) {
    static std::map<std::string, std::shared_ptr<const Font>> fonts;
    const std::string& dir = Engine::get().assetDirectory();
    // The key holds the directory too, so the same file name under another asset directory is
    // loaded as a font of its own.
    const std::string path = dir.empty() ? file : dir + "/" + file;
    auto it = fonts.find(path);
    if (it != fonts.end()) return it->second;

    std::string content;
    const FileRead read = ReadPackFile(path, kMostFontBytes, content);
    // A page that streams the pack in may start before its fonts are in: no fault yet, and the
    // texts ask again until they come.
    if (read.status == FileRead::Status::Missing && !Engine::get().packComplete()) return nullptr;
    std::string reason = read.reason;
    std::shared_ptr<const Font> font;
    if (read.status == FileRead::Status::Ok) font = ParseFont(std::move(content), reason);
    if (!font)
        logWarning("text: cannot read the font \"%s\" (%s: %s); its texts stay empty", file.c_str(), path.c_str(),
                   reason.c_str());
    // A font that could not be read is stored as null: later texts get the null without reading
    // the file or logging again. The early return above stores nothing, which is what lets a late
    // font be asked for again.
    fonts.emplace(path, font);
    return font;
}

} // namespace

std::shared_ptr<Text> Text::create(const std::string& fontFile, float pixelHeight, const std::string& utf8) {
    auto text = std::make_shared<Text>();
    text->fontFile_ = fontFile;
    // Zero, negative and NaN heights all fail the comparison and become 1.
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

void Text::setPixelHeight(float pixelHeight) {
    // Corrected before the comparison, so that 0 given to a text already at height 1 counts as no
    // change.
    pixelHeight = pixelHeight > 0 ? pixelHeight : 1;
    if (pixelHeight == pixelHeight_) return;
    pixelHeight_ = pixelHeight;
    layout();
}

void Text::setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    texture_.reset();
}

void Text::setWrapWidth(float pixels) {
    if (pixels == wrapWidth_) return;
    // A width of 0 means no wrapping: fits() then accepts every line, and only newlines break the
    // text.
    wrapWidth_ = pixels > 0 ? pixels : 0;
    layout();
}

void Text::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    texture_.reset();
}

void Text::layout() {
    if (!font_) font_ = loadFont(fontFile_); // a font that was not in yet
    texture_.reset();
    lines_.clear();
    lineWidths_.clear();
    if (!font_) {
        setContentSize({0, 0});
        return;
    }
    const float scale = FontScale(*font_, pixelHeight_);
    auto fits = [&](const std::string& line) {
        return wrapWidth_ <= 0 || MeasureLine(*font_, scale, line) <= wrapWidth_;
    };
    std::size_t start = 0;
    // The <= lets a last empty line through: "a\n" has size 2, so the round with start at 2 adds
    // "" after "a". An empty string likewise gives one empty line.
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
            // At wrap width 100, if "aa bb" measures 90 and "aa bb cc" 130, "aa bb" is stored and
            // "cc" begins the next line. The test for an empty line keeps a too wide first word
            // from pushing an empty line before it.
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
        // Rounded up, so the cast to int in texture() cuts no part of a pixel off the widest line.
        // lineWidths_ must match lines_ index by index, as both go to RasterizeLines together.
        lineWidths_.push_back(std::ceil(MeasureLine(*font_, scale, line)));
        width = std::max(width, lineWidths_.back());
    }
    const float height = LineAdvance(*font_, scale) * static_cast<float>(lines_.size());
    // An empty string still has one line in lines_, so its height is set to 0 here by hand.
    setContentSize({string_.empty() ? 0 : width, string_.empty() ? 0 : height});
}

const std::shared_ptr<Texture>& Text::texture() {
    // The font may have come in since the last layout. The text then gets its lines and content
    // size here, possibly in the middle of drawing.
    if (!font_ && !string_.empty() && (font_ = loadFont(fontFile_))) layout();
    const Size size = contentSize();
    if (texture_ || !font_ || size.width <= 0 || size.height <= 0) return texture_;
    // Only a font of absurd metrics lays a text out larger than any picture the game may hold.
    if (size.width > kMostPictureSide || size.height > kMostPictureSide ||
        static_cast<double>(size.width) * size.height > static_cast<double>(kMostPicturePixels)) {
        if (!tooLargeSaid_)
            logWarning("text: a text in \"%s\" is %.0f by %.0f pixels, larger than a picture may be; it is not drawn",
                       fontFile_.c_str(), static_cast<double>(size.width), static_cast<double>(size.height));
        tooLargeSaid_ = true;
        // Still null here, as a texture already made was returned above.
        return texture_;
    }
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    const std::vector<unsigned char> coverage =
        RasterizeLines(*font_, pixelHeight_, lines_, lineWidths_, align_, width, height);

    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = color_.r;
        rgba[i * 4 + 1] = color_.g;
        rgba[i * 4 + 2] = color_.b;
        // The colour is the same at each pixel and only alpha follows the glyphs: white at half
        // coverage is 255, 255, 255, 128.
        rgba[i * 4 + 3] = coverage[i];
    }
    // fromPixels() does not enter the texture in the cache's map, so it lives only as long as its
    // holders, this text among them.
    texture_ = TextureCache::fromPixels(fontFile_, width, height, std::move(rgba));
    return texture_;
}

void Text::draw(Renderer& renderer, const AffineTransform& toWindow) {
    // Opacity is handed over at drawing time and is not in the pixels, so fading a text does not
    // paint it again.
    if (const auto& t = texture()) renderer.drawTexture(*t, toWindow, opacity());
}

} // namespace engine
