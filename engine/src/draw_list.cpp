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
    for (std::size_t i = commands_.size(); i-- > 0;)
        if (coversWindow(commands_[i], window_)) return i;
    return 0;
}

bool DrawList::looksLike(const DrawList& other) const {
    if (window_ != other.window_ || commands_.size() != other.commands_.size()) return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& a = commands_[i];
        const DrawCommand& b = other.commands_[i];
        const AffineTransform& m = a.toWindow;
        const AffineTransform& n = b.toWindow;
        if (serials_[i] != other.serials_[i] || a.opacity != b.opacity || m.a != n.a || m.b != n.b || m.c != n.c ||
            m.d != n.d || m.tx != n.tx || m.ty != n.ty)
            return false;
    }
    return true;
}

} // namespace engine
