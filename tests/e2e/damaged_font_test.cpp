// The game with a damaged font in its pack: one warning naming the file and why, and the game
// plays to its end, without a window and with one.
#include "pack_copy.h"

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

// Status stays -1 unless the shell exits normally, so a run that was cut off cannot pass a check
// for 0. Standard output and standard error are kept apart because the warning is looked for in
// err alone.
struct Outcome {
    int status = -1;
    std::string out, err;
};

class DamagedFontTest : public ::testing::TestWithParam<const char*> {
protected:
    std::filesystem::path dir, pack;

    void SetUp() override {
        // The process id keeps test processes running at once out of each other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("quorvane-font-" + std::to_string(::getpid()) + "-" +
               std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        std::filesystem::remove_all(dir);
        pack = dir / "pack";
        // The real pack, its font swapped for a damaged copy.
        std::string font = e2etest::ReadPackFile("DejaVuSans.ttf");
        // Guarantees that the resize below shortens the font rather than padding it with zeros,
        // and that the header bytes exist. A failure here ends SetUp, and the test body is not
        // run.
        ASSERT_GT(font.size(), 3000u);
        if (std::string(GetParam()) == "cut") {
            font.resize(3000);
        } else {
            // The character map's offset, far past the end of the file.
            const std::size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
            // Table records follow the 12-byte header, 16 bytes each: with 20 tables they start at
            // 12, 28 and so on up to 316. Bytes 8 to 11 of a record hold the table's offset, high
            // byte first, so 0x7f in the first puts it at 0x7f000000 or beyond, about 2 GB.
            for (std::size_t record = 12; record < 12 + 16 * tables; record += 16)
                if (font.compare(record, 4, "cmap") == 0) font[record + 8] = 0x7f;
        }
        e2etest::MakePackCopy(pack, {{"DejaVuSans.ttf", font}});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The environment text goes in front of the quoted program, so the shell sets those variables
    // for this run only. Standard output comes through the pipe while standard error goes to a
    // file, which each run overwrites.
    Outcome run(const std::string& args, const std::string& environment = "") {
        const std::string cmd = environment + " '" + QUORVANE_EXE + "' --assets '" + pack.string() + "' --data '" +
                                (dir / "data").string() + "' " + args + " 2>'" + (dir / "err.txt").string() + "'";
        Outcome r;
        FILE* p = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf;
        for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
            r.out.append(buf.data(), n);
        // Waits for the command to end, so err.txt is complete before it is read.
        const int raw = ::pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream e(dir / "err.txt");
        // A file that cannot be opened gives an empty string, which expectOneFontWarning then
        // counts as no warning.
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        return r;
    }

    // Exactly one warning, about the font.
    void expectOneFontWarning(const std::string& err) {
        std::istringstream lines(err);
        int fontLines = 0;
        for (std::string line; std::getline(lines, line);) {
            // Lines that don't name the font are passed over, so other messages do not fail the
            // test.
            if (line.find("DejaVuSans.ttf") == std::string::npos) continue;
            ++fontLines;
            EXPECT_NE(line.find("text: cannot read the font \"DejaVuSans.ttf\""), std::string::npos) << line;
            EXPECT_NE(line.find("outside the file"), std::string::npos) << line;
        }
        EXPECT_EQ(fontLines, 1) << err;
    }
};

TEST_P(DamagedFontTest, TheWalkthroughAndTheHintFollowerFinishWithoutAWindow) {
    Outcome walk = run("--headless --fresh --walkthrough '" + std::string(QUORVANE_WALKTHROUGH) + "'");
    EXPECT_EQ(walk.status, 0) << walk.err;
    EXPECT_NE(walk.out.find("walkthrough: finished the game"), std::string::npos) << walk.out;
    expectOneFontWarning(walk.err);

    Outcome hints = run("--headless --fresh --monkey 200 --seed 4 --warmup 6 --finish-by-hints --walkthrough '" +
                        std::string(QUORVANE_WALKTHROUGH) + "'");
    EXPECT_EQ(hints.status, 0) << hints.err;
    EXPECT_NE(hints.out.find("then finished the game"), std::string::npos) << hints.out;
    expectOneFontWarning(hints.err);
}

#if QUORVANE_WINDOW_TESTS
TEST_P(DamagedFontTest, TheRoomsAreDrawnInAWindow) {
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(dir / "script.txt") << "wait 3\ntap 500 150\nwait 1\nscreenshot " << (dir / "room.png").string()
                                      << "\ntap 105 734\nwait 1\nstate\n";
    // Leak checking in sanitizer builds, the system libraries' own leaks set aside.
    Outcome r = run("--window 1024x768 --script '" + (dir / "script.txt").string() + "'",
                    "LSAN_OPTIONS=suppressions=" QUORVANE_LSAN_SUPPRESSIONS
                    ":print_suppressions=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"LeftRoom\""), std::string::npos) << r.out;
    // A missing screenshot fails too, since file_size throws for it.
    EXPECT_TRUE(std::filesystem::file_size(dir / "room.png") > 0);
    expectOneFontWarning(r.err);
}
#endif

// SetUp compares with "cut" only; a further value added here would get the moved offset.
INSTANTIATE_TEST_SUITE_P(Fonts, DamagedFontTest, ::testing::Values("cut", "moved"));

} // namespace
