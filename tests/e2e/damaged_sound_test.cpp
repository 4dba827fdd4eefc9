// Sounds cut short: the decoder's own complaints (which name no file) do not reach standard
// error; the game says once for each file what is wrong with it, and plays on.
#include "pack_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if QUORVANE_WINDOW_TESTS
TEST(DamagedSoundTest, ASoundCutShortIsSaidOnceByTheGameAndNotByItsDecoder) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvane-sound-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::map<std::string, std::string> cut;
    for (const char* name : {"BtnSound.mp3", "Thornvale BK Music.mp3"}) {
        std::string bytes = e2etest::ReadPackFile(name);
        ASSERT_GT(bytes.size(), 1000u) << name;
        bytes.resize(bytes.size() / 3);
        cut[name] = bytes;
    }
    e2etest::MakePackCopy(dir / "pack", cut);
    // The music starts on the menu, the click of play loads the effect; back on the menu the
    // music starts again.
    std::ofstream(dir / "script.txt") << "wait 3\ntap 500 150\nwait 1\ntap 35 720\nwait 1\ntap 500 150\nwait 1\n";
    const std::string cmd = "LSAN_OPTIONS=suppressions=" QUORVANE_LSAN_SUPPRESSIONS
                            ":print_suppressions=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                            "SDL_RENDER_DRIVER=software '" QUORVANE_EXE "' --window 1024x768 --assets '" +
                            (dir / "pack").string() + "' --data '" + (dir / "data").string() + "' --script '" +
                            (dir / "script.txt").string() + "' >/dev/null 2>'" + (dir / "err.txt").string() + "'";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(dir / "err.txt");
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << err;
    EXPECT_EQ(err.find("Xing"), std::string::npos) << err;
    for (const char* name : {"BtnSound.mp3", "Thornvale BK Music.mp3"}) {
        SCOPED_TRACE(name);
        std::istringstream lines(err);
        int said = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.find(name) != std::string::npos) {
                ++said;
                EXPECT_NE(line.find("is damaged"), std::string::npos) << line;
                EXPECT_NE(line.find("it is cut short"), std::string::npos) << line;
            }
        EXPECT_EQ(said, 1) << err;
    }
}
#endif

} // namespace
