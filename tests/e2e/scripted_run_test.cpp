// The quorvane executable driven by scripts, as tools and people drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the built quorvane executable as a separate process and judges it from outside: by its
// exit status, its two output streams and the files it leaves behind. In the fixture, run() writes
// a script file and hands over to runWith(), which builds a shell line with the folders and
// redirections; runCommand() executes it and returns a RunResult. The stop-signal test forks the
// program itself, because it needs the process id and an input pipe that stays open. The tests
// outside the fixture build their own command lines and merge standard error into standard output.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command; its standard output and exit status.
RunResult runCommand(const std::string& cmd) {
    // The status starts at -1 and stays there when a signal ended the shell, so no expected exit
    // status can match it by accident. Standard error is not captured here: the command has to
    // redirect it.
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    std::size_t n;
    // Reads to the end of the output before pclose, since a program that filled the pipe with
    // nobody reading would block and never end. Appending by count keeps zero bytes too.
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Gives each test a folder of its own, named after the process and the test, so tests running side
// by side do not meet in one data folder. Runs within one test share that folder, so what an
// earlier run saved is there for the next one unless the test removes it.
class ScriptedRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("quorvane-e2e-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same number would otherwise bring its
        // settings and save into this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The executable with `args` (and the test's pack and data folder unless given), `input` on its
    // standard input, in the folder `cwd` (the test's own when empty).
    RunResult runWith(const std::string& args, const std::string& input = "", const std::filesystem::path& cwd = {},
                      const std::string& pack = QUORVANE_ASSET_DIR) {
        // The stream is a temporary, closed at the end of the statement, so the whole input is on
        // disk before the command starts. run() relies on the same for its script.
        std::ofstream(dir / "input.txt") << input;
        // With no extra arguments the line reads: cd 'dir' && 'exe' --headless --assets 'pack'
        // --data 'dir/data' <'dir/input.txt' 2>'dir/err.txt'. The paths are quoted against spaces,
        // but `args` goes in as it is, so a caller quotes its own paths. The text "--data"
        // anywhere in `args` keeps the default folder out.
        RunResult r = runCommand(
            "cd '" + (cwd.empty() ? dir : cwd).string() + "' && '" + QUORVANE_EXE + "' --headless --assets '" + pack +
            "'" + (args.find("--data") == std::string::npos ? " --data '" + (dir / "data").string() + "'" : "") + " " +
            args + " <'" + (dir / "input.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'");
        // Read only after runCommand has returned, when the program has ended and its error file
        // is complete.
        std::ifstream e(dir / "err.txt");
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        return r;
    }

    // The script goes in as a file rather than through standard input, which is left empty.
    // `extra` takes further options and comes before --script on the command line.
    RunResult run(const std::string& script, const std::string& extra = "") {
        std::ofstream(dir / "script.txt") << script;
        return runWith(extra + " --script '" + (dir / "script.txt").string() + "'");
    }
};

TEST_F(ScriptedRunTest, WaitTapPlayAndReportStateAndEvents) {
    // Three lines of output are expected: events, state, events. The second `events` begins with
    // the calls made on leaving the menu, not with the music again, so each such line reports what
    // came since the one before. The `state` after `quit` must print nothing, which is why a
    // fourth getline has to fail.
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
    // rfind with position 0 can only match at the very start, so this compares a prefix and leaves
    // the rest of the long line free. The time is the 2.5 seconds waited plus 0.033333, two
    // sixtieths of a second, for the tap.
    EXPECT_EQ(
        state.rfind("{\"time\":2.533333,\"scene\":\"LeftRoom\",\"closeup\":null,\"globals\":{\"AlertIndex\":0,", 0), 0u)
        << state;
    EXPECT_NE(state.find("\"Index_YellowBall\":0"), std::string::npos);
    EXPECT_NE(state.find("\"store\":{\"IsFirstAttttttt\":1,\"SoundOn\":true,\"Tag1\":0"), std::string::npos) << state;
    // The options' keys are not written until the player changes them: absent, they show as null.
    EXPECT_NE(state.find("\"Tag11\":0,\"MusicVolume\":null,\"EffectsVolume\":null,\"ReduceMotion\":null,"
                         "\"Language\":null}}"),
              std::string::npos)
        << state;
    EXPECT_EQ(roomEvents.rfind("{\"events\":[{\"call\":\"bridge\",\"method\":\"BannerHide\"},"
                               "{\"call\":\"effect\",\"file\":\"BtnSound.mp3\",\"loop\":false},"
                               "{\"call\":\"bridge\",\"method\":\"BannerHide\"",
                               0),
              0u)
        << roomEvents;
}

// Key lines play without a pointer: the focus shows in `state` once a key has moved it, and
// Enter (or Space) presses what it stands on.
TEST_F(ScriptedRunTest, KeyLinesMoveTheFocusAndPressWhatItStandsOn) {
    // Four presses of Tab pass sound, credits and the gear and land on play. A control put before
    // play in the focus order would need one more Tab here, or Space would press the wrong thing.
    RunResult r = run("wait 2.5\n"
                      "state\n"
                      "key Tab    # the sound button\n"
                      "key Tab    # the credits button\n"
                      "key Tab    # the options' gear\n"
                      "key Tab    # play\n"
                      "state\n"
                      "key Space\n"
                      "wait 1\n"
                      "state\n",
                      "--fresh");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string before, onPlay, after;
    std::getline(lines, before);
    std::getline(lines, onPlay);
    std::getline(lines, after);
    // Taken before any key, so a run played by pointer alone reports no focus field at all.
    EXPECT_EQ(before.find("\"focus\""), std::string::npos) << before;
    EXPECT_NE(onPlay.find("\"scene\":\"MainMenu\""), std::string::npos) << onPlay;
    EXPECT_NE(onPlay.find("\"focus\":["), std::string::npos) << onPlay;
    EXPECT_NE(after.find("\"scene\":\"LeftRoom\""), std::string::npos) << after;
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
        {"open 99\n", "script:1: there is no close-up 99"},
        {"open 1.5\n", "script:1: open takes a close-up number"},
        {"open\n", "script:1: open takes a close-up number"},
        {"set Index_Ladder 1\n", "script:1: set takes a progress variable's name and a value"},
        {"set Index_Hammer\n", "script:1: set takes a progress variable's name and a value"},
        {"set Index_Hammer 3\n", "script:1: Index_Hammer takes a value from 0 to 2"},
        {"set AlertIndex 1000\n", "script:1: AlertIndex takes a value from 0 to"},
        {"set Index_SkyBall -1\n", "script:1: Index_SkyBall takes a value from 0 to 3"},
        {"window\n", "script:1: window takes one size: WIDTHxHEIGHT"},
        {"window 100x100\n", "script:1: window takes a size the game can be played in"},
        {"window 1024 768\n", "script:1: window takes one size: WIDTHxHEIGHT"},
        {"key Q\n", "script:1: key takes one of Escape, M, Tab, BackTab, Left, Right, Up, Down, Enter, Space"},
        {"key\n", "script:1: key takes one of"},
        {"key Tab Tab\n", "script:1: key takes one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult r = run(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A `state` line begins with "time", so finding none shows that a `state` placed after the
        // bad line was not reached.
        EXPECT_EQ(r.out.find("\"time\""), std::string::npos) << "nothing after the bad line runs";
    }
}

// `open` and `set` reach a state without playing to it: a close-up opened from its room (from the
// title screen too, and over another open close-up), progress set, and a save that is left alone.
TEST_F(ScriptedRunTest, OpenAndSetReachAnyStateWithoutTouchingTheSave) {
    // A save with values that can be recognised later: AlertIndex 10, which `open` has to replace,
    // and Index_SkyBall 1, which the script never sets.
    const std::string save = "# Quorvane saved game\n# save 3\nversion 1\nroom LeftRoom\n"
                             "int AlertIndex 10\nint IS_ALERTOPEN 0\nint Index_YellowBall 0\nint Index_GreenBall 0\n"
                             "int Index_BlueBall 0\nint Index_3shape 0\nint Index_whiteRedBall 0\n"
                             "int Index_ShatkonRedYellow 0\nint Index_3Color 0\nint Index_NavrangSqr 0\n"
                             "int Index_SkyBall 1\nint Index_Dismis 0\nint Index_6853 0\nint Index_NiloBall 0\n"
                             "int Index_Pattern 0\nint PetternShow 0\nint Index_RedBall 0\n"
                             "int Index_Drark_PinkBall 0\nint Index_PinkBall 0\nint ObjectMove 0\n"
                             "int Index_Hammer 0\nint Index_6874 0\nint Index_BlueKey 0\nint Index_65 0\n"
                             "int Index_YellowKey 0\nint Index_Replay 0\n";
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "progress.txt") << save;
    // The second `open` comes while close-up 15 is still up, and has to change the room as well.
    // The last `wait 1` lets the game run on for a second, so that a save wrongly started by these
    // changes has time to reach the disk before the comparison.
    RunResult r = run("set Index_Pattern 2\nset Index_Hammer 2\nopen 15\nstate\nopen 20\nstate\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("\"scene\":\"Right_Room\",\"closeup\":15,\"globals\":{\"AlertIndex\":15,\"IS_ALERTOPEN\":1,"),
              std::string::npos)
        << first;
    EXPECT_NE(second.find("\"scene\":\"Main_Room\",\"closeup\":20,\"globals\":{\"AlertIndex\":20,\"IS_ALERTOPEN\":1,"),
              std::string::npos)
        << second;
    EXPECT_NE(second.find("\"Index_Pattern\":2,\"Index_Hammer\":2,"), std::string::npos) << second;
    // The value 1 can only have come from the file, so `set` and `open` work on top of the resumed
    // game rather than on a new one.
    EXPECT_NE(second.find("\"Index_SkyBall\":1,"), std::string::npos) << "the save was resumed: " << second;
    std::ostringstream after;
    after << std::ifstream(dir / "data" / "progress.txt").rdbuf();
    // Compared byte for byte, so a rewrite with the same values but other header lines would be
    // caught too.
    EXPECT_EQ(after.str(), save) << "a game set by hand is never saved";
}

TEST_F(ScriptedRunTest, ScreenshotWithoutARendererFailsClearly) {
    RunResult r = run("screenshot shot.png\nstate\n");
    // A screenshot that fails is not treated like a bad line: the `state` after it still runs and
    // prints, and the run ends with 1 rather than 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script:1: screenshot: the headless backend draws nothing"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"MainMenu\""), std::string::npos);
}

TEST_F(ScriptedRunTest, NodesListTheMenuInDrawingOrder) {
    RunResult r = run("nodes\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto background = r.out.find("\"file\":\"BG_Splash_1_1-ipad.jpg\"");
    auto title = r.out.find("\"file\":\"Tittle_1_1-ipad.png\",\"x\":690,\"y\":853");
    auto play = r.out.find("\"kind\":\"button\",\"file\":\"BT_Play_1_1-ipad.png\",\"x\":500,\"y\":150");
    // These have to hold before the positions are compared: npos is the largest value, so a
    // missing play button would otherwise pass as coming last.
    ASSERT_NE(background, std::string::npos) << r.out;
    ASSERT_NE(title, std::string::npos) << r.out;
    ASSERT_NE(play, std::string::npos) << r.out;
    EXPECT_LT(background, title);
    EXPECT_LT(title, play);
}

// A script that cannot be read is an error, not an empty script: the run says so and fails.
// The window turned under the title: the menu is laid out again for it, its splash centred in the
// new window, and play, where the new window shows it, still enters the left room.
TEST_F(ScriptedRunTest, AWindowLineResizesTheWindowAndTheScreenIsLaidOutForIt) {
    // The tap is play's usual 500,150 carried into the turned window. A 1024x768 layout fitted to
    // a width of 768 is scaled by 0.75, which gives 375,112.5 and a height of 576. Centring leaves
    // (1024 - 576) / 2 = 224 below it, and 112.5 + 224 = 336.5.
    RunResult r = run("wait 3\nwindow 768x1024\nwait 0.5\nnodes\ntap 375 336.5\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The centre of a 768x1024 window is 384,512, half of each side.
    EXPECT_NE(r.out.find("\"file\":\"BG_Splash_1_1-ipad.jpg\",\"x\":384,\"y\":512"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"scene\":\"LeftRoom\""), std::string::npos) << r.out;
}

TEST_F(ScriptedRunTest, AScriptThatCannotBeReadEndsTheRunWithStatus2) {
    std::filesystem::create_directories(dir / "a folder");
    std::ofstream(dir / "long.txt") << "wait 1\n" << std::string(70'000, ' ') << "state\n";
    struct Case {
        std::string script;
        const char* message;
    };
    // /dev/zero never gives a line end or an end of file, so only the limit on a line's length can
    // end that run. The folder's name has a space in it, which is why the path is quoted below.
    const Case cases[] = {
        {.script = (dir / "a folder").string(), .message = "cannot open script"},
        {.script = "/dev/zero", .message = "script:1: the line is longer than 65536 bytes"},
        {.script = (dir / "long.txt").string(), .message = "script:2: the line is longer than 65536 bytes"},
        {.script = (dir / "missing.txt").string(), .message = "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult r = runWith("--script '" + c.script + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("\"time\""), std::string::npos);
    }
}

// Bytes of a bad line reach the terminal cut short and escaped: nothing can retitle or clear it.
TEST_F(ScriptedRunTest, AnEchoedBadLineIsCutShortWithItsControlBytesEscaped) {
    // The two control sequences take 10 and 4 bytes, and with the 50,000 letters that makes the
    // 50,014 bytes the message has to report.
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J" + std::string(50'000, 'x');
    RunResult r = run(hostile + "\nstate\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 400u) << r.err.size() << " bytes on standard error";
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.err.find('\x07'), std::string::npos);
    // The doubled backslashes stand for the visible text \x1b, four ordinary characters, where the
    // script held one escape byte.
    EXPECT_NE(r.err.find("script:1: unknown command \"\\x1b]0;owned\\x07\\x1b[2Jxxx"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(50014 bytes)"), std::string::npos) << r.err;
}

TEST_F(ScriptedRunTest, AnEmptyDataFolderIsRefusedAndARelativeOneIsPinnedAndSaid) {
    // Both runs name --data themselves, so runWith adds no folder of its own. The script comes
    // through standard input, as `--script -` asks.
    RunResult empty = runWith("--data '' --script -", "quit\n");
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("--data takes a folder, not an empty string"), std::string::npos) << empty.err;
    RunResult relative = runWith("--data relative/data --script -", "wait 0.1\nquit\n", dir);
    EXPECT_EQ(relative.status, 0) << relative.err;
    // The folder was given as a relative path but has to be reported in full, resolved against the
    // folder the program was started in.
    EXPECT_NE(relative.err.find("settings are kept in " + (dir / "relative/data").string()), std::string::npos)
        << relative.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "relative/data/settings.txt"));
}

// One clear message and a failure, not hundreds of warnings about pictures.
TEST_F(ScriptedRunTest, AMissingOrEmptyPackIsOneMessageAndAFailure) {
    std::filesystem::create_directories(dir / "empty pack");
    // One pack folder exists and holds nothing, the other does not exist; both have to end in the
    // same way.
    for (const std::string& pack : {(dir / "empty pack").string(), (dir / "no such pack").string()}) {
        SCOPED_TRACE(pack);
        RunResult r = runWith("--script -", "state\n", {}, pack);
        EXPECT_EQ(r.status, 1);
        // One line end means one line of message. Standard output has to stay empty as well, so
        // the run stops before the script's `state`.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("the picture and sound pack"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// The run ends at once on SIGTERM or SIGINT, during a long wait or while it waits for input, with
// the settings written and the status a shell expects of a stopped program.
TEST_F(ScriptedRunTest, AStopSignalEndsTheRunCleanlyWithTheSettingsWritten) {
    // The two cases catch the program in different places: SIGTERM during an hour's wait, SIGINT
    // while it is blocked reading a line that has not come.
    struct Case {
        int signal;
        const char* last; // what the run does when the signal comes
    };
    const Case cases[] = {
        {.signal = SIGTERM, .last = "wait 3600\n"}, {.signal = SIGINT, .last = ""}, // waiting for the next line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        // Settings left by the case before would already say that sound is off, and the check at
        // the end would then prove nothing.
        std::filesystem::remove_all(dir / "data");
        std::filesystem::remove(dir / "out.txt"); // not the output of the case before
        // The test keeps the writing end open until the program has ended. Closing it sooner would
        // give the script an end of input, and the run could finish by itself without the signal.
        int input[2];
        ASSERT_EQ(::pipe(input), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child closes its copy of the writing end, so that the test holds the only one. If
        // exec fails it leaves through _exit, which skips the test program's own exit handlers and
        // buffered output in the forked copy.
        if (child == 0) {
            ::dup2(input[0], 0);
            ::close(input[1]);
            // Output goes to a file rather than a pipe, so the test can read it again and again
            // while the program is still running.
            std::freopen((dir / "out.txt").c_str(), "w", stdout);
            std::freopen((dir / "err.txt").c_str(), "w", stderr);
            ::execl(QUORVANE_EXE, QUORVANE_EXE, "--headless", "--assets", QUORVANE_ASSET_DIR, "--data",
                    (dir / "data").c_str(), "--script", "-", nullptr);
            ::_exit(127);
        }
        ::close(input[0]);
        // Sound off: a change that must be on disk when the run ends.
        const std::string script = std::string("wait 2.5\ntap 70 705\nstate\n") + c.last;
        ASSERT_EQ(::write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
        auto output = [&] {
            std::ifstream in(dir / "out.txt");
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        // Looks every 50 ms, 600 times at most, which is about 30 seconds. Waiting for the
        // reported change, and not for a fixed time, ensures that the signal comes after the tap
        // has taken effect.
        for (int i = 0; i < 600 && output().find("\"SoundOn\":false") == std::string::npos; ++i)
            ::usleep(50'000);
        ASSERT_NE(output().find("\"SoundOn\":false"), std::string::npos) << "the script did not run";
        ::usleep(200'000); // into the wait, or the read of the next line
        ::kill(child, c.signal);
        int status = 0;
        pid_t done = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, so a program that ignores the
        // signal costs 200 tries of 50 ms, ten seconds, and does not hang the tests.
        for (int i = 0; i < 200 && (done = ::waitpid(child, &status, WNOHANG)) == 0; ++i)
            ::usleep(50'000);
        // ADD_FAILURE records the failure and goes on, so the pipe is still closed after the child
        // has been killed and collected.
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the run went on for ten seconds after the signal";
        }
        ::close(input[1]);
        ASSERT_TRUE(WIFEXITED(status)) << "the run died of the signal instead of ending";
        // The program itself has to exit with this number, 143 for SIGTERM (15) and 130 for SIGINT
        // (2). A process killed by the signal would have failed the check before.
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        std::ifstream settings(dir / "data" / "settings.txt");
        // The `state` line showed the change in the running game; this shows that it also reached
        // the disk.
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(settings), {}).find("bool SoundOn false"),
                  std::string::npos);
    }
}

// Random play that starts after a finished game (on the menu, its replay pending) finishes from
// there without throwing the progress away; a walkthrough's numbers are bounded like a script's.
TEST(RandomPlay, FinishesFromTheMenuAfterAFinishedGameAndRefusesUnboundedWalkthroughs) {
    const std::string base =
        std::string("'") + QUORVANE_EXE + "' --headless --assets '" + QUORVANE_ASSET_DIR + "' --monkey 1 --seed 5 ";
    // Joins standard error to standard output, so the messages looked for below are in `out`,
    // whichever stream they were written to.
    auto run = [](const std::string& cmd) { return runCommand(cmd + " 2>&1"); };
    const std::filesystem::path walkthrough = QUORVANE_WALKTHROUGH;
    RunResult finished = run(base + "--warmup 22 --walkthrough '" + walkthrough.string() + "'");
    EXPECT_EQ(finished.status, 0) << finished.out;
    EXPECT_NE(finished.out.find("then finished the game"), std::string::npos) << finished.out;

    const std::filesystem::path bad =
        std::filesystem::temp_directory_path() / ("quorvane-walk-" + std::to_string(::getpid()));
    for (const char* line : {"tap 1 1 999999999", "tap 1 1 0", "tap 1e300 1", "wait 1e9", "drag 1 2 3", "tap x y"}) {
        SCOPED_TRACE(line);
        std::ofstream(bad) << "tap 500 150\n" << line << "\ntap 900 146\n";
        // If a bad line were accepted, the run could go on for very long; `timeout` then ends it
        // with status 124, which fails the check for 2.
        RunResult r = run("timeout 20 " + base + "--walkthrough '" + bad.string() + "'");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(":2: "), std::string::npos) << r.out;
    }
    std::filesystem::remove(bad);
}

TEST(CommandLine, HelpAndBadOptions) {
    struct Case {
        const char* args;
        int status;
        const char* text;
    };
    // The window sizes lie on both sides of the limits: 119x400 has a good shape but a side one
    // point short, 8193x4096 is one point too long, and 481x120 is one point over four times the
    // shorter side (480). Among the counts, 9223372036854775808 is one more than a signed 64-bit
    // number holds, and 18446744073709551615 is the largest unsigned one, which would turn into -1
    // if it were converted.
    const Case cases[] = {
        {"--help", 0, "usage: quorvane"},
        // The version kept by the build, on its own and at the head of the help.
        {"--version", 0, "quorvane " QUORVANE_PROJECT_VERSION "\n"},
        {"--help", 0, "quorvane " QUORVANE_PROJECT_VERSION "\n"},
        {"--headless --version", 0, "quorvane " QUORVANE_PROJECT_VERSION "\n"},
        {"--frobnicate", 2, "unknown option \"--frobnicate\""},
        {"--window 1024by768 --headless --script -", 2, "--window takes WIDTHxHEIGHT"},
        // Shapes in which neither the walkthrough nor the hint card can finish the game, and one
        // whose frame alone takes gigabytes.
        {"--window 1x1 --headless --script -", 2,
         "--window takes a size the game can be played in: each side from "
         "120 to 8192 points, the longer at most 4 times the shorter; not \"1x1\""},
        {"--window 3x2000 --headless --script -", 2, "the longer at most 4 times the shorter; not \"3x2000\""},
        {"--window 2000x3 --headless --script -", 2, "not \"2000x3\""},
        {"--window 119x400 --headless --script -", 2, "not \"119x400\""},
        {"--window 2000x100 --headless --script -", 2, "not \"2000x100\""},
        {"--window 481x120 --headless --script -", 2, "not \"481x120\""},
        {"--window 16384x16384 --headless --script -", 2, "not \"16384x16384\""},
        {"--window 8193x4096 --headless --script -", 2, "not \"8193x4096\""},
        {"--headless", 2, "--headless needs --script"},
        {"--headless --monkey 9223372036854775808", 2, "--monkey takes a whole number from 1 to 1000000000"},
        {"--headless --monkey 0", 2, "--monkey takes a whole number from 1 to 1000000000"},
        {"--headless --monkey 10 --warmup 14001264336916199714", 2, "--warmup takes a whole number from 0 to 1000"},
        {"--headless --monkey 18446744073709551615 --script x", 2, "--monkey takes a whole number"},
        {"--headless --script /nonexistent/script", 2, "cannot open script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // With /dev/null as input, a command line that is wrongly accepted with `--script -` finds
        // the end of its script at once and does not wait for a terminal. `args` is not quoted, so
        // the shell splits it into separate options.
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
        // The other cases look for a part of the output, but --version alone has to print its one
        // line and nothing more. The string_view makes this compare the text and not two pointers.
        if (std::string_view(c.args) == "--version") {
            EXPECT_EQ(out, c.text);
        }
    }
}

} // namespace
