// The desktop game drawn offscreen: screenshots of the menu and the left room at several window
// shapes, compared at known points with the pictures of the pack they should show there.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::shared_ptr<unsigned char> pixels;

    static Picture load(const std::string& path) {
        Picture p;
        int channels = 0;
        p.pixels.reset(stbi_load(path.c_str(), &p.width, &p.height, &channels, 4), stbi_image_free);
        return p;
    }
    // (x, y) from the top-left, as files store them.
    const unsigned char* at(int x, int y) const { return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

struct Probe {
    const char* what;
    const char* file;         // the pack picture expected there
    float designX, designY;   // where the probe sits in the design space (y up)
    float pictureX, pictureY; // the matching pixel of the picture, in 0..1 of its size (y down)
    bool uniform;             // placed with the uniform mapping (scaleMin) rather than per axis
    float offsetY = 0;        // picture pixels above the design point, scaled by scaleMin as sprites are
};

class DesktopScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("quorvane-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int run(const std::string& script, int w, int h) {
        std::ofstream(dir / "script.txt") << script;
        // In sanitizer builds the graphics drivers SDL loads keep allocations of their own to the end;
        // leak checking of our code is done by the headless runs.
        std::string cmd =
            "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software '" +
            std::string(QUORVANE_EXE) + "' --assets '" + QUORVANE_ASSET_DIR + "' --data '" + (dir / "data").string() +
            "' --window " + std::to_string(w) + "x" + std::to_string(h) + " --script '" +
            (dir / "script.txt").string() + "' >/dev/null 2>'" + (dir / "err.txt").string() + "'";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    void expectProbe(const Picture& shot, const Probe& p, int w, int h, float titleY = 0) {
        SCOPED_TRACE(p.what);
        float sx = w / 1024.0f, sy = h / 768.0f, smin = std::min(sx, sy);
        float x = p.designX * (p.uniform ? smin : sx);
        float y = (titleY ? titleY : p.designY) * (p.uniform ? smin : sy) + p.offsetY * smin;
        int px = static_cast<int>(x), py = h - 1 - static_cast<int>(y);
        ASSERT_TRUE(px >= 0 && px < shot.width && py >= 0 && py < shot.height);
        Picture art = Picture::load(std::string(QUORVANE_ASSET_DIR) + "/" + p.file);
        ASSERT_TRUE(art.pixels) << p.file;
        const unsigned char* want =
            art.at(static_cast<int>(p.pictureX * (art.width - 1)), static_cast<int>(p.pictureY * (art.height - 1)));
        const unsigned char* got = shot.at(px, py);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 24) << "channel " << c << " at window pixel " << px << "," << py;
    }
};

TEST_P(DesktopScreenshotTest, MenuWhileTheTitleBouncesAndTheLeftRoomAfterPlay) {
    auto [w, h] = GetParam();
    ASSERT_EQ(run("wait 2\nscreenshot " + (dir / "menu2.png").string() + "\nwait 0.5\nscreenshot " +
                      (dir / "menu25.png").string() + "\ntap " + std::to_string(500 * w / 1024.0) + " " +
                      std::to_string(150 * h / 768.0) + "\nwait 1\nscreenshot " + (dir / "room.png").string() + "\n",
                  w, h),
              0)
        << std::ifstream(dir / "err.txt").rdbuf();
    Picture menu2 = Picture::load((dir / "menu2.png").string());
    Picture menu25 = Picture::load((dir / "menu25.png").string());
    Picture room = Picture::load((dir / "room.png").string());
    ASSERT_TRUE(menu2.pixels && menu25.pixels && room.pixels);
    EXPECT_EQ(menu2.width, w);
    EXPECT_EQ(menu2.height, h);

    const char* splash = (w == 1136 && h == 640) ? "i_BG_Splash_1_1-hd.jpg" : "BG_Splash_1_1-ipad.jpg";
    // The title's centre is at design height 540 at 2 s and back at 520 at 2.5 s.
    const Probe title{"title", "Tittle_1_1-ipad.png", 690, 0, 0.5f, 0.5f, false};
    expectProbe(menu2, title, w, h, 540);
    expectProbe(menu25, title, w, h, 520);
    // The pulsing button: the band below its label, straight below the centre, where the pulse's
    // horizontal squeeze changes nothing and its height is back at full scale at 2.5 s.
    expectProbe(menu25, {"play button", "BT_Play_1_1-ipad.png", 500, 150, 0.5f, 0.82f, false, -0.32f * 96}, w, h);
    expectProbe(menu25, {"splash", splash, 1000, 200, 1000 / 1024.0f, 568 / 768.0f, false}, w, h);
    expectProbe(room, {"left room wall", "BG_Left_Room_1_1-ipad.jpg", 600, 740, 600 / 1024.0f, 28 / 768.0f, false}, w,
                h);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, DesktopScreenshotTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1136, 640}, std::pair{768, 1024}));

} // namespace
