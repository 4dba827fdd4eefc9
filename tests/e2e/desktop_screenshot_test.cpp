// The desktop game drawn offscreen: screenshots of the menu and the left room at several window
// shapes, and of every close-up as it opens, compared at known points with the pictures of the
// pack they should show there.
#include "closeup_backdrops.h"

#include "closeup/closeup_table.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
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
    bool backdrop;            // a backdrop centred on the design: pictureX and Y follow from the design point
    float offsetY = 0;        // picture pixels above the design point, scaled by scaleMin as sprites are
};

class ScreenshotTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("quorvane-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int run(const std::string& script, int w, int h) {
        std::ofstream(dir / "script.txt") << script;
        // Leak checking in sanitizer builds, the system libraries' own leaks set aside.
        std::string cmd =
            "LSAN_OPTIONS=suppressions=" QUORVANE_LSAN_SUPPRESSIONS
            ":print_suppressions=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software '" +
            std::string(QUORVANE_EXE) + "' --assets '" + QUORVANE_ASSET_DIR + "' --data '" + (dir / "data").string() +
            "' --window " + std::to_string(w) + "x" + std::to_string(h) + " --script '" +
            (dir / "script.txt").string() + "' >/dev/null 2>'" + (dir / "err.txt").string() + "'";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    void expectProbe(const Picture& shot, const Probe& p, int w, int h, float titleY = 0) {
        SCOPED_TRACE(p.what);
        // The design scaled uniformly and centred in the window.
        const float smin = std::min(w / 1024.0f, h / 768.0f);
        const float x = p.designX * smin + (w - 1024 * smin) / 2;
        const float y = (titleY ? titleY : p.designY) * smin + (h - 768 * smin) / 2 + p.offsetY * smin;
        int px = static_cast<int>(x), py = h - 1 - static_cast<int>(y);
        ASSERT_TRUE(px >= 0 && px < shot.width && py >= 0 && py < shot.height);
        Picture art = Picture::load(std::string(QUORVANE_ASSET_DIR) + "/" + p.file);
        ASSERT_TRUE(art.pixels) << p.file;
        const int artX = p.backdrop ? static_cast<int>(p.designX + (art.width - 1024) / 2.0f)
                                    : static_cast<int>(p.pictureX * (art.width - 1));
        const int artY = p.backdrop ? static_cast<int>(768 - p.designY + (art.height - 768) / 2.0f)
                                    : static_cast<int>(p.pictureY * (art.height - 1));
        const unsigned char* want = art.at(artX, artY);
        const unsigned char* got = shot.at(px, py);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 24) << "channel " << c << " at window pixel " << px << "," << py;
    }
};

class DesktopScreenshotTest : public ScreenshotTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DesktopScreenshotTest, MenuWhileTheTitleBouncesAndTheLeftRoomAfterPlay) {
    auto [w, h] = GetParam();
    const float smin = std::min(w / 1024.0f, h / 768.0f);
    ASSERT_EQ(run("wait 2\nscreenshot " + (dir / "menu2.png").string() + "\nwait 0.5\nscreenshot " +
                      (dir / "menu25.png").string() + "\ntap " + std::to_string(500 * smin + (w - 1024 * smin) / 2) +
                      " " + std::to_string(150 * smin + (h - 768 * smin) / 2) + "\nwait 1\nscreenshot " +
                      (dir / "room.png").string() + "\n",
                  w, h),
              0)
        << std::ifstream(dir / "err.txt").rdbuf();
    Picture menu2 = Picture::load((dir / "menu2.png").string());
    Picture menu25 = Picture::load((dir / "menu25.png").string());
    Picture room = Picture::load((dir / "room.png").string());
    ASSERT_TRUE(menu2.pixels && menu25.pixels && room.pixels);
    EXPECT_EQ(menu2.width, w);
    EXPECT_EQ(menu2.height, h);

    const char* splash = "BG_Splash_1_1-ipad.jpg";
    // The title's centre is at design height 540 at 2 s and back at 520 at 2.5 s.
    const Probe title{"title", "Tittle_1_1-ipad.png", 690, 0, 0.5f, 0.5f, false};
    expectProbe(menu2, title, w, h, 540);
    expectProbe(menu25, title, w, h, 520);
    // The pulsing button: the band below its label, straight below the centre, where the pulse's
    // horizontal squeeze changes nothing and its height is back at full scale at 2.5 s.
    expectProbe(menu25, {"play button", "BT_Play_1_1-ipad.png", 500, 150, 0.5f, 0.82f, false, -0.32f * 96}, w, h);
    expectProbe(menu25, {"splash", splash, 1000, 200, 0, 0, true}, w, h);
    expectProbe(room, {"left room wall", "BG_Left_Room_1_1-ipad.jpg", 600, 740, 0, 0, true}, w, h);
}

// The whole game's walkthrough as a scripted run at 1024 by 768 (where design points are window
// points), with a screenshot of each close-up the first time it is open.
std::string WholeGameWithShots(const std::filesystem::path& dir) {
    std::ifstream in(QUORVANE_WHOLE_GAME);
    std::ostringstream out;
    std::map<int, bool> shot;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string cmd;
        if (!(words >> cmd)) continue;
        if (cmd == "wait") {
            std::string s;
            words >> s;
            out << "wait " << s << "\n";
        } else if (cmd == "tap" || cmd == "tapu" || cmd == "tapc" || cmd == "button" || cmd == "bar") {
            float x = 0, y = 0;
            int times = 1;
            words >> x >> y;
            if (!(words >> times)) times = 1;
            for (int i = 0; i < times; ++i)
                out << "tap " << x << " " << y << "\n";
        } else if (cmd == "drag") {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            words >> x1 >> y1 >> x2 >> y2;
            out << "down " << x1 << " " << y1 << "\n";
            for (int i = 1; i <= 10; ++i)
                out << "move " << x1 + (x2 - x1) * static_cast<float>(i) / 10 << " "
                    << y1 + (y2 - y1) * static_cast<float>(i) / 10 << "\n";
            out << "up " << x2 << " " << y2 << "\n";
        } else if (cmd == "closeup") {
            int n = 0;
            words >> n;
            if (n > 0 && !shot[n]) {
                shot[n] = true;
                out << "screenshot " << (dir / ("closeup" + std::to_string(n) + ".png")).string() << "\n";
            }
        }
    }
    return out.str();
}

// Every close-up with the backdrop that fills the window while it is open. The whole game opens
// all but the four plain clues, which a tap from a fresh game opens.
TEST_F(ScreenshotTest, EveryCloseUpShowsItsBackdropWhenItOpens) {
    ASSERT_EQ(run(WholeGameWithShots(dir), 1024, 768), 0) << std::ifstream(dir / "err.txt").rdbuf();
    // The plain clues from a fresh game: three in the middle room, one in the right room.
    const std::string shots = (dir / "closeup").string();
    ASSERT_EQ(run("wait 3\ntap 500 150\ntap 995 720\nwait 0.5\n"
                  "tap 157 630\nwait 0.5\nscreenshot " +
                      shots +
                      "1.png\ntap 900 146\n"
                      "tap 796 128\nwait 0.5\nscreenshot " +
                      shots +
                      "2.png\ntap 900 146\n"
                      "tap 560 356\nwait 0.5\nscreenshot " +
                      shots +
                      "3.png\ntap 900 146\n"
                      "tap 995 720\nwait 0.5\ntap 641 274\nwait 0.5\nscreenshot " +
                      shots + "6.png\n",
                  1024, 768),
              0)
        << std::ifstream(dir / "err.txt").rdbuf();
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        const int n = row.number;
        SCOPED_TRACE("close-up " + std::to_string(n));
        const char* backdrop = closeuptest::BackdropOf(n);
        ASSERT_NE(backdrop, nullptr) << "close-up " << n << " has no expected backdrop in closeup_backdrops.h";
        Picture shot = Picture::load(shots + std::to_string(n) + ".png");
        ASSERT_TRUE(shot.pixels) << "close-up " << n
                                 << " was never open: tests/game/closeup/whole_game.txt has no visit to it";
        // Near the top of the window, left and right, where no close-up puts anything over its backdrop.
        expectProbe(shot, {"backdrop, left", backdrop, 40, 700, 0, 0, true}, 1024, 768);
        expectProbe(shot, {"backdrop, right", backdrop, 980, 700, 0, 0, true}, 1024, 768);
    }
}

// The keyboard's focus shows as a ring of the ring's own yellow round the focused button, drawn
// over the screen, and only once a key has moved it.
TEST_F(ScreenshotTest, TheFocusRingShowsOnceAKeyMovesIt) {
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    ASSERT_EQ(run("wait 2.5\nscreenshot " + before + "\nkey Tab\nscreenshot " + after + "\n", 1024, 768), 0)
        << std::ifstream(dir / "err.txt").rdbuf();
    auto ringPixels = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const unsigned char* c = p.at(x, y);
                n += c[0] == 255 && c[1] == 216 && c[2] == 74;
            }
        return n;
    };
    Picture a = Picture::load(before), b = Picture::load(after);
    ASSERT_TRUE(a.pixels && b.pixels);
    // A band 3 pixels wide round a button some 84 pixels square.
    EXPECT_GE(ringPixels(b) - ringPixels(a), 4 * 3 * 80);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, DesktopScreenshotTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1136, 640}, std::pair{768, 1024}));

} // namespace
