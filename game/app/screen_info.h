// What is on screen, in the game's own words: the running screen's class name and the number of
// the close-up open over it (0 when none).
#pragma once

#include <string_view>

namespace game {

struct ScreenInfo {
    std::string_view screen; // empty before the first screen
    int closeup = 0;
};

ScreenInfo DescribeRunningScreen();

} // namespace game
