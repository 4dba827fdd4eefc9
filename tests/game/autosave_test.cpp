// Saving as the game is played and resuming at the next start: the room and the bar come back,
// the title screen offers a new game only while one is under way, finishing clears the save, a
// bad file starts a new game with one warning, and a fresh run leaves the save alone.
#include "game_fixture.h"

#include "app/autosave.h"
#include "app/progress.h"
#include "app/saved_game.h"
#include "app/scene_manager.h"
#include "app/screen_info.h"
#include "menu/main_menu.h"
#include "rooms/room.h"

#include <engine/engine.h>

#include <fstream>
#include <sstream>

namespace {

using engine::Vec2;
using game::Item;

// Tap points are fixed screen positions rather than positions read from the buttons, so moving a
// button shows up as failing taps, not as a compile error.
constexpr Vec2 kPlay{500, 150};
constexpr Vec2 kNewGame{800, 150};
constexpr Vec2 kYes{417, 318};
constexpr Vec2 kNo{607, 318};
constexpr Vec2 kNext{995, 720};
constexpr Vec2 kBack{35, 720};

class AutoSaveTest : public gametest::GameTest {
protected:
    std::filesystem::path saveFile() const { return dataDir / game::kSavedGameFile; }
    // A file that does not exist reads as an empty string. Binary mode keeps the bytes exact,
    // which the whole-file comparisons rely on.
    std::string read(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The parent directory is created first because the bad-save cases delete the whole data
    // directory before writing into it.
    void write(const std::filesystem::path& p, const std::string& text) const {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Saves are written in the background, so wait for pending writes first; otherwise the text
    // could be from an earlier save, or missing.
    std::string saved() {
        engine().files().waitUntilWritten();
        return read(saveFile());
    }
    std::string screen() const { return std::string(game::DescribeRunningScreen().screen); }
    // Null unless the running scene's first child is the title screen, so use it only where that
    // screen is expected.
    game::MainMenu* menu() { return dynamic_cast<game::MainMenu*>(engine().runningScene()->children().front().get()); }
    game::Room& room() {
        auto* r = dynamic_cast<game::Room*>(engine().runningScene()->children().front().get());
        EXPECT_NE(r, nullptr);
        return *r;
    }
    void tapAt(Vec2 p) { tap(p.x, p.y); }
    // Counts matching lines, not matches within a line, since logLines was last cleared.
    int warnings(const std::string& part) const {
        int n = 0;
        for (const auto& line : logLines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    // From the title screen: the sky ball taken in the left room, then on to the middle room.
    void takeTheSkyBallAndWalkOn() {
        seconds(2.1);
        tapAt(kPlay);
        tap(850, 656); // the ball on the shelf
        tap(512, 384); // take it
        seconds(2.1);
        tap(900, 146); // close
        tapAt(kNext);
        frames(1);
        ASSERT_EQ(game::Index_SkyBall, 1);
        ASSERT_EQ(screen(), "Main_Room");
    }
};

TEST_F(AutoSaveTest, TheNextStartResumesInTheSameRoomWithTheSameBar) {
    Launch();
    EXPECT_FALSE(std::filesystem::exists(saveFile())) << "nothing is saved before there is progress";
    EXPECT_EQ(menu()->newGameButton, nullptr);
    takeTheSkyBallAndWalkOn();
    const std::string text = saved();
    EXPECT_NE(text.find("\nroom Main_Room\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nint Index_SkyBall 1\n"), std::string::npos) << text;
    const int count = game::SaveCounterOf(text);
    EXPECT_GT(count, 0) << text;
    EXPECT_EQ(text, game::SerializeSavedGame(game::CaptureGame("Main_Room"), count));

    Relaunch();
    EXPECT_EQ(screen(), "MainMenu");
    EXPECT_EQ(game::Index_SkyBall, 1);
    ASSERT_NE(menu()->newGameButton, nullptr);
    EXPECT_FALSE(menu()->newGameButton->isEnabled()) << "locked for two seconds like the others";
    seconds(2.1);
    tapAt(kPlay);
    ASSERT_EQ(screen(), "Main_Room");
    EXPECT_TRUE(room().icon(Item::SkyBall).isVisible());
    EXPECT_FALSE(room().icon(Item::YellowBall).isVisible());
    // Back through the rooms to the left one: its shelf is empty, as it was left.
    tapAt(kBack);
    frames(1);
    EXPECT_EQ(screen(), "LeftRoom");
    const std::string back = saved();
    EXPECT_NE(back.find("\nroom LeftRoom\n"), std::string::npos);
    EXPECT_EQ(game::SaveCounterOf(back), count + 1) << "each save counts one more than the one it follows";
}

TEST_F(AutoSaveTest, NewGameAsksOnceThenStartsOverAsTheReplayDoes) {
    Launch();
    takeTheSkyBallAndWalkOn();
    game::Index_3shape = 1;
    frames(1);
    Relaunch();
    const int device = game::deviceCheck;
    seconds(2.1);
    tapAt(kNewGame);
    game::MainMenu& m = *menu();
    ASSERT_NE(m.confirmPanel, nullptr);
    EXPECT_TRUE(m.confirmPanel->isVisible());
    // While the question stands, play does nothing.
    tapAt(kPlay);
    EXPECT_EQ(screen(), "MainMenu");

    tapAt(kNo);
    EXPECT_EQ(m.confirmPanel, nullptr);
    EXPECT_EQ(game::Index_SkyBall, 1);
    EXPECT_TRUE(std::filesystem::exists(saveFile()));
    EXPECT_TRUE(m.playButton->isEnabled());

    tapAt(kNewGame);
    tapAt(kYes);
    EXPECT_EQ(screen(), "LeftRoom");
    for (const game::ProgressVariable& v : game::kSavedVariables)
        EXPECT_EQ(*v.value, 0) << v.name;
    EXPECT_EQ(game::deviceCheck, device);
    frames(1);
    engine().files().waitUntilWritten();
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_TRUE(room().object("blueBallObject")->isVisible());

    Relaunch();
    EXPECT_EQ(menu()->newGameButton, nullptr);
    seconds(2.1);
    tapAt(kPlay);
    EXPECT_EQ(screen(), "LeftRoom");
    EXPECT_EQ(game::Index_SkyBall, 0);
}

TEST_F(AutoSaveTest, FinishingAndChoosingReplayClearsTheSave) {
    Launch();
    takeTheSkyBallAndWalkOn();
    ASSERT_TRUE(!saved().empty());
    // What the finale's replay button leaves: every item done, the replay marked, the menu shown.
    for (const game::SavedVariable& v : game::kSavedVariables)
        *v.value = game::HighestValue(v);
    game::IS_ALERTOPEN = 0;
    game::ObjectMove = 0;
    game::PetternShow = 0;
    game::SceneManager::OnMainMenu();
    frames(1);
    engine().files().waitUntilWritten();
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_EQ(menu()->newGameButton, nullptr);
    seconds(2.1);
    tapAt(kPlay);
    EXPECT_EQ(screen(), "LeftRoom") << "a finished game starts over in the first room";
    EXPECT_EQ(game::Index_YellowKey, 0);

    Relaunch();
    EXPECT_EQ(game::Index_SkyBall, 0);
}

TEST_F(AutoSaveTest, ANewGameAskedForWhileThePackArrivesStartsOnceItIsIn) {
    Launch();
    takeTheSkyBallAndWalkOn();
    frames(1);
    Relaunch();
    // Set after the relaunch, so the title screen is already up when the pack becomes incomplete.
    engine().setPackComplete(false);
    seconds(2.1);
    tapAt(kNewGame);
    tapAt(kYes);
    frames(2);
    EXPECT_EQ(screen(), "MainMenu");
    EXPECT_EQ(game::Index_SkyBall, 1); // nothing is reset before the game can start over
    // The answer has been accepted and is waiting, so the panel takes no second one.
    EXPECT_FALSE(menu()->confirmMenu->isEnabled());
    // No further tap follows: the waiting request starts the game by itself within one frame.
    engine().setPackComplete(true);
    frames(1);
    EXPECT_EQ(screen(), "LeftRoom");
    EXPECT_EQ(game::Index_SkyBall, 0);
}

TEST_F(AutoSaveTest, ABadSaveStartsANewGameWithOneWarningAndTheSettingsStay) {
    const std::string settings = "# Quorvane settings\nint IsFirstAttttttt 1\nbool SoundOn false\n";
    game::ResetAllProgress();
    game::Index_SkyBall = 1;
    const std::string good = game::SerializeSavedGame(game::CaptureGame("Right_Room"));
    game::Index_YellowKey = 1; // with the blue key never used
    const std::string impossible = game::SerializeSavedGame(game::CaptureGame("Right_Room"));
    game::ResetAllProgress();
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"corrupt", "\x01\x02 not a saved game at all \xff\n"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"another version", "# Quorvane saved game\nversion 7\nroom Main_Room\nint Index_Hammer 9\n"},
        {"an impossible state", impossible},
        {"far too large", good + std::string(40000, '#') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dataDir);
        write(dataDir / "settings.txt", settings);
        write(saveFile(), c.text);
        logLines.clear();
        Launch();
        EXPECT_EQ(warnings("saved game: progress.txt"), 1);
        EXPECT_EQ(read(dataDir / "progress.txt.corrupt"), c.text) << "kept for a look";
        EXPECT_FALSE(std::filesystem::exists(saveFile()));
        for (const game::ProgressVariable& v : game::kSavedVariables)
            EXPECT_EQ(*v.value, 0) << v.name;
        EXPECT_EQ(menu()->newGameButton, nullptr);
        EXPECT_FALSE(engine().store().getBool("SoundOn"));
        EXPECT_EQ(read(dataDir / "settings.txt"), settings);
        seconds(2.1);
        tapAt(kPlay);
        EXPECT_EQ(screen(), "LeftRoom");
        // Reported once: the next start finds nothing to complain about.
        logLines.clear();
        Relaunch();
        EXPECT_EQ(warnings("saved game"), 0);
    }
}

TEST_F(AutoSaveTest, ASecondBadSaveIsKeptBesideTheFirst) {
    const std::string first = "first bad save\n", second = "second bad save\n";
    write(saveFile(), first);
    Launch();
    write(saveFile(), second);
    logLines.clear();
    Relaunch();
    ASSERT_EQ(warnings("saved game: progress.txt"), 1);
    EXPECT_EQ(warnings("the old file is kept as progress.txt.corrupt.1"), 1) << logLines.front();
    EXPECT_EQ(read(dataDir / "progress.txt.corrupt"), first);
    EXPECT_EQ(read(dataDir / "progress.txt.corrupt.1"), second);
}

TEST_F(AutoSaveTest, ALaterSaveOfAnotherRunIsNeverWrittenOver) {
    // Two runs of the game on one save (two browser tabs): this one plays on from save 2 while the
    // other has saved 70, a game further on, in the right room.
    Launch();
    takeTheSkyBallAndWalkOn();
    const int count = game::SaveCounterOf(saved());
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 70);
    game::Index_3shape = 1;
    const std::string other = game::SerializeSavedGame(game::CaptureGame("Right_Room"), 70);
    game::Index_3shape = 0;
    write(saveFile(), other);
    logLines.clear();
    tapAt(kBack);
    frames(1);
    ASSERT_EQ(screen(), "LeftRoom");
    EXPECT_EQ(saved(), other) << "the older game is not written over the later one";
    frames(1);
    EXPECT_TRUE(game::AutoSave::Overtaken());
    EXPECT_EQ(warnings("save 70, where this run follows save " + std::to_string(count)), 1);
    // Nor anything after it, nor a removal: this run saves no more, and says so once.
    tapAt(kNext);
    game::SceneManager::OnMainMenu();
    seconds(2.1);
    tapAt(kNewGame);
    tapAt(kYes);
    frames(2);
    EXPECT_EQ(saved(), other);
    EXPECT_EQ(warnings("cannot write progress.txt"), 1);

    // The next start resumes the later game and goes on counting from it.
    Relaunch();
    EXPECT_EQ(game::Index_3shape, 1);
    EXPECT_FALSE(game::AutoSave::Overtaken());
    seconds(2.1);
    tapAt(kPlay);
    EXPECT_EQ(screen(), "Right_Room");
    tapAt(kBack);
    frames(1);
    EXPECT_EQ(game::SaveCounterOf(saved()), 71);
}

TEST_F(AutoSaveTest, HandedOverSavesWhatChangedAndThenNoMore) {
    Launch();
    takeTheSkyBallAndWalkOn();
    tapAt(kBack);
    game::AutoSave::HandOver();
    const std::string handed = read(saveFile());
    EXPECT_NE(handed.find("\nroom LeftRoom\n"), std::string::npos) << "saved at once, not at the frame's end";
    tapAt(kNext);
    frames(2);
    EXPECT_EQ(saved(), handed);
}

TEST_F(AutoSaveTest, AFreshRunIgnoresTheSaveAndLeavesItAsItWas) {
    Launch();
    takeTheSkyBallAndWalkOn();
    const std::string before = saved();
    // The running game is torn down before another one opens the same data directory.
    platform.reset();
    Launch({1024, 768}, /*fresh=*/true);
    EXPECT_EQ(game::Index_SkyBall, 0);
    EXPECT_EQ(menu()->newGameButton, nullptr);
    seconds(2.1);
    tapAt(kPlay);
    EXPECT_EQ(screen(), "LeftRoom");
    tap(676, 544); // the shape design's clue
    tap(900, 146);
    // The fresh run has made progress of its own, so the unchanged file below is not merely due to
    // having nothing to save.
    EXPECT_EQ(game::Index_3shape, 1);
    frames(2);
    EXPECT_EQ(saved(), before);
    // A normal start finds the older save again: the sky ball is back and the clue seen in the
    // fresh run is gone.
    Relaunch();
    EXPECT_EQ(game::Index_SkyBall, 1);
    EXPECT_EQ(game::Index_3shape, 0);
}

} // namespace
