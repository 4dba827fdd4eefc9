// What a close-up shows at the window's edge: every part it draws is either wholly inside the
// window or wholly out of it, never cut in two by the edge.
#pragma once

#include "closeup/ring_alert.h"

#include <engine/geometry.h>
#include <engine/node.h>

#include <string>
#include <vector>

namespace closeuptest {

// Whether `box` lies wholly inside `window`, wholly outside it, or across its edge; half a point
// of rounding either way is allowed.
enum class InWindow { Whole, Gone, Cut };
inline InWindow Where(const engine::Rect& box, engine::Size window) {
    constexpr float kSlack = 0.5f;
    if (box.minX() >= -kSlack && box.minY() >= -kSlack && box.maxX() <= window.width + kSlack &&
        box.maxY() <= window.height + kSlack)
        return InWindow::Whole;
    if (box.maxX() <= kSlack || box.maxY() <= kSlack || box.minX() >= window.width - kSlack ||
        box.minY() >= window.height - kSlack)
        return InWindow::Gone;
    return InWindow::Cut;
}

inline bool Shows(const engine::Node& node) {
    return node.isVisible() && node.opacity() > 0 && node.scaleX() != 0 && node.scaleY() != 0;
}

// The pictures of the parts of the close-up that the window's edge cuts, leaving out the backdrop
// and what fills in behind it (drawn to run past the window's edges), the bar's strip and pull tab (which run past the
// bottom edge by design) and nodes at `skipZ` (the finale's falling pieces, which enter from above).
inline std::vector<std::string> CutByTheEdge(const game::RingAlert& a, int skipZ) {
    std::vector<std::string> cut;
    // The window in the close-up's own space, which a close-up laid out again is moved in.
    const engine::Rect area = a.ShownArea();
    auto check = [&](const engine::Node& node, const std::string& name) {
        engine::Rect box = node.boundingBox();
        box.origin = box.origin - area.origin;
        if (Shows(node) && Where(box, area.size) == InWindow::Cut) cut.push_back(name);
    };
    for (const auto& child : a.children()) {
        if (child == a.barPullTab || child == a.barBackground || child->zOrder() == skipZ || child->zOrder() < 0 ||
            !Shows(*child))
            continue;
        if (auto* sprite = engine::kindCast<const engine::Sprite>(child.get())) {
            if (a.backgroundSprite && sprite->pictureFile() == a.backgroundSprite->pictureFile()) continue;
            check(*sprite, sprite->pictureFile());
        } else
            for (const auto& part : child->children())
                check(*part, "a button");
    }
    return cut;
}

} // namespace closeuptest
