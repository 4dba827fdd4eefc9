// What a player hears and what is sent to the host activity, reported by `events` with a window
// (SDL offscreen, dummy sound) exactly as by the headless run of the same script: the walkthrough,
// with an `events` line wherever it checks its progress.
#include "walkthrough.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class DesktopEventsTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("quorvane-events-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The `events` lines of one run; `mode` is "--headless" or empty for a window.
    std::vector<std::string> events(const std::string& script, const std::string& mode, const std::string& name) {
        std::ofstream(dir / "script.txt") << script;
        const std::filesystem::path data = dir / ("data-" + name);
        // In sanitizer builds the graphics drivers keep allocations of their own to the end.
        std::string cmd = "LSAN_OPTIONS=suppressions=" QUORVANE_LSAN_SUPPRESSIONS
                          ":print_suppressions=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                          "SDL_RENDER_DRIVER=software '" +
                          std::string(QUORVANE_EXE) + "' " + mode + " --assets '" + QUORVANE_ASSET_DIR + "' --data '" +
                          data.string() + "' --window 512x384 --script '" + (dir / "script.txt").string() + "' 2>'" +
                          (dir / ("err-" + name)).string() + "'";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        int raw = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name << " run failed";
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("{\"events\":", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(DesktopEventsTest, AWindowedRunReportsTheSameSoundsAndBridgeCallsAsAHeadlessOne) {
    // The walkthrough's first two rooms: the menu's music, clicks, pick-ups, the moon board, the
    // screwdriver's panel and their praise, and the bridge's banner calls. (The whole game with a
    // window draws tens of thousands of frames; this part shows every kind of call.)
    std::ifstream file(QUORVANE_WHOLE_GAME_SCRIPT);
    std::string part;
    for (std::string line; std::getline(file, line) && line.rfind("# Right room", 0) != 0;)
        part += line + "\n";
    std::istringstream source(part);
    std::istringstream script(quorvane::WalkthroughAsScript(source));
    // At half the design size (still 4:3) every mapping halves a design point, and there are a
    // quarter of the pixels to draw.
    std::string withEvents;
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string command;
        float x = 0, y = 0;
        words >> command;
        if (command == "state")
            withEvents += "events\n";
        else if ((command == "tap" || command == "down" || command == "move" || command == "up") && (words >> x >> y))
            withEvents += command + " " + std::to_string(x / 2) + " " + std::to_string(y / 2) + "\n";
        else
            withEvents += line + "\n";
    }

    const std::vector<std::string> headless = events(withEvents, "--headless", "headless");
    const std::vector<std::string> windowed = events(withEvents, "", "window");
    ASSERT_GT(headless.size(), 10u);
    ASSERT_EQ(windowed.size(), headless.size());
    for (std::size_t i = 0; i < headless.size(); ++i)
        EXPECT_EQ(windowed[i], headless[i]) << "events line " << i + 1;

    std::string all;
    for (const std::string& line : windowed)
        all += line;
    for (const char* heard : {"\"music.play\"", "BtnSound.mp3", "Taskcompleted.mp3", "welldone1.mp3", "fantastic1.mp3",
                              "Drop.mp3", "BannerHide"})
        EXPECT_NE(all.find(heard), std::string::npos) << heard;
}

} // namespace
