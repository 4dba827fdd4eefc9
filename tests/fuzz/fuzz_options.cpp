// Fuzzes the command line: the input, split on NUL bytes, is argv after the program name.
//
// A command line is either refused with a message, or accepted with options that hold what
// the usage promises (a window of 120 to 8192 points each way, neither side over 4 times the other, a random play of a
// positive number of events or none, no random play together with a script, no headless run without one of the two).
// Accepted options, written back as a command line, parse to the same options.
#include "fuzz_check.h"

#include "options.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzz::Check;
using quorvane::Options;

std::optional<Options> parse(const std::vector<std::string>& args, std::string& error) {
    std::vector<const char*> argv{"quorvane"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return quorvane::ParseOptions(static_cast<int>(argv.size() - 1), argv.data(), error);
}

// The command line that asks for `o`, every value spelled out.
std::vector<std::string> commandLine(const Options& o) {
    std::vector<std::string> args;
    if (o.headless) args.push_back("--headless");
    if (o.fullscreen) args.push_back("--fullscreen");
    if (o.debugLog) args.push_back("--debug-log");
    if (o.fresh) args.push_back("--fresh");
    if (o.help) args.push_back("--help");
    args.insert(args.end(), {"--window", std::to_string(static_cast<int>(o.window.width)) + "x" +
                                             std::to_string(static_cast<int>(o.window.height))});
    auto valueIfSet = [&](const char* name, const std::string& v) {
        if (!v.empty()) args.insert(args.end(), {name, v});
    };
    valueIfSet("--assets", o.assets);
    valueIfSet("--data", o.data);
    valueIfSet("--script", o.script);
    valueIfSet("--walkthrough", o.walkthrough);
    if (o.monkeyEvents != 0) args.insert(args.end(), {"--monkey", std::to_string(o.monkeyEvents)});
    args.insert(args.end(), {"--seed", std::to_string(o.seed)});
    args.insert(args.end(), {"--warmup", std::to_string(o.warmupVisits)});
    return args;
}

bool same(const Options& a, const Options& b) {
    return a.headless == b.headless && a.fullscreen == b.fullscreen && a.debugLog == b.debugLog && a.fresh == b.fresh &&
           a.help == b.help && a.window.width == b.window.width && a.window.height == b.window.height &&
           a.assets == b.assets && a.data == b.data && a.script == b.script && a.monkeyEvents == b.monkeyEvents &&
           a.seed == b.seed && a.walkthrough == b.walkthrough && a.warmupVisits == b.warmupVisits;
}

bool wholeNumberOfPoints(float v) {
    return v >= quorvane::kSmallestWindowSide && v <= quorvane::kLargestWindowSide &&
           v == static_cast<float>(static_cast<int>(v));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0;;) {
        std::size_t end = input.find('\0', start);
        args.push_back(input.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (size == 0) args.clear();

    std::string error;
    std::optional<Options> o = parse(args, error);
    if (!o) {
        Check(!error.empty(), "a refused command line has a message");
        return 0;
    }
    Check(error.empty(), "an accepted command line has no message");
    Check(wholeNumberOfPoints(o->window.width) && wholeNumberOfPoints(o->window.height),
          "the window is 120 to 8192 whole points each way");
    Check(std::max(o->window.width, o->window.height) <=
              quorvane::kMostWindowRatio * std::min(o->window.width, o->window.height),
          "the window's longer side is at most 4 times the shorter");
    if (o->monkeyEvents < 0) fuzz::Fail("--monkey gave a negative event count: " + std::to_string(o->monkeyEvents));
    if (o->warmupVisits < 0) fuzz::Fail("--warmup gave a negative visit count: " + std::to_string(o->warmupVisits));
    Check(o->monkeyEvents == 0 || o->script.empty(), "random play and a script were both accepted");
    Check(!o->headless || o->help || !o->script.empty() || o->monkeyEvents > 0,
          "a headless run with neither a script nor random play was accepted");

    std::string again;
    std::optional<Options> reparsed = parse(commandLine(*o), again);
    if (!reparsed) fuzz::Fail("the options written back as a command line are refused: " + again);
    Check(same(*o, *reparsed), "the options written back as a command line parse to other options");
    return 0;
}
