/*
 * Opens an SDL platform with settings fit for measuring, installs it, then launches the game on it
 * and hands the platform to the caller.
 */
#include "desktop_game.h"

#include "bench_screens.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

std::unique_ptr<engine::SdlPlatform> LaunchDesktopGame(const char* program, DesktopGame how) {
    engine::SdlOptions options;
    options.softwareRenderer = how.softwareRenderer;
    options.vsync = false;
    options.followWindowFocus = false;
    options.sound = how.sound;
    std::string error;
    auto platform = engine::SdlPlatform::create(options, error);
    // Failure ends the process here, so callers use the result without a null check.
    if (!platform) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        std::exit(1);
    }
    platform->install();
    LaunchGame(AssetDirectory());
    return platform;
}

} // namespace bench
