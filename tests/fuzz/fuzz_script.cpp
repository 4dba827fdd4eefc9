// Fuzzes the script reader: the input is a script, run line by line against the real game on the
// headless platform, with the generated pack.
//
// Every input starts from a fresh launch (progress cleared, an empty store in memory), so that a
// failure reproduces from its input alone. The pack's pictures are decoded once, at start, and held
// here: the game drops unused pictures at every change of screen, and decoding the menu again for
// every input would take most of the time. Each script is bounded: its first kMaxLines lines only, no
// single wait above kMaxWait seconds and kMaxTotalWait in all (longer scripts are skipped, not
// run), so that one input takes a few hundred frames at most.
//
// Besides not crashing, a run must keep the reader's promises: a line that stops the run either
// is `quit` or leaves status 2 and one "script:LINE: message" line for that line; only
// `screenshot` gives status 1; every line written to the output is one JSON value; and the game
// always has a running scene.
#include "fuzz_check.h"

#include "app/game_app.h"
#include "app/progress.h"
#include "headless_platform.h"
#include "script_runner.h"

#include <engine/engine.h>
#include <engine/log.h>
#include <engine/texture.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Check;
using fuzz::Printable;

constexpr std::size_t kMaxLines = 64;
constexpr double kMaxWait = 3;
constexpr double kMaxTotalWait = 8;

std::string assetDirectory;
std::vector<std::shared_ptr<engine::Texture>> heldPictures;

class FuzzHost : public quorvane::Host {
public:
    explicit FuzzHost(engine::HeadlessPlatform& platform) : platform_(platform) {}
    void stepFrame() override { platform_.stepFrames(1); }
    void inject(engine::TouchPhase phase, int id, engine::Vec2 p) override { platform_.window().inject(phase, id, p); }
    void pressKey(engine::Key key) override { platform_.window().pressKey(key); }
    bool screenshot(const std::string&, std::string& error) override {
        error = "the headless platform draws nothing";
        return false;
    }

private:
    engine::HeadlessPlatform& platform_;
};

// The words of a line as the reader splits them: up to '#', separated by white space.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The seconds a line would wait if the reader accepts it, or 0.
double waitSeconds(const std::string& line) {
    std::vector<std::string> w = words(line);
    if (w.size() != 2 || w[0] != "wait") return 0;
    double s = 0;
    auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), s);
    if (ec != std::errc() || ptr != w[1].data() + w[1].size() || !std::isfinite(s) || s < 0) return 0;
    return s;
}

// A JSON syntax check, enough to tell that a line is one well-formed value.
class JsonChecker {
public:
    explicit JsonChecker(const std::string& text) : s_(text) {}
    bool wholeValue() {
        if (!value(0)) return false;
        return i_ == s_.size();
    }

private:
    bool value(int depth) {
        if (depth > 64 || i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return string();
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        return literal("true") || literal("false") || literal("null");
    }
    bool object(int depth) {
        ++i_;
        if (peek('}')) return ++i_, true;
        for (;;) {
            if (!string() || !peek(':')) return false;
            ++i_;
            if (!value(depth + 1)) return false;
            if (peek('}')) return ++i_, true;
            if (!peek(',')) return false;
            ++i_;
        }
    }
    bool array(int depth) {
        ++i_;
        if (peek(']')) return ++i_, true;
        for (;;) {
            if (!value(depth + 1)) return false;
            if (peek(']')) return ++i_, true;
            if (!peek(',')) return false;
            ++i_;
        }
    }
    bool string() {
        if (!peek('"')) return false;
        for (++i_; i_ < s_.size(); ++i_) {
            auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') return ++i_, true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (++i_ >= s_.size()) return false;
            char e = s_[i_];
            if (e == 'u') {
                for (int k = 0; k < 4; ++k)
                    if (++i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_]))) return false;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool number() {
        std::size_t start = i_;
        if (peek('-')) ++i_;
        if (peek('0')) {
            ++i_;
        } else if (!digits()) {
            return false;
        }
        if (peek('.')) {
            ++i_;
            if (!digits()) return false;
        }
        if (peek('e') || peek('E')) {
            ++i_;
            if (peek('+') || peek('-')) ++i_;
            if (!digits()) return false;
        }
        return i_ > start;
    }
    bool digits() {
        std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
            ++i_;
        return i_ > start;
    }
    bool literal(std::string_view word) {
        if (s_.compare(i_, word.size(), word) != 0) return false;
        i_ += word.size();
        return true;
    }
    bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }

    const std::string& s_;
    std::size_t i_ = 0;
};

void checkOutput(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!JsonChecker(line).wholeValue()) fuzz::Fail("the reader wrote a line that is not JSON: " + Printable(line));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* fromEnvironment = std::getenv("QUORVANE_FUZZ_ASSETS");
    assetDirectory = fromEnvironment && *fromEnvironment ? fromEnvironment : QUORVANE_FUZZ_ASSET_DIR;
    std::error_code ec;
    if (!std::filesystem::is_directory(assetDirectory, ec)) {
        std::fprintf(stderr, "fuzz_script: no pack in %s (build quorvane_assets, or set QUORVANE_FUZZ_ASSETS)\n",
                     assetDirectory.c_str());
        std::exit(1);
    }
    // Warnings (a missing picture, say) would only bury libFuzzer's own lines.
    engine::setLogSink([](const std::string&) {});

    engine::Engine& e = engine::Engine::get();
    e.setAssetDirectory(assetDirectory);
    for (const auto& entry : std::filesystem::directory_iterator(assetDirectory, ec)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".png" || extension == ".jpg")
            heldPictures.push_back(e.textures().load(entry.path().filename().string()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        for (std::string line; lines.size() < kMaxLines && std::getline(in, line);)
            lines.push_back(line);
    }
    double totalWait = 0;
    for (const std::string& line : lines) {
        double s = waitSeconds(line);
        if (s > kMaxWait) return -1;
        totalWait += s;
    }
    if (totalWait > kMaxTotalWait) return -1;

    engine::Engine& e = engine::Engine::get();
    game::GameApp app;
    game::ResetAllProgress();
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->install();
    e.setAssetDirectory(assetDirectory);
    e.launch(app);
    FuzzHost host(*platform);

    std::ostringstream out, err;
    quorvane::ScriptRunner runner(host, out, err);
    bool screenshotRan = false; // status 1 stays once a screenshot has failed
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string errBefore = err.str();
        const bool goOn = runner.runLine(lines[i], number);
        const std::string message = err.str().substr(errBefore.size());
        const std::vector<std::string> w = words(lines[i]);
        const bool isScreenshot = !w.empty() && w[0] == "screenshot";
        screenshotRan = screenshotRan || isScreenshot;
        if (goOn) {
            Check(runner.status() != quorvane::ScriptRunner::kBadScript,
                  "a line that lets the run go on left status 2");
            if (runner.status() == quorvane::ScriptRunner::kFailed && !screenshotRan)
                fuzz::Fail("status 1 after a line that is not a screenshot: " + Printable(lines[i]));
            Check(message.empty() || isScreenshot, "a line that lets the run go on wrote an error");
        } else if (runner.status() == quorvane::ScriptRunner::kBadScript) {
            const std::string prefix = "script:" + std::to_string(number) + ": ";
            if (message.rfind(prefix, 0) != 0 || message.back() != '\n' || message.find('\n') != message.size() - 1)
                fuzz::Fail("a bad line did not give one \"script:LINE: message\" line: " + Printable(message));
        } else {
            if (w.size() != 1 || w[0] != "quit") fuzz::Fail("the run stopped without an error: " + Printable(lines[i]));
        }
        Check(e.runningScene() != nullptr, "the game has no running scene");
        if (!goOn) break;
    }
    checkOutput(out.str());
    platform.reset(); // shuts the engine down before the application goes
    return 0;
}
