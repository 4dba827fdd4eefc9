// The command line of the quorvane executable.
#pragma once

#include <engine/geometry.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

inline constexpr std::uint64_t kMostMonkeyEvents = 1'000'000'000;
// The window shapes the whole game can be played in, by the walkthrough and by the hint card
// alone: below about 60 points a side, or past about 6 to 1, taps no longer reach what they aim
// at; past 8192 points a side the frame alone takes more than half a gigabyte.
inline constexpr int kSmallestWindowSide = 120;
inline constexpr int kLargestWindowSide = 8192;
inline constexpr int kMostWindowRatio = 4; // the longer side at most this many times the shorter
inline constexpr std::uint64_t kMostWarmupVisits = 1000;

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool debugLog = false;
    bool fresh = false; // neither restore nor write the saved game
    bool help = false;
    bool version = false;
    engine::Size window{1024, 768};
    std::string assets;    // empty: next to the executable
    std::string data;      // empty: the user's data directory
    std::string script;    // empty: no script; "-" reads standard input
    long monkeyEvents = 0; // random play: this many events (0: none)
    std::uint64_t seed = 1;
    std::string walkthrough;    // finish the game from where random play (or the start) left it
    long warmupVisits = 0;      // with --walkthrough: visits played before the random events
    bool finishByHints = false; // with --monkey: finish the game by following the hint card alone
};

// The window size of "WIDTHxHEIGHT" within the sizes the game is played in; else why not.
std::string ParseWindowSize(std::string_view text, engine::Size& out);
// Parses argv; on a bad command line returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
// The help text, which starts with the version line.
std::string Usage();
// "quorvane VERSION" and a line end.
std::string VersionLine();
// The asset directory next to the executable, or the installed one.
std::string DefaultAssetDirectory();
// Empty when `dir` is a folder holding pictures; otherwise what is wrong with it, for a message.
std::string DescribeMissingPack(const std::string& dir);

} // namespace quorvane
