// The whole game end to end: whole_game.txt plays it from the title screen through every clue,
// item and puzzle to the finale, replay and a fresh game, with taps and drags at design points.
// It runs at every window shape of the layout tests, where the boards laid out uniformly must still
// be solvable at their mapped points.
#include "closeup_fixture.h"
#include "on_screen.h"
#include "walkthrough.h"
#include "window_shapes.h"

#include "app/layout.h"
#include "app/picture_words.h"
#include "app/progress.h"
#include "app/screen_info.h"
#include "app/strings.h"
#include "hints/hint_layer.h"
#include "menu/credits_layer.h"
#include "menu/options_layer.h"
#include "rooms/item_catalogue.h"
#include "rooms/item_closer.h"

#include <engine/engine.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using engine::Vec2;

namespace {

class WholeGameTest : public closeuptest::CloseUpTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    static constexpr Vec2 kClose{900, 146}, kReplay{512, 380};
    static constexpr int kFallingPieceZ = 110;

    game::WindowMapping mapping() const { return game::WindowMapping::For(window); }

    // Runs one line; returns an error message, or an empty string.
    std::string run(const std::string& line) {
        std::istringstream in(line.substr(0, line.find('#')));
        std::string cmd;
        if (!(in >> cmd)) return {};
        if (cmd == "wait") {
            double s = 0;
            in >> s;
            seconds(s);
        } else if (cmd == "tap" || cmd == "tapu" || cmd == "tapc" || cmd == "button" || cmd == "bar") {
            Vec2 p;
            int times = 1;
            in >> p.x >> p.y;
            in >> times;
            const Vec2 at = cmd == "button" ? mapping().Corner(p)
                            : cmd == "bar"  ? mapping().Bar(p)
                                            : mapping().Design(p);
            // Before the close button or the replay is pressed, the close-up has ended its
            // animations: nothing it shows may be cut by the window's edge.
            if ((cmd == "button" || cmd == "tap") && (p == kClose || p == kReplay) &&
                game::DescribeRunningScreen().closeup != 0) {
                std::string cut;
                for (const std::string& name : closeuptest::CutByTheEdge(*closeup(), kFallingPieceZ))
                    cut += " " + name;
                if (!cut.empty()) return "cut by the window's edge:" + cut;
            }
            if ((cmd == "tapu" || cmd == "tapc") && !closeup()) return "no close-up is open for a board tap";
            for (int i = 0; i < times; ++i)
                tapAt(at);
        } else if (cmd == "drag") {
            Vec2 from, to;
            in >> from.x >> from.y >> to.x >> to.y;
            if (!closeup()) return "no close-up is open for a drag";
            const Vec2 start = mapping().Bar(from), end = mapping().Design(to);
            std::vector<Vec2> path;
            for (int i = 1; i <= 10; ++i)
                path.push_back(start + (end - start) * (static_cast<float>(i) / 10));
            drag(start, path);
        } else if (cmd == "expect") {
            std::string name;
            int value = 0;
            in >> name >> value;
            for (const auto& v : game::kProgressVariables)
                if (v.name == name) return *v.value == value ? "" : name + " is " + std::to_string(*v.value);
            return "no progress variable " + name;
        } else if (cmd == "screen") {
            std::string name;
            in >> name;
            const std::string now(game::DescribeRunningScreen().screen);
            return now == name ? "" : "the screen is " + now;
        } else if (cmd == "closeup") {
            int n = 0;
            in >> n;
            const int now = game::DescribeRunningScreen().closeup;
            return now == n ? "" : "the open close-up is " + std::to_string(now);
        } else {
            return "unknown command " + cmd;
        }
        return {};
    }

    engine::Size window;
};

TEST_P(WholeGameTest, FromTheTitleScreenToTheFinaleAndAFreshGame) {
    window = GetParam();
    Launch(window);
    const int device = game::deviceCheck;
    const bool soundOn = engine().store().getBool("SoundOn");

    std::ifstream script(QUORVANE_WHOLE_GAME_SCRIPT);
    ASSERT_TRUE(script) << QUORVANE_WHOLE_GAME_SCRIPT;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        const std::string error = run(line);
        ASSERT_TRUE(error.empty()) << "whole_game.txt:" << number << ": " << line << "\n  " << error;
    }

    for (const auto& v : game::kProgressVariables) {
        if (v.value == &game::deviceCheck) continue;
        EXPECT_EQ(*v.value, 0) << v.name;
    }
    EXPECT_EQ(game::deviceCheck, device);
    EXPECT_EQ(engine().store().getInteger("IsFirstAttttttt"), 1);
    EXPECT_EQ(engine().store().getBool("SoundOn"), soundOn);
    // The left room shows the house as at the start.
    EXPECT_TRUE(room().object("blueBallObject")->isVisible());
    EXPECT_EQ(room().object("showCaseObject")->pictureFile(), "ShowCase_1_1-ipad.png");
    for (const auto& item : game::AllItems())
        EXPECT_FALSE(room().icon(item.item).isVisible()) << item.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeGameTest, ::testing::ValuesIn(gametest::kWindowShapes),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

// The same game on a device turned at every close-up it opens and at every screen it enters
// (upright tablet, wide phone, square, and back): each screen is laid out again in place, with
// what it holds, and every later tap lands on it as on a screen built for that window.
class TurnedGameTest : public WholeGameTest {};

TEST_F(TurnedGameTest, FinishesWithTheWindowTurnedAtEveryScreenAndCloseUp) {
    const std::array<engine::Size, 3> turns = {{{768, 1024}, {2436, 1125}, {1024, 1024}}};
    std::size_t turn = 0;
    window = {1136, 640};
    Launch(window);
    std::ifstream script(QUORVANE_WHOLE_GAME_SCRIPT);
    ASSERT_TRUE(script) << QUORVANE_WHOLE_GAME_SCRIPT;
    std::string line;
    int relaid = 0;
    for (int number = 1; std::getline(script, line); ++number) {
        const std::string error = run(line);
        ASSERT_TRUE(error.empty()) << "whole_game.txt:" << number << ": " << line << "\n  " << error;
        if (line.rfind("closeup ", 0) != 0 && line.rfind("screen ", 0) != 0) continue;
        window = turns[turn++ % turns.size()];
        platform->window().setSize(window);
        // Laid out again as soon as nothing moves on it; fitted into the window until then.
        for (int frame = 0; frame < 600 && engine().sceneSize() != window; ++frame)
            frames(1);
        ASSERT_EQ(engine().sceneSize(), window) << "whole_game.txt:" << number << ": not laid out again";
        ++relaid;
    }
    EXPECT_GT(relaid, 20);
    EXPECT_EQ(game::Index_Replay, 0);
    EXPECT_EQ(game::DescribeRunningScreen().screen, "LeftRoom");
}

// For another window the scripted run's points are the window's, and with a folder for them it
// takes a screenshot of the title and of every screen and close-up the walkthrough reaches, once.
TEST(WholeGameScriptedRun, ForAnotherWindowItMapsItsPointsAndTakesAScreenshotOfEveryScreen) {
    std::ifstream source(QUORVANE_WHOLE_GAME_SCRIPT);
    const std::string script =
        quorvane::WalkthroughAsScript(source, nullptr, {.window = {2436, 1125}, .screenshots = "shots"});
    const game::WindowMapping m = game::WindowMapping::For({2436, 1125});
    std::ostringstream play;
    play << "tap " << m.Design({500, 150}).x << " " << m.Design({500, 150}).y << "\n";
    EXPECT_NE(script.find(play.str()), std::string::npos) << "play, centred in the wide window";
    std::vector<std::string> shots;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("screenshot ", 0) == 0) shots.push_back(line.substr(11));
    std::vector<std::string> want = {"shots/MainMenu.png", "shots/LeftRoom.png", "shots/Main_Room.png",
                                     "shots/Right_Room.png"};
    for (const game::CloseUpDefinition& c : game::CloseUps())
        want.push_back("shots/closeup-" + std::string(c.number < 10 ? "0" : "") + std::to_string(c.number) + ".png");
    std::sort(shots.begin(), shots.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(shots, want);
}

// The same play through the game's scripted run, the interface tools and people drive it by. At
// 1024 by 768 every mapping is the identity, so the design points are the window points; each
// check becomes a `state` line whose JSON must show the expected value.
TEST(WholeGameScriptedRun, TheQuorvaneExecutablePlaysTheSameGame) {
    struct Check {
        int line;
        std::string needle;
    };
    std::ifstream source(QUORVANE_WHOLE_GAME_SCRIPT);
    std::vector<quorvane::WalkthroughCheck> found;
    std::ostringstream out;
    out << quorvane::WalkthroughAsScript(source, &found);
    std::vector<Check> checks;
    for (const auto& c : found) {
        if (c.command == "expect")
            checks.push_back({c.line, "\"" + c.name + "\":" + c.value});
        else if (c.command == "screen")
            checks.push_back({c.line, "\"scene\":\"" + c.name + "\""});
        else
            checks.push_back({c.line, "\"closeup\":" + (c.name == "0" ? std::string("null") : c.name)});
    }

    const auto dir = std::filesystem::temp_directory_path() / ("quorvane-whole-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << out.str();
    const std::string cmd = std::string("'") + QUORVANE_EXE + "' --headless --assets '" + QUORVANE_ASSET_DIR +
                            "' --data '" + (dir / "data").string() + "' --script '" + (dir / "script.txt").string() +
                            "' 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        output.append(buf.data(), n);
    const int status = ::pclose(p);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::istringstream states(output);
    for (const Check& c : checks) {
        std::string json;
        ASSERT_TRUE(std::getline(states, json)) << "whole_game.txt:" << c.line << ": no state line";
        const auto at = json.find(c.needle);
        const bool whole =
            at != std::string::npos && !std::isdigit(static_cast<unsigned char>(json[at + c.needle.size()]));
        EXPECT_TRUE(whole) << "whole_game.txt:" << c.line << ": " << c.needle;
    }
}

} // namespace

// On a phone held sideways, 390 points tall (a web page's CSS pixels), the words of every screen
// of the whole game (the buttons, the hint card, the options panel, the credits, the question
// before a new game and a held item looked at closer) are at least 14 points high in every
// language, and each comes from that language's own table. The captions painted on the rooms'
// and close-ups' pictures are not among them: they are as large as the board they stand on,
// which a phone shows at half its design size.
class PhoneTextTest : public WholeGameTest {
protected:
    static constexpr float kLeast = 14;
    // The smallest visible text under `node` and the words it draws, as drawn in the window.
    static void Smallest(const engine::Node& node, float& least, std::string& words) {
        if (!node.isVisible() || node.opacity() == 0) return;
        // The words painted on the scene's pictures (not on its buttons).
        if (engine::kindCast<const game::PictureWords>(&node) && node.parent() &&
            engine::kindCast<const engine::Sprite>(node.parent()))
            return;
        if (auto* text = engine::kindCast<const engine::Text>(&node); text && !text->string().empty()) {
            const engine::AffineTransform t = node.toWorldTransform();
            const float drawn = text->pixelHeight() * std::hypot(t.c, t.d);
            if (drawn < least) {
                least = drawn;
                words = text->string();
            }
        }
        for (const auto& child : node.children())
            Smallest(*child, least, words);
    }
    void Expect(const std::string& where) {
        float least = 1e9f;
        std::string words;
        Smallest(*engine().runningScene(), least, words);
        EXPECT_GE(least + 0.01f, kLeast) << where << ": \"" << words << "\"";
    }
};

TEST_F(PhoneTextTest, TheWordsOfEveryScreenAreAtLeast14PointsOnAPhone390PointsTall) {
    for (std::size_t language = 0; language < quorvane::strings::kLanguages.size(); ++language) {
        const std::string code(quorvane::strings::kLanguages[language].code);
        SCOPED_TRACE(code);
        window = {844, 390};
        Launch(window);
        game::ChooseLanguage(language);
        seconds(3);
        Expect("title");
        game::OptionsLayer* options = game::OptionsLayer::OfRunningScreen();
        ASSERT_NE(options, nullptr);
        options->Open();
        frames(1);
        Expect("options panel");
        options->OpenCredits();
        frames(1);
        for (int page = 0; page < 40; ++page) {
            Expect("credits, page " + std::to_string(page));
            options->credits.lock()->ScrollPage(1);
            frames(1);
        }
        options->AskNewGame();
        frames(1);
        Expect("the new-game question");
        options->AnswerNewGame(false);
        options->Close();
        std::ifstream script(QUORVANE_WHOLE_GAME_SCRIPT);
        std::string line;
        for (int number = 1; std::getline(script, line); ++number) {
            const std::string error = run(line);
            ASSERT_TRUE(error.empty()) << "whole_game.txt:" << number << ": " << line << "\n  " << error;
            if (line.rfind("closeup ", 0) != 0 && line.rfind("screen ", 0) != 0) continue;
            const std::string where = "whole_game.txt:" + std::to_string(number) + " " + line;
            frames(2);
            Expect(where);
            if (game::DescribeRunningScreen().screen == "MainMenu") continue;
            game::HintLayer& hints = *room().hintLayer;
            hints.Open();
            frames(1);
            Expect(where + ", hint card");
            hints.Close();
            frames(1);
        }
        // The finale's record and a held item looked at closer.
        room().itemCloser->Show(game::Item::SkyBall);
        frames(1);
        Expect("an item looked at closer");
        room().itemCloser->Close();
        // Every word the game asked for on the way was in the language's table.
        for (const std::string& logged : logLines)
            EXPECT_EQ(logged.find("strings:"), std::string::npos) << logged;
    }
}
