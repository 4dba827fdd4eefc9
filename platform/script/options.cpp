/*
 * Turns the command line into an Options value or a message saying why not, and supplies the help
 * text and the location of the picture pack. ParseOptions judges each argument by itself as it
 * goes and leaves combinations of options to the checks after its loop. ParseWindowSize serves the
 * script's window command as well. Nothing is printed here: messages go back to the caller, and
 * the user's own text passes through EchoText before it enters one.
 */
#include "options.h"

#include "echo.h"

#include "app/build_info.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace quorvane {

// Returns an empty string on success and writes `out` only then. Both numbers must fill their side
// of the x: "1024x768" passes, while "1024x", "x768" and "1024x768px" do not.
std::string ParseWindowSize(std::string_view text, engine::Size& out) {
    const std::string quoted = "\"" + EchoText(text) + "\"";
    auto x = text.find('x');
    int w = 0, h = 0;
    if (x != std::string_view::npos) {
        auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
        auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
        // A bad number, or one too large for an int, is treated like a missing x so that both get
        // the same message.
        if (e1 != std::errc() || e2 != std::errc() || p1 != text.data() + x || p2 != text.data() + text.size())
            x = std::string_view::npos;
    }
    // The messages of this function must begin with "--window", because the script's window
    // command cuts off the first two characters.
    if (x == std::string_view::npos) return "--window takes WIDTHxHEIGHT, such as 1024x768, not " + quoted;
    const int shorter = std::min(w, h), longer = std::max(w, h);
    // from_chars accepts a minus sign, so the check on the shorter side is also what refuses
    // negative sizes and zero. For the ratio, 480x120 is exactly 4 to 1 and passes; 484x120 is
    // refused.
    if (shorter < kSmallestWindowSide || longer > kLargestWindowSide ||
        static_cast<long long>(longer) > static_cast<long long>(kMostWindowRatio) * shorter)
        return "--window takes a size the game can be played in: each side from " +
               std::to_string(kSmallestWindowSide) + " to " + std::to_string(kLargestWindowSide) +
               " points, the longer at most " + std::to_string(kMostWindowRatio) + " times the shorter; not " + quoted;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return {};
}

std::string VersionLine() { return "quorvane " + std::string(game::GameVersion()) + "\n"; }

// The limits and defaults are written out as digits in this text, so a change to the constants or
// to Options in options.h has to be repeated here.
std::string Usage() {
    return VersionLine() +
           "A touch-driven room-escape puzzle game: walk between three rooms of a house, tap objects to\n"
           "open close-ups, collect items and use them to solve a chain of puzzles until the last key\n"
           "opens the exit door.\n"
           "\n"
           "usage: quorvane [--headless] [--window WxH] [--fullscreen] [--assets DIR] [--data DIR] [--fresh]\n"
           "                [--script FILE|-] [--monkey EVENTS [--seed N] [--walkthrough FILE [--warmup N]]\n"
           "                [--finish-by-hints]]\n"
           "                [--debug-log] [--help] [--version]\n"
           "\n"
           "  --headless      run without a window or sound (needs --script or --monkey)\n"
           "  --window WxH    window size in points (default 1024x768; each side 120 to 8192, the\n"
           "                  longer at most 4 times the shorter)\n"
           "  --fullscreen    fill the screen\n"
           "  --assets DIR    the picture and sound pack (default: beside the game, else the installed one)\n"
           "  --data DIR      where settings and the saved game are kept (default: $XDG_DATA_HOME/quorvane)\n"
           "  --fresh         start a new game: ignore the saved game, and do not save this one\n"
           "  --script FILE   run the commands in FILE, or from standard input with -\n"
           "  --debug-log     write the game's debug lines to standard error\n"
           "  --monkey EVENTS random play for this many events, checking invariants (with --headless)\n"
           "  --seed N        the seed of the random play (default 1)\n"
           "  --walkthrough FILE  after random play, finish the game with this walkthrough (the check\n"
           "                  that random play cannot get the game stuck); alone, with --headless,\n"
           "                  finish the game from where it starts (a saved game, say)\n"
           "  --warmup N      play the walkthrough's first N visits before the random events\n"
           "  --finish-by-hints  after random play, finish the game by following the hint card alone\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n";
}

// The first bad argument ends the parse. An option given twice keeps its later value, and --help
// or --version does not stop the loop, so a bad argument after them is still an error.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument as the value and moves i past it, whatever it looks like:
        // "--data --fresh" names a folder called --fresh and does not set `fresh`.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--debug-log") {
            o.debugLog = true;
        } else if (arg == "--finish-by-hints") {
            o.finishByHints = true;
        } else if (arg == "--fresh") {
            o.fresh = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--window") {
            const char* v = value("--window");
            if (!v) return std::nullopt;
            if (std::string why = ParseWindowSize(v, o.window); !why.empty()) {
                error = why;
                return std::nullopt;
            }
        } else if (arg == "--monkey" || arg == "--seed" || arg == "--warmup") {
            // argv[i] is read before the call moves i, so the message names the option and not its
            // value.
            const char* v = value(argv[i]);
            if (!v) return std::nullopt;
            std::string_view text = v;
            std::uint64_t n = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // Counts are bounded so that they fit and a run ends; a seed may be any number.
            const std::uint64_t lowest = arg == "--monkey" ? 1 : 0;
            const std::uint64_t highest = arg == "--monkey"   ? kMostMonkeyEvents
                                          : arg == "--warmup" ? kMostWarmupVisits
                                                              : UINT64_MAX;
            // The whole text must be a number: "10k" leaves ptr at the k, and "-1" fails because
            // an unsigned from_chars takes no minus sign.
            if (ec != std::errc() || ptr != text.data() + text.size() || n < lowest || n > highest) {
                error = std::string(arg) + " takes a whole number" +
                        (arg == "--seed" ? std::string()
                                         : " from " + std::to_string(lowest) + " to " + std::to_string(highest)) +
                        ", not \"" + EchoText(v) + "\"";
                return std::nullopt;
            }
            // The largest event count, 1,000,000,000, fits a 32-bit long, so these casts lose
            // nothing.
            if (arg == "--monkey")
                o.monkeyEvents = static_cast<long>(n);
            else if (arg == "--warmup")
                o.warmupVisits = static_cast<long>(n);
            else
                o.seed = n;
        } else if (arg == "--assets" || arg == "--data" || arg == "--script" || arg == "--walkthrough") {
            const char* v = value(argv[i]);
            if (!v) return std::nullopt;
            // In Options an empty string means that the option was not given, so an empty value
            // would be silently ignored if it were let through.
            if (*v == '\0') {
                error = std::string(arg) + " takes a " + (arg == "--assets" || arg == "--data" ? "folder" : "file") +
                        ", not an empty string";
                return std::nullopt;
            }
            (arg == "--assets"   ? o.assets
             : arg == "--data"   ? o.data
             : arg == "--script" ? o.script
                                 : o.walkthrough) = v;
        } else {
            error = "unknown option \"" + EchoText(arg) + "\"";
            return std::nullopt;
        }
    }
    // --monkey 0 was refused above, so a count above 0 is the same as the option having been
    // given.
    if (o.monkeyEvents > 0 && !o.script.empty()) {
        error = "--monkey and --script do not go together";
        return std::nullopt;
    }
    if (!o.walkthrough.empty() && !o.script.empty()) {
        error = "--walkthrough and --script do not go together";
        return std::nullopt;
    }
    // --help and --version need no game to run, so they pass with --headless alone, as does a
    // walkthrough.
    if (o.headless && o.script.empty() && o.monkeyEvents == 0 && o.walkthrough.empty() && !o.help && !o.version) {
        error = "--headless needs --script FILE (or --script - for standard input) or --monkey EVENTS";
        return std::nullopt;
    }
    return o;
}

// One .png or .jpg directly in the folder is enough. Subfolders are not searched, and the
// extension is compared exactly, so ".PNG" does not count.
std::string DescribeMissingPack(const std::string& dir) {
    std::error_code ec;
    const std::string where = "the picture and sound pack \"" + EchoText(dir) + "\"";
    if (!std::filesystem::exists(dir, ec)) return where + " does not exist";
    if (!std::filesystem::is_directory(dir, ec)) return where + " is not a folder";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".png" || extension == ".jpg") return {};
    }
    // A folder that cannot be opened gives an iterator already at its end, so the loop body never
    // runs and `ec` is what tells an unreadable folder from one without pictures.
    return where + (ec ? " cannot be read (" + ec.message() + ")" : " holds no pictures");
}

// Where the install puts the pack, from the executable's folder (the build sets it from its
// install folders).
#ifndef QUORVANE_PACK_FROM_BINDIR
#define QUORVANE_PACK_FROM_BINDIR "../share/quorvane/assets"
#endif

// Works from the executable's real location, not the current folder. With the default setting, a
// program in /usr/bin tries /usr/bin/assets and then /usr/share/quorvane/assets.
std::string DefaultAssetDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc/self/exe the answer is relative, so it depends on the current
    // folder.
    if (ec) return "assets";
    std::filesystem::path dir = exe.parent_path();
    // Joining paths drops the left side when the right one is absolute, so an absolute setting for
    // the pack works too.
    for (const auto& candidate : {dir / "assets", (dir / QUORVANE_PACK_FROM_BINDIR).lexically_normal()})
        if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
    // Neither folder exists here; the path is returned all the same, so the caller has to check
    // it.
    return (dir / "assets").string();
}

} // namespace quorvane
