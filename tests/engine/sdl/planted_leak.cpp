// A leak planted in the game's own code, for the sanitizer run of scripts/test: the desktop
// platform is opened and shut as the game does it (so every system library of a window is
// loaded, and its own leaks suppressed), and one allocation of ours is dropped. LeakSanitizer
// must report it and fail the run; a run that passes means the suppressions hide the game's
// leaks too.
#include "sdl_platform.h"

#include <engine/engine.h>

#include <cstdio>
#include <string>

namespace {

// Reached from nowhere once the pointer is dropped.
void dropAnAllocation() {
    auto* lost = new std::string(100, 'x');
    std::printf("planted leak: %zu bytes at %p\n", lost->size(), static_cast<void*>(lost));
    lost = nullptr;
}

} // namespace

int main() {
    engine::SdlOptions options;
    options.window = {320, 240};
    std::string error;
    {
        auto platform = engine::SdlPlatform::create(options, error);
        if (!platform) std::printf("planted leak: no window (%s); the leak is planted all the same\n", error.c_str());
    }
    dropAnAllocation();
    return 0;
}
