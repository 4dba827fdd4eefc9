// The window shapes every layout test runs at: the design's own 4:3, two wide phones, a tall
// tablet, and two squares, where the stretched and the uniform mappings differ the most.
#pragma once

#include <engine/geometry.h>

#include <array>
#include <string>

namespace gametest {

inline constexpr std::array<engine::Size, 6> kWindowShapes = {{
    {1024, 768},
    {1136, 640},
    {2436, 1125},
    {768, 1024},
    {1024, 1024},
    {768, 768},
}};

// "1136x640", for test names and messages.
inline std::string ShapeName(engine::Size window) {
    return std::to_string(static_cast<int>(window.width)) + "x" + std::to_string(static_cast<int>(window.height));
}

} // namespace gametest
