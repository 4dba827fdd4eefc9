#include "draw_list.h"

#include <cmath>

namespace engine {

void DrawList::drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) {
    if (opacity <= 0) return; // nothing to see, and no renderer draws it
    commands_.push_back({&texture, toWindow, opacity});
    serials_.push_back(texture.serial);
}

bool coversWindow(const DrawCommand& command, Size window) {
    const Texture& t = *command.texture;
    const AffineTransform& m = command.toWindow;
    if (!t.opaque || command.opacity < 255 || m.b != 0 || m.c != 0) return false;
    const Vec2 a = m.apply({0, 0});
    const Vec2 b = m.apply({static_cast<float>(t.width), static_cast<float>(t.height)});
    return std::fmin(a.x, b.x) <= 0 && std::fmin(a.y, b.y) <= 0 && std::fmax(a.x, b.x) >= window.width &&
           std::fmax(a.y, b.y) >= window.height;
}

std::size_t DrawList::firstVisible() const {
    if (firstVisible_ != kUnknown) return firstVisible_;
    firstVisible_ = 0;
    for (std::size_t i = commands_.size(); i-- > 0;) {
        if (coversWindow(commands_[i], window_)) {
            firstVisible_ = i;
            break;
        }
    }
    return firstVisible_;
}

bool DrawList::looksLike(const DrawList& other) const {
    // What is hidden under a full-window picture may change as it likes.
    const std::size_t from = firstVisible();
    const std::size_t otherFrom = other.firstVisible_ == kUnknown ? 0 : other.firstVisible_;
    if (window_ != other.window_ || commands_.size() - from != other.commands_.size() - otherFrom) return false;
    for (std::size_t k = 0; k < commands_.size() - from; ++k) {
        const std::size_t i = from + k, j = otherFrom + k;
        const DrawCommand& a = commands_[i];
        const DrawCommand& b = other.commands_[j];
        const AffineTransform& m = a.toWindow;
        const AffineTransform& n = b.toWindow;
        if (serials_[i] != other.serials_[j] || a.opacity != b.opacity || m.a != n.a || m.b != n.b || m.c != n.c ||
            m.d != n.d || m.tx != n.tx || m.ty != n.ty)
            return false;
    }
    return true;
}

} // namespace engine
