// The desktop game as the benchmarks start it: SDL's software renderer (the same pixels and costs
// on every machine) unless the machine's own choice is asked for, no vsync, the window's focus
// ignored, and no sound unless asked for (the mixer's thread works by the clock, and its work
// would blur what is measured). A program that cannot open it says why and exits.
#pragma once

#include "sdl_platform.h"

#include <memory>

namespace bench {

struct DesktopGame {
    bool softwareRenderer = true;
    bool sound = false;
};

// The platform, installed, with the game launched on it.
std::unique_ptr<engine::SdlPlatform> LaunchDesktopGame(const char* program, DesktopGame how = {});

} // namespace bench
