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

// Devices players were seen on, in CSS pixels: an Android phone sideways (915 by 412 at DPR 2.6), a
// small phone sideways, an iPad both ways and in split view, a touch laptop's narrow window, and
// two desktop windows. Controls must stand whole inside each.
inline constexpr std::array<engine::Size, 8> kDeviceShapes = {{
    {915, 412},
    {667, 375},
    {1180, 820},
    {820, 1180},
    {590, 820},
    {560, 900},
    {1920, 1080},
    {700, 900},
}};

// "1136x640", for test names and messages.
inline std::string ShapeName(engine::Size window) {
    return std::to_string(static_cast<int>(window.width)) + "x" + std::to_string(static_cast<int>(window.height));
}

} // namespace gametest
