// Words in boxes. A text keeps its design size where its words fit the box it stands in, and
// shrinks, down to a floor, where a longer language's words would not. The sizes and boxes are
// the layers' own constants, so that the tests measure each text in the box it is given.
#pragma once

#include <engine/geometry.h>
#include <engine/text.h>

#include <string>

namespace game {

// How small a text may shrink, as a share of its design size.
inline constexpr float kSmallestTextShare = 0.7f;

struct TextBox {
    float width = 0, height = 0; // window pixels
};

// Whether the text, as drawn (its size times its scale), fits `box`.
bool Fits(const engine::Text& text, TextBox box);

// Sets `words` at `pixelHeight`, or smaller down to kSmallestTextShare of it until they fit `box`.
// A wrapped text keeps its wrap width.
void FitText(engine::Text& text, const std::string& words, float pixelHeight, TextBox box);

} // namespace game
