/*
 * Plays the main menu in a launched game and checks what the player gets from it: sound, stars,
 * title, credits and the way into the first room. The tests drive it with taps, keys and simulated
 * time, then read the screen's name, the settings store, the menu's own nodes and the recorded
 * calls to audio and the bridge. Reading those calls also empties the record, so a test reads it
 * once beforehand when only later calls should count. The menu ignores its buttons for its first
 * two seconds, and a test has to let that time pass before a tap can work.
 */
#include "game_fixture.h"

#include "app/build_info.h"
#include "app/layout.h"
#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_info.h"
#include "menu/main_menu.h"
#include "window_shapes.h"

#include <engine/engine.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

namespace {

// Positions in the 1024 by 768 design, with y growing upwards. They can be tapped as they are only
// where the window has that size; elsewhere they must be converted first.
constexpr engine::Vec2 kPlay{500, 150};
constexpr engine::Vec2 kSound{70, 705};

class MainMenuTest : public gametest::GameTest {
protected:
    // Looks the menu up afresh on each call, since a relaunch or a change of screen replaces it.
    // Call it only while the menu is the running screen, and don't keep the reference across such
    // a change.
    game::MainMenu& menu() {
        auto* m = dynamic_cast<game::MainMenu*>(engine().runningScene()->children().front().get());
        EXPECT_NE(m, nullptr);
        return *m;
    }
    std::string screen() { return std::string(game::DescribeRunningScreen().screen); }
    // Stars are told from the menu's other children by their drawing order alone, so nothing else
    // in the menu may use kStarZOrder.
    int stars() {
        auto& kids = menu().children();
        return static_cast<int>(std::count_if(
            kids.begin(), kids.end(), [](const auto& c) { return c->zOrder() == game::MainMenu::kStarZOrder; }));
    }
    bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(MainMenuTest, FirstRunWritesTheKeysBeforeTheSoundButtonIsBuilt) {
    Launch();
    EXPECT_EQ(engine().store().getInteger("IsFirstAttttttt"), 1);
    EXPECT_TRUE(engine().store().getBool("SoundOn"));
    // The button shows the "on" picture only if the first-run settings were already in the store
    // when it was built.
    EXPECT_EQ(menu().soundButton->normalTexture()->file, "BT_Sound_On1_1_1-ipad.png");
    EXPECT_TRUE(engine().audio().isBackgroundMusicPlaying());
    // Kept in a variable because the record is emptied by reading it, and several checks below
    // need the same list.
    auto c = calls();
    EXPECT_TRUE(contains(c, "music.play Thornvale BK Music.mp3"));
    EXPECT_TRUE(contains(c, "music.volume"));
    EXPECT_TRUE(contains(c, "effects.volume"));
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), 0.7f);
    EXPECT_EQ(engine().audio().effectsVolume(), 0.8f);
    // Update_Ads: hide, then show the footer banner.
    auto hide = std::find(c.begin(), c.end(), "bridge BannerHide");
    ASSERT_NE(hide, c.end());
    // The order matters: shown first and hidden after, the banner would end up off the screen.
    EXPECT_EQ(*(hide + 1), "bridge BannerShow_Footer");
}

TEST_F(MainMenuTest, ALaterRunWithSoundOffKeepsTheMusicPausedAndEffectsStillPlay) {
    Launch();
    seconds(2.1);
    tap(kSound.x, kSound.y); // off
    EXPECT_FALSE(engine().store().getBool("SoundOn"));
    // The settings outlive the relaunch, so what follows shows a start with the sound already off.
    Relaunch();
    EXPECT_EQ(engine().store().getInteger("IsFirstAttttttt"), 1);
    EXPECT_FALSE(engine().store().getBool("SoundOn"));
    EXPECT_FALSE(engine().audio().isBackgroundMusicPlaying());
    EXPECT_EQ(menu().soundButton->normalTexture()->file, "BT_Sound_Off1_1_1-ipad.png");
    auto c = calls();
    auto play = std::find(c.begin(), c.end(), "music.play Thornvale BK Music.mp3");
    ASSERT_NE(play, c.end());
    // With the sound off the music is still started and then paused at once. The sound button
    // sends "music.resume" and not "music.play", so there has to be music waiting to be resumed.
    EXPECT_EQ(*(play + 1), "music.pause");
    seconds(2.1);
    tap(kPlay.x, kPlay.y);
    // The setting governs the music only: the button's effect plays, at its usual volume, while
    // SoundOn is false.
    EXPECT_TRUE(contains(calls(), "effect BtnSound.mp3"));
    EXPECT_EQ(engine().audio().effectsVolume(), 0.8f);
}

TEST_F(MainMenuTest, TogglingResumesWhereItPausedAndSavesAtOnce) {
    Launch();
    seconds(2.1);
    // Empties the record of the launch's own calls, so the lists below can be compared in full.
    calls();
    tap(kSound.x, kSound.y);
    EXPECT_EQ(calls(), (std::vector<std::string>{"effect BtnSound.mp3", "music.pause"}));
    EXPECT_EQ(menu().soundButton->normalTexture()->file, "BT_Sound_Off1_1_1-ipad.png");
    tap(kSound.x, kSound.y);
    EXPECT_EQ(calls(), (std::vector<std::string>{"effect BtnSound.mp3", "music.resume"}));
    EXPECT_EQ(menu().soundButton->pressedTexture()->file, "BT_Sound_On1_1_1-ipad.png");
    // Handed to the writer in the frame of the tap: on disk as soon as the writer is through.
    engine().store().waitForWrites();
    // Without the wait above, the file might not be there yet, since another party does the
    // writing.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "settings.txt"));
}

TEST_F(MainMenuTest, TheMKeyWorksTheSoundButtonOnTheMenuAndSwitchesTheSoundOnOtherScreens) {
    Launch();
    calls();
    platform->window().pressKey(engine::Key::M);
    frames(1);
    EXPECT_TRUE(engine().store().getBool("SoundOn")) << "the menu's two-second lock holds for the key too";
    // Not even the click is heard while the lock holds.
    EXPECT_TRUE(calls().empty());

    seconds(2.1);
    platform->window().pressKey(engine::Key::M);
    frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"effect BtnSound.mp3", "music.pause"}));
    EXPECT_EQ(menu().soundButton->normalTexture()->file, "BT_Sound_Off1_1_1-ipad.png");

    tap(kPlay.x, kPlay.y);
    ASSERT_EQ(screen(), "LeftRoom");
    // Drops the calls made while going into the room, which would otherwise stand before the two
    // expected below.
    calls();
    platform->window().pressKey(engine::Key::M);
    frames(1);
    // The room hid the banner as it came in, and does not again.
    EXPECT_EQ(calls(), (std::vector<std::string>{"effect BtnSound.mp3", "music.resume"}));
    EXPECT_TRUE(engine().store().getBool("SoundOn"));
}

TEST_F(MainMenuTest, AWindowResizedUnderTheMenuLaysItOutAgainAtOnceAndPlayStillWorks) {
    Launch({1136, 640});
    seconds(2.1);
    // Kept to show that the resize lays out the same menu object and doesn't build a new one,
    // which would start the two-second lock over.
    const engine::Node* before = &menu();
    platform->window().setSize({640, 1136});
    // The star bursts and the title move in the menu's own space: they never hold it back.
    frames(1);
    EXPECT_EQ(engine().sceneSize(), (engine::Size{640, 1136}));
    EXPECT_EQ(&menu(), before);
    // The button's place on the window, worked out through its parents, is compared with where a
    // menu opened at this size would put it.
    const engine::Vec2 play = menu().convertToWorldSpace(menu().playButton->position());
    const engine::Vec2 fresh = game::WindowMapping::For({640, 1136}).Design({500, 150});
    EXPECT_NEAR(play.x, fresh.x, 1e-3);
    EXPECT_NEAR(play.y, fresh.y, 1e-3);
    tap(play.x, play.y);
    ASSERT_EQ(screen(), "LeftRoom");
    EXPECT_EQ(engine().sceneSize(), (engine::Size{640, 1136}));
}

TEST_F(MainMenuTest, ReturningToTheMenuWithMusicPlayingDoesNotRestartIt) {
    Launch();
    seconds(2.1);
    tap(kPlay.x, kPlay.y);
    ASSERT_EQ(screen(), "LeftRoom");
    // The launch itself played the music; dropping that call leaves only what the return to the
    // menu does.
    calls();
    tap(40, 632); // the left room's home button
    ASSERT_EQ(screen(), "MainMenu");
    auto c = calls();
    EXPECT_FALSE(contains(c, "music.play Thornvale BK Music.mp3"));
    EXPECT_TRUE(engine().audio().isBackgroundMusicPlaying());
}

TEST_F(MainMenuTest, PlayIsIgnoredDuringTheFirstTwoSeconds) {
    Launch();
    // Just under two seconds, and the 0.2 further down takes the clock just past them, so the same
    // tap is tried on either side of the lock's end.
    seconds(1.9);
    tap(kPlay.x, kPlay.y);
    EXPECT_EQ(screen(), "MainMenu");
    tap(kSound.x, kSound.y);
    EXPECT_TRUE(engine().store().getBool("SoundOn"));
    seconds(0.2);
    tap(kPlay.x, kPlay.y);
    EXPECT_EQ(screen(), "LeftRoom");
}

// A web page streams the rest of the pack in behind the menu: the menu works meanwhile, and play
// opens the room only once every picture it is laid out from is in.
TEST_F(MainMenuTest, PlayWaitsForTheWholePackWhileTheSoundButtonWorks) {
    Launch();
    // Set only after the launch, so the menu is already up when the pack is declared incomplete.
    engine().setPackComplete(false);
    seconds(2.1);
    tap(kPlay.x, kPlay.y);
    frames(3);
    EXPECT_EQ(screen(), "MainMenu");
    EXPECT_TRUE(engine().packAwaited());
    EXPECT_FALSE(menu().playButton->isEnabled());
    tap(kSound.x, kSound.y);
    EXPECT_FALSE(engine().store().getBool("SoundOn"));
    // A second tap on play is not a second trip.
    tap(kPlay.x, kPlay.y);

    engine().setPackComplete(true);
    EXPECT_EQ(screen(), "MainMenu"); // at the start of the next frame, not in the page's call
    frames(1);
    EXPECT_EQ(screen(), "LeftRoom");
    EXPECT_FALSE(engine().packAwaited());
    // A few frames more, in case the second tap had been kept and would send the game off again.
    frames(3);
    EXPECT_EQ(screen(), "LeftRoom");
}

// With a host that knows each screen's files, play waits for the first room's own files only.
TEST_F(MainMenuTest, PlayOpensTheFirstRoomOnceItsOwnFilesAreInThoughThePackIsNot) {
    Launch();
    bool roomIn = false;
    // The check holds a reference to roomIn, so changing the variable is enough to change its
    // answer, with no call to the engine. It must be removed before the test ends and roomIn is
    // gone.
    engine().setScreenFilesCheck([&roomIn](const std::string& s) { return s == "LeftRoom" && roomIn; });
    engine().setPackComplete(false);
    seconds(2.1);
    tap(kPlay.x, kPlay.y);
    frames(3);
    EXPECT_EQ(screen(), "MainMenu");
    EXPECT_EQ(engine().awaitedScreen(), "LeftRoom");
    // The menu works meanwhile.
    tap(kSound.x, kSound.y);
    EXPECT_FALSE(engine().store().getBool("SoundOn"));
    roomIn = true;
    frames(1);
    EXPECT_EQ(screen(), "LeftRoom");
    // Shows that the room was opened on the strength of its own files, and not because the pack
    // had been completed in between.
    EXPECT_FALSE(engine().packComplete());
    EXPECT_FALSE(engine().packAwaited());
    engine().setPackComplete(true);
    engine().setScreenFilesCheck(nullptr);
}

TEST_F(MainMenuTest, PlayKeepsProgressUnlessTheGameWasFinished) {
    Launch({1136, 640});
    // Progress lives in global variables, so the test can write it directly and see whether play
    // leaves it alone.
    game::Index_YellowBall = 1;
    game::Index_Pattern = 3;
    seconds(2.1);
    // The design position converted to this window: x is 500 * 1136 / 1024 = 554.7 and y is 150 *
    // 640 / 768 = 125.
    tap(500 * 1136.0f / 1024, 150 * 640.0f / 768);
    ASSERT_EQ(screen(), "LeftRoom");
    EXPECT_EQ(game::Index_YellowBall, 1);

    // A finished game: every variable set, then replay from the menu.
    for (const auto& v : game::kProgressVariables)
        *v.value = 3;
    // These three come after the loop because it has just set them to 3 along with the rest.
    // Index_Replay at 1 marks the finished game.
    game::Index_Replay = 1;
    game::IS_ALERTOPEN = 0;
    // A value that is neither the loop's 3 nor the reset's 0, so it is plain afterwards that this
    // one variable was left untouched.
    game::deviceCheck = 5;
    game::SceneManager::OnMainMenu();
    seconds(2.1);
    tap(500 * 1136.0f / 1024, 150 * 640.0f / 768);
    ASSERT_EQ(screen(), "LeftRoom");
    for (const auto& v : game::kProgressVariables) {
        SCOPED_TRACE(std::string(v.name));
        EXPECT_EQ(*v.value, v.name == "deviceCheck" ? 5 : 0);
    }
}

TEST_F(MainMenuTest, OneSplashServesEveryWindowUnstretched) {
    // Wide, design-shaped, very wide and upright windows, each with its own ratio of width to
    // height.
    for (engine::Size window : {engine::Size{1136, 640}, {1024, 768}, {2436, 1125}, {768, 1024}}) {
        SCOPED_TRACE(gametest::ShapeName(window));
        Relaunch(window);
        EXPECT_EQ(menu().backgroundSprite->pictureFile(), "BG_Splash_1_1-ipad.jpg");
        // Both axes must have the same scale, or the picture would be stretched in one direction.
        EXPECT_EQ(menu().backgroundSprite->scaleX(), menu().scaleMin);
        EXPECT_EQ(menu().backgroundSprite->scaleY(), menu().scaleMin);
    }
}

TEST_F(MainMenuTest, TheTitleFallsThenBouncesAndStays) {
    Launch();
    // From just above the window's top edge.
    EXPECT_EQ(menu().titleSprite->position(), (engine::Vec2{690, 768 + 85}));
    seconds(1.5);
    // The fall ends at 520, half a second later the title is up at 540, and after another half
    // second it is back at 520 for good.
    EXPECT_EQ(menu().titleSprite->position(), (engine::Vec2{690, 520}));
    seconds(0.5);
    EXPECT_EQ(menu().titleSprite->position(), (engine::Vec2{690, 540}));
    seconds(0.5);
    EXPECT_EQ(menu().titleSprite->position(), (engine::Vec2{690, 520}));
    seconds(3);
    EXPECT_EQ(menu().titleSprite->position(), (engine::Vec2{690, 520}));
}

TEST_F(MainMenuTest, AtMostOneBurstOfStarsExistsAndEachIsGoneAfterTwoPointSevenSeconds) {
    Launch();
    int most = 0;
    // Ten seconds at sixty frames a second, long enough for several of the three-second rounds.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        int n = stars();
        most = std::max(most, n);
        // The tiny addition guards against rounding in the summed time. A clock at 5.9999999999
        // would otherwise give nearly 3.0 instead of 0, and the frame of a new burst would be
        // taken for the empty gap at the end of the last one.
        double sinceBurst = std::fmod(engine().time() + 1e-9, 3.0);
        if (sinceBurst >= 2.7 + 1e-6) {
            EXPECT_EQ(n, 0) << "at " << engine().time();
        }
        frames(1);
    }
    // Exactly one burst's worth: fewer would mean no full burst was seen, more that two
    // overlapped.
    EXPECT_EQ(most, 14);
    // Every star of a burst carries its own tag.
    game::SceneManager::OnMainMenu();
    std::vector<int> tags;
    for (const auto& c : menu().children())
        if (c->zOrder() == game::MainMenu::kStarZOrder) tags.push_back(c->tag());
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(MainMenuTest, ATouchOutsideTheButtonsOnlyWritesTheDebugLine) {
    Launch();
    seconds(2.1);
    // Both records are emptied, so a single log line and no call at all can be asked for.
    logLines.clear();
    calls();
    tap(800, 300);
    EXPECT_EQ(screen(), "MainMenu");
    EXPECT_EQ(logLines, (std::vector<std::string>{"X=800.000000 ,Y=300.000000"}));
    EXPECT_TRUE(calls().empty());
}

} // namespace

namespace {

constexpr engine::Vec2 kCredits{165, 705};

// The section names of the notices file, as a reader of the file sees them.
std::vector<std::string> NoticeSections() {
    std::ifstream in(QUORVANE_NOTICES_FILE);
    std::vector<std::string> names;
    // The marks take three characters at each end, so "== Lib ==" has 9 and gives substr(3, 3),
    // "Lib". The length check comes first because "== ==" passes both other tests with only 5
    // characters, and 5 - 6 would wrap round to a huge count.
    for (std::string line; std::getline(in, line);)
        if (line.size() > 6 && line.starts_with("== ") && line.ends_with(" =="))
            names.push_back(line.substr(3, line.size() - 6));
    return names;
}

} // namespace

TEST_F(MainMenuTest, TheCreditsListEveryThirdPartyWorkAndTheGamesVersion) {
    const std::vector<std::string> sections = NoticeSections();
    // With no sections read, the loop over them would pass without looking at anything.
    ASSERT_GE(sections.size(), 5u) << QUORVANE_NOTICES_FILE;
    Launch();
    seconds(2.1);
    tap(kCredits.x, kCredits.y);
    // The menu holds the page weakly; the locked pointer keeps it alive while its lines are read.
    auto credits = menu().credits.lock();
    ASSERT_NE(credits, nullptr);
    // Anywhere on the page as it scrolls.
    std::string text;
    for (const std::string& line : credits->allLines())
        text += line + "\n";
    for (const std::string& name : sections)
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_NE(text.find("Quorvane " + std::string(game::GameVersion())), std::string::npos) << text;
    EXPECT_NE(text.find("MIT"), std::string::npos);
    // The search above finds a section missing from the page; comparing the counts also finds a
    // work in the game's list that has no section in the file.
    EXPECT_EQ(game::ThirdPartyWorks().size(), sections.size());
}

TEST_F(MainMenuTest, TheCreditsTakeEveryTouchUntilClosedByTheShadeTheButtonOrEscape) {
    Launch();
    seconds(2.1);
    // The button waits out the menu's two-second lock like the others.
    Relaunch();
    seconds(1);
    tap(kCredits.x, kCredits.y);
    EXPECT_TRUE(menu().credits.expired());
    seconds(1.1);

    const engine::Vec2 card{512, 384};
    // Each way of closing is tried on a page opened for it, so one that failed would be caught in
    // its own round.
    const std::function<void()> closes[] = {
        [&] { tap(20, 20); },                                      // the shade, outside the card
        [&] { tap(512 + 280, 384 + 262); },                        // the card's close button
        [&] { platform->window().pressKey(engine::Key::Escape); }, // the back key too
    };
    for (const auto& close : closes) {
        tap(kCredits.x, kCredits.y);
        ASSERT_FALSE(menu().credits.expired());
        // The page must still be open after both taps, so they may neither close it nor get
        // through to the menu below.
        tap(card.x, card.y);   // the card itself does nothing
        tap(kPlay.x, kPlay.y); // under the shade: play is not reached
        EXPECT_EQ(screen(), "MainMenu");
        EXPECT_FALSE(menu().credits.expired());
        close();
        frames(1);
        EXPECT_TRUE(menu().credits.expired());
    }
    // The same tap that did nothing under the shade now leaves the menu, so closing the page gave
    // the touches back.
    tap(kPlay.x, kPlay.y);
    EXPECT_NE(screen(), "MainMenu");
}
