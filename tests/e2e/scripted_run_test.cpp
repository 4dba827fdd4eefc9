// The quorvane executable driven by scripts, as tools and people drive it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class ScriptedRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("quorvane-e2e-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    RunResult run(const std::string& script, const std::string& extra = "") {
        std::ofstream(dir / "script.txt") << script;
        std::string cmd = std::string("'") + QUORVANE_EXE + "' --headless --assets '" + QUORVANE_ASSET_DIR +
                          "' --data '" + (dir / "data").string() + "' " + extra + " --script '" +
                          (dir / "script.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        RunResult r;
        FILE* p = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
            r.out.append(buf.data(), n);
        int raw = ::pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream e(dir / "err.txt");
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        return r;
    }
};

TEST_F(ScriptedRunTest, WaitTapPlayAndReportStateAndEvents) {
    RunResult r = run("# the menu, then the left room\n"
                      "wait 2.5\n"
                      "events\n"
                      "tap 500 150   # play\n"
                      "state\n"
                      "events\n"
                      "quit\n"
                      "state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string menuEvents, state, roomEvents, extra;
    std::getline(lines, menuEvents);
    std::getline(lines, state);
    std::getline(lines, roomEvents);
    EXPECT_FALSE(std::getline(lines, extra)) << "nothing runs after quit";
    EXPECT_EQ(
        menuEvents,
        "{\"events\":[{\"call\":\"music.play\",\"file\":\"Thornvale BK Music.mp3\",\"loop\":true},"
        "{\"call\":\"music.volume\",\"value\":0.7},{\"call\":\"effects.volume\",\"value\":0.8},"
        "{\"call\":\"bridge\",\"method\":\"BannerHide\"},{\"call\":\"bridge\",\"method\":\"BannerShow_Footer\"}]}");
    EXPECT_EQ(
        state.rfind("{\"time\":2.533333,\"scene\":\"LeftRoom\",\"closeup\":null,\"globals\":{\"AlertIndex\":0,", 0), 0u)
        << state;
    EXPECT_NE(state.find("\"Index_YellowBall\":0"), std::string::npos);
    EXPECT_NE(state.find("\"store\":{\"IsFirstAttttttt\":1,\"SoundOn\":true,\"Tag1\":0"), std::string::npos) << state;
    EXPECT_EQ(roomEvents.rfind("{\"events\":[{\"call\":\"bridge\",\"method\":\"BannerHide\"},"
                               "{\"call\":\"effect\",\"file\":\"BtnSound.mp3\",\"loop\":false},"
                               "{\"call\":\"bridge\",\"method\":\"BannerHide\"",
                               0),
              0u)
        << roomEvents;
}

TEST_F(ScriptedRunTest, BadLinesStopTheRunWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump 3 4\nstate\n", "script:2: unknown command \"jump\""},
        {"\n# comment\ntap 10\n", "script:3: tap takes a window point: X Y"},
        {"wait soon\n", "script:1: wait takes one number of seconds, from 0 to 3600"},
        {"wait -1\n", "script:1: wait takes one number of seconds, from 0 to 3600"},
        {"wait 71582788.3\n", "script:1: wait takes one number of seconds, from 0 to 3600"},
        {"wait 1e300\n", "script:1: wait takes one number of seconds, from 0 to 3600"},
        {"tap 1e300 5\n", "script:1: tap takes a window point: X Y"},
        {"state now\n", "script:1: state takes no arguments"},
        {"tap 1 2 3\n", "script:1: tap takes a window point: X Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult r = run(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("\"time\""), std::string::npos) << "nothing after the bad line runs";
    }
}

TEST_F(ScriptedRunTest, ScreenshotWithoutARendererFailsClearly) {
    RunResult r = run("screenshot shot.png\nstate\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script:1: screenshot: the headless backend draws nothing"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"MainMenu\""), std::string::npos);
}

TEST_F(ScriptedRunTest, NodesListTheMenuInDrawingOrder) {
    RunResult r = run("nodes\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto background = r.out.find("\"file\":\"BG_Splash_1_1-ipad.jpg\"");
    auto title = r.out.find("\"file\":\"Tittle_1_1-ipad.png\",\"x\":690,\"y\":1200");
    auto play = r.out.find("\"kind\":\"button\",\"file\":\"BT_Play_1_1-ipad.png\",\"x\":500,\"y\":150");
    ASSERT_NE(background, std::string::npos) << r.out;
    ASSERT_NE(title, std::string::npos) << r.out;
    ASSERT_NE(play, std::string::npos) << r.out;
    EXPECT_LT(background, title);
    EXPECT_LT(title, play);
}

TEST(CommandLine, HelpAndBadOptions) {
    struct Case {
        const char* args;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {"--help", 0, "usage: quorvane"},
        {"--frobnicate", 2, "unknown option \"--frobnicate\""},
        {"--window 1024by768 --headless --script -", 2, "--window takes WIDTHxHEIGHT"},
        {"--headless", 2, "--headless needs --script"},
        {"--headless --monkey 9223372036854775808", 2, "--monkey takes a whole number from 1 to 1000000000"},
        {"--headless --monkey 0", 2, "--monkey takes a whole number from 1 to 1000000000"},
        {"--headless --monkey 10 --warmup 14001264336916199714", 2, "--warmup takes a whole number from 0 to 1000"},
        {"--headless --monkey 18446744073709551615 --script x", 2, "--monkey takes a whole number"},
        {"--headless --script /nonexistent/script", 2, "cannot open script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string cmd = std::string("'") + QUORVANE_EXE + "' " + c.args + " </dev/null 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        int raw = ::pclose(p);
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        EXPECT_NE(out.find(c.text), std::string::npos) << out;
    }
}

} // namespace
