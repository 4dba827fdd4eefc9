/*
 * Fits words to a box by lowering their pixel height step by step, and raises a card's scale for
 * legibility as far as the window allows.
 */
#include "app/text_fit.h"

#include "app/layout.h"

#include <algorithm>

#include <cmath>

namespace game {

bool Fits(const engine::Text& text, TextBox box) {
    const engine::Size size = text.contentSize();
    // Half a pixel of slack: sizes are rounded up to whole pixels.
    return size.width * std::abs(text.scaleX()) <= box.width + 0.5f &&
           size.height * std::abs(text.scaleY()) <= box.height + 0.5f;
}

float LegibleScale(engine::Size window, engine::Size card, float smallestWords) {
    // A little of the window stays around the card.
    constexpr float kRoom = 0.96f;
    const float mapped = WindowMapping::For(window).scale;
    const float wanted = kLeastTextPoints / smallestWords;
    // Words 20 pixels high want 14 / 20 = 0.7: a card mapped at 0.5 gets that, or 0.6 if no more
    // fits.
    if (mapped >= wanted || card.width <= 0 || card.height <= 0) return mapped;
    const float fits = kRoom * std::min(window.width / card.width, window.height / card.height);
    return std::max(mapped, std::min(wanted, fits));
}

void FitText(engine::Text& text, const std::string& words, float pixelHeight, TextBox box, float least) {
    text.setString(words);
    text.setPixelHeight(pixelHeight);
    // With `least` at 14, a height of 19 stops at 14 rather than 13.3, and one of 10 stops at 7.
    const float smallest =
        pixelHeight >= least ? std::max(pixelHeight * kSmallestTextShare, least) : pixelHeight * kSmallestTextShare;
    for (float height = pixelHeight; !Fits(text, box) && height > smallest;) {
        // Landing exactly on the floor ends the loop, even if the words still do not fit.
        height = std::max(smallest, height * 0.95f);
        text.setPixelHeight(height);
    }
}

} // namespace game
