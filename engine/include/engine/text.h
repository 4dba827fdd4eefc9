// A node that shows text, drawn from a TrueType font file in the asset directory.
//
// The text is laid out in lines (a '\n' always breaks one; with a wrap width, words that would
// overflow it move to the next line) and rasterised into a picture of its own, which every
// backend draws like any sprite's. The content size is the laid-out text's size in pixels at the
// given pixel height, known at once on every backend; the pixels themselves are made only when
// something draws or asks for them, so the headless backend never rasterises.
//
// While the host still brings the pack in (a web page streaming it), a font not there yet is no
// fault: its texts are empty until it comes, and then laid out with it.
// A font file that is missing, cannot be read or is damaged (it is checked before it is used, so a
// file cut short or with a wrong offset cannot crash the game) gives an empty text (size 0 by 0)
// and one warning naming the file and why.
#pragma once

#include "engine/node.h"
#include "engine/texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(Color, Color) = default;
};

enum class TextAlign { Left, Centre };

struct Font;

class Text : public Node {
public:
    // `utf8` in UTF-8; `pixelHeight` is the height of a line from the font's ascent to its descent.
    static std::shared_ptr<Text> create(const std::string& fontFile, float pixelHeight, const std::string& utf8);

    void setString(const std::string& utf8);
    const std::string& string() const { return string_; }
    const std::string& fontFile() const { return fontFile_; }
    float pixelHeight() const { return pixelHeight_; }
    void setPixelHeight(float pixelHeight);

    void setColor(Color color);
    Color color() const { return color_; }
    // 0: no wrapping.
    void setWrapWidth(float pixels);
    float wrapWidth() const { return wrapWidth_; }
    void setAlignment(TextAlign align);

    // The laid-out lines, after wrapping.
    const std::vector<std::string>& lines() const { return lines_; }
    // The rasterised text: white-on-transparent coverage tinted with the colour; made on demand.
    const std::shared_ptr<Texture>& texture();

    void draw(Renderer& renderer, const AffineTransform& toWindow) override;
    bool isKind(KindId kind) const override { return kind == kindOf<Text>() || Node::isKind(kind); }

private:
    void layout();

    std::string fontFile_;
    float pixelHeight_ = 0;
    std::string string_;
    Color color_;
    float wrapWidth_ = 0;
    TextAlign align_ = TextAlign::Left;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    std::shared_ptr<const Font> font_;
    std::shared_ptr<Texture> texture_; // null until drawn or asked for after a change
    bool tooLargeSaid_ = false;
};

} // namespace engine
