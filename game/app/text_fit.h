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
// The least height of the words on a card over the screen (the hint card, the options, the
// credits), in window points: on a web page a point is a CSS pixel, so that a phone 390 points
// tall still shows them at 14 pixels or more.
inline constexpr float kLeastTextPoints = 14;

struct TextBox {
    float width = 0, height = 0; // window pixels
};

// Whether the text, as drawn (its size times its scale), fits `box`.
bool Fits(const engine::Text& text, TextBox box);

// The scale of a card `card` pixels large, whose smallest words are `smallestWords` pixels high in
// its design, shown in the middle of `window`: the window mapping's, or larger where its words
// would come out below kLeastTextPoints, as far as the whole card still fits in the window.
float LegibleScale(engine::Size window, engine::Size card, float smallestWords);

// Sets `words` at `pixelHeight`, or smaller down to kSmallestTextShare of it until they fit `box`,
// but not below `least` points where `pixelHeight` is above it (the words on a picture, whose room
// is the picture's, pass 0). A wrapped text keeps its wrap width.
void FitText(engine::Text& text, const std::string& words, float pixelHeight, TextBox box,
             float least = kLeastTextPoints);

} // namespace game
