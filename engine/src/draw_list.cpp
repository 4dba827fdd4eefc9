/*
 * Records quads in drawing order and compares two such recordings, so that a caller can skip a
 * frame or redraw part of it. drawTexture fills three vectors in step: an index means the same
 * quad in each. Both comparisons start at the last quad known to fill the window, since nothing
 * before it shows. The earlier list is read through its serials, transforms, opacities and bounds,
 * not through its texture pointers, whose textures may be gone by then.
 */
#include "draw_list.h"

#include <cmath>

namespace engine {

void DrawList::drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) {
    if (opacity <= 0) return; // nothing to see, and no renderer draws it
    const Rect bounds =
        toWindow.applyToRect({{0, 0}, {static_cast<float>(texture.width), static_cast<float>(texture.height)}});
    // Wholly outside the window it covers no pixel (a title still sliding in, say).
    if (bounds.maxX() <= 0 || bounds.maxY() <= 0 || bounds.minX() >= window_.width || bounds.minY() >= window_.height)
        return;
    commands_.push_back({&texture, toWindow, opacity});
    serials_.push_back(texture.serial);
    bounds_.push_back(bounds);
}

bool coversWindow(const DrawCommand& command, Size window) {
    const Texture& t = *command.texture;
    const AffineTransform& m = command.toWindow;
    if (!t.opaque || command.opacity < 255 || m.b != 0 || m.c != 0) return false;
    // With b and c zero, two opposite corners give the whole rectangle. Either may be the lower
    // one, since a negative a or d mirrors the picture.
    const Vec2 a = m.apply({0, 0});
    const Vec2 b = m.apply({static_cast<float>(t.width), static_cast<float>(t.height)});
    return std::fmin(a.x, b.x) <= 0 && std::fmin(a.y, b.y) <= 0 && std::fmax(a.x, b.x) >= window.width &&
           std::fmax(a.y, b.y) >= window.height;
}

std::size_t DrawList::firstVisible() const {
    if (firstVisible_ != kUnknown) return firstVisible_;
    // Stored before the scan, so that finding nothing is remembered too. Quads added later do not
    // reset it: ask once the list is complete.
    firstVisible_ = 0;
    for (std::size_t i = commands_.size(); i-- > 0;) {
        if (coversWindow(commands_[i], window_)) {
            firstVisible_ = i;
            break;
        }
    }
    return firstVisible_;
}

bool DrawList::sameQuad(std::size_t i, const DrawList& other, std::size_t j) const {
    const AffineTransform& m = commands_[i].toWindow;
    const AffineTransform& n = other.commands_[j].toWindow;
    return serials_[i] == other.serials_[j] && commands_[i].opacity == other.commands_[j].opacity && m.a == n.a &&
           m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

bool DrawList::looksLike(const DrawList& other) const {
    // What is hidden under a full-window picture may change as it likes.
    const std::size_t from = firstVisible();
    // Working it out here would follow the old texture pointers, so an unknown answer counts as 0
    // and the old quads are compared from the first on.
    const std::size_t otherFrom = other.firstVisible_ == kUnknown ? 0 : other.firstVisible_;
    if (window_ != other.window_ || commands_.size() - from != other.commands_.size() - otherFrom) return false;
    for (std::size_t k = 0; k < commands_.size() - from; ++k)
        if (!sameQuad(from + k, other, otherFrom + k)) return false;
    return true;
}

std::optional<Rect> DrawList::changedSince(const DrawList& other) const {
    if (window_ != other.window_) return std::nullopt;
    const std::size_t a0 = firstVisible();
    const std::size_t b0 = other.firstVisible_ == kUnknown ? 0 : other.firstVisible_;
    std::size_t a1 = commands_.size(), b1 = other.commands_.size();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](const Rect& r) {
        if (!any) {
            x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
            any = true;
            return;
        }
        x0 = std::fmin(x0, r.minX()), y0 = std::fmin(y0, r.minY());
        x1 = std::fmax(x1, r.maxX()), y1 = std::fmax(y1, r.maxY());
    };
    if (a1 - a0 == b1 - b0) {
        // Quad by quad: a pair that differs spoils both places.
        for (std::size_t k = 0; a0 + k < a1; ++k) {
            if (sameQuad(a0 + k, other, b0 + k)) continue;
            add(bounds_[a0 + k]);
            add(other.bounds_[b0 + k]);
        }
    } else {
        // Quads came or went: what lies between the common start and the common end.
        std::size_t a = a0, b = b0;
        while (a < a1 && b < b1 && sameQuad(a, other, b))
            ++a, ++b;
        // Old A B C against new A C: A matches from the start, C from the end, and only old B adds
        // its bounds. Stopping at a and b keeps a quad from being matched from both ends.
        while (a1 > a && b1 > b && sameQuad(a1 - 1, other, b1 - 1))
            --a1, --b1;
        for (std::size_t i = a; i < a1; ++i)
            add(bounds_[i]);
        for (std::size_t j = b; j < b1; ++j)
            add(other.bounds_[j]);
    }
    // No visible quad differs: a default rectangle, unlike nullopt, which gives no area to go by.
    if (!any) return Rect{};
    return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}
} // namespace engine
