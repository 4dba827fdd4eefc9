#include "app/text_fit.h"

#include <cmath>

namespace game {

bool Fits(const engine::Text& text, TextBox box) {
    const engine::Size size = text.contentSize();
    // Half a pixel of slack: sizes are rounded up to whole pixels.
    return size.width * std::abs(text.scaleX()) <= box.width + 0.5f &&
           size.height * std::abs(text.scaleY()) <= box.height + 0.5f;
}

void FitText(engine::Text& text, const std::string& words, float pixelHeight, TextBox box) {
    text.setString(words);
    text.setPixelHeight(pixelHeight);
    const float smallest = pixelHeight * kSmallestTextShare;
    for (float height = pixelHeight; !Fits(text, box) && height > smallest;) {
        height = std::max(smallest, height * 0.95f);
        text.setPixelHeight(height);
    }
}

} // namespace game
