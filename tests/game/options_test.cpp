// The options panel: the volumes apart, each setting kept over a restart, settings files from
// before the options read as they did, the panel pausing the screen behind and closing by its
// button, its shade or Escape, its words fitting at every shape in every language, and the new
// game it asks about.
#include "game_fixture.h"
#include "window_shapes.h"

#include "app/autosave.h"
#include "app/layout.h"
#include "app/picture_words.h"
#include "app/play_record.h"
#include "app/progress.h"
#include "app/screen_info.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "app/strings.h"
#include "hints/hint_layer.h"
#include "menu/main_menu.h"
#include "menu/options_layer.h"
#include "rooms/item_closer.h"
#include "rooms/room.h"

#include <engine/actions.h>
#include <engine/call_record.h>
#include <engine/engine.h>
#include <engine/sprite.h>

#include <fstream>
#include <sstream>

namespace {

// A fixed point, so it holds only for tests that launch at the default size; those that launch in
// other windows open the panel with Open() instead.
constexpr engine::Vec2 kGear{260, 705}; // on the title screen, at 1024 by 768

class OptionsTest : public gametest::GameTest {
protected:
    // Looked up anew on each call, since a tap may have replaced the scene. The scene must have at
    // least one child, as front() of an empty list is undefined.
    engine::Node& screen() { return *engine().runningScene()->children().front(); }
    // Throws rather than returning null, so a test on a screen with no panel ends with a message
    // at that step instead of reading through a null pointer. The reference belongs to the running
    // screen and must not be kept over a change of scene.
    game::OptionsLayer& options() {
        game::OptionsLayer* o = game::OptionsLayer::OfRunningScreen();
        if (!o) throw std::runtime_error("no options on this screen");
        return *o;
    }
    // A node's position is in its parent's space, so it is the parent that converts it to the
    // window point a finger would touch. The node needs a parent, and the tap follows it to
    // wherever the layout puts it, at any window shape.
    void tapOn(const engine::Node& node) {
        const engine::Vec2 at = node.parent()->convertToWorldSpace(node.position());
        tap(at.x, at.y);
    }
    // The calls since the last look, with their values.
    std::vector<engine::RecordedCall> recorded() { return engine::CallRecord::get().take(); }
    // Waits for the store's pending writes first, or the text read could be older than the last
    // change. A file that does not exist reads as an empty string.
    std::string settingsFile() {
        engine().store().waitForWrites();
        std::ifstream in(dataDir / "settings.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(OptionsTest, EachVolumeStepChangesOnlyItsOwnVolume) {
    Launch();
    seconds(2.1);
    tap(kGear.x, kGear.y);
    ASSERT_TRUE(options().isOpen());
    // Throws away what the launch and the opening tap recorded, so the next look holds the calls
    // of one step alone and its size can be checked exactly.
    recorded();
    tapOn(*options().musicLess);
    std::vector<engine::RecordedCall> calls = recorded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "effect"); // the click
    EXPECT_EQ(calls[1].kind, "music.volume");
    // Music starts at 70 and a step is 10, so one step down gives 0.6. The effects are then read
    // from the engine to show that they stayed at their own 0.8.
    EXPECT_FLOAT_EQ(calls[1].value, 0.6f);
    EXPECT_EQ(engine().audio().effectsVolume(), 0.8f);

    tapOn(*options().effectsMore);
    calls = recorded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].kind, "effects.volume");
    EXPECT_FLOAT_EQ(calls[1].value, 0.9f);
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.6f);
    // The engine's volumes change with the tap itself, but the panel's figures are brought up to
    // date in a frame, so one has to run before they are read.
    frames(1);
    EXPECT_EQ(options().musicValue->string(), "60 %");
    EXPECT_EQ(options().effectsValue->string(), "90 %");

    // The steps stop at either end.
    for (int i = 0; i < 12; ++i)
        tapOn(*options().musicLess);
    // Music stood at 60, so twelve steps of 10 would end at -60 without the stop at 0.
    EXPECT_EQ(game::MusicVolume(), 0);
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), 0.0f);
    for (int i = 0; i < 12; ++i)
        tapOn(*options().effectsMore);
    // Effects stood at 90, and twelve steps more would make 210 without the stop at 100.
    EXPECT_EQ(game::EffectsVolume(), 100);
}

TEST_F(OptionsTest, EverySettingStaysOverARestartAndTheSoundSwitchStillTurnsEverythingOff) {
    Launch();
    seconds(2.1);
    tap(kGear.x, kGear.y);
    // Four steps of 10 down from 70 leave 30, and the single effects step takes 80 to 70. These
    // are the numbers looked for after the restart, both different from the values a fresh game
    // has.
    for (int i = 0; i < 4; ++i)
        tapOn(*options().musicLess);
    tapOn(*options().effectsLess);
    tapOn(*options().languageButton); // English to German
    tapOn(*options().motionButton);
    EXPECT_EQ(game::CurrentLanguage(), "de");
    EXPECT_TRUE(game::ReduceMotion());

    // Starts the game again on the same data folder, so whatever is right below was read back from
    // the settings file.
    Relaunch();
    EXPECT_EQ(game::MusicVolume(), 30);
    EXPECT_EQ(game::EffectsVolume(), 70);
    // The engine's volumes are checked besides the settings, since a value could be read back
    // correctly and still not be applied to the sound at launch.
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 0.7f);
    EXPECT_EQ(game::CurrentLanguage(), "de");
    EXPECT_TRUE(game::ReduceMotion());
    // German is index 1 for ChooseLanguage but stands in the file as 2, one more than its index.
    // Each line is searched with its line end, so that 30 cannot match a longer number such as
    // 300.
    const std::string file = settingsFile();
    for (const char* line :
         {"int MusicVolume 30\n", "int EffectsVolume 70\n", "int Language 2\n", "bool ReduceMotion true\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << file;

    // The sound switch still switches the music alone: the effects keep their chosen volume.
    seconds(2.1);
    // The same point switches the music off and then on again. It has to come back at the chosen
    // 0.3, not at the volume a fresh game starts with.
    tap(70, 705);
    EXPECT_FALSE(engine().audio().isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 0.7f);
    tap(70, 705);
    EXPECT_TRUE(engine().audio().isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.3f);
}

TEST_F(OptionsTest, ASettingsFileFromBeforeTheOptionsReadsTheSameAndGainsNoKeys) {
    // The folder and the file must be there before Launch, which is when the game reads its
    // settings.
    std::filesystem::create_directories(dataDir);
    const std::string old = "# Quorvane settings\nint IsFirstAttttttt 1\nint Tag1 2\nbool SoundOn false\n";
    std::ofstream(dataDir / "settings.txt") << old;
    game::SetSystemLanguages({"es-ES"});
    // The system's languages and motion are set before Launch too, so the game starts under them.
    // Both differ from what the other tests start with, which shows where the values below come
    // from.
    game::SetSystemReducesMotion(true);
    Launch();
    seconds(2.5);
    EXPECT_FALSE(engine().audio().isBackgroundMusicPlaying());
    // The music off, as the switch says; the effects play, as they always did.
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), game::kDefaultEffectsVolume / 100.0f);
    EXPECT_EQ(game::MusicVolume(), game::kDefaultMusicVolume);
    EXPECT_EQ(game::EffectsVolume(), game::kDefaultEffectsVolume);
    EXPECT_EQ(engine().store().getInteger("Tag1"), 2);
    // Until the player picks, the system's language and motion hold.
    EXPECT_EQ(game::CurrentLanguage(), "es");
    EXPECT_TRUE(game::ReduceMotion());
    // Writes out anything that starting the game may have put into the store. The file must then
    // equal the old text byte for byte, so even a default written back as a new key would fail
    // here.
    engine().store().flush();
    EXPECT_EQ(settingsFile(), old);
    // The system's setting is shared by the whole process, so it is put back for the tests that
    // follow.
    game::SetSystemReducesMotion(false);
}

TEST_F(OptionsTest, TheScreenBehindStandsStillUntilThePanelClosesByButtonShadeOrEscape) {
    Launch();
    seconds(2.1);
    tap(500, 150); // play: the left room
    ASSERT_EQ(game::DescribeRunningScreen().screen, "LeftRoom");
    auto* room = engine::kindCast<game::Room>(&screen());
    ASSERT_NE(room, nullptr);
    // A sprite of the test's own, with both a running action and a scheduled callback, as the
    // pause has to stop the two of them.
    auto mover = engine::Sprite::create("SP_Star_Big.png");
    room->addChild(mover);
    // Ten seconds outlast the test: the room runs for one second before the loop and one after
    // each of the three closings, about four in all. The sprite is therefore still on its way at
    // the last check that it moved on.
    mover->runAction(engine::moveTo(10, {1000, 0}));
    int ticks = 0;
    mover->schedule(
        "tick", [&](float) { ++ticks; }, 0);
    seconds(1);
    const float before = mover->position().x;
    EXPECT_GT(before, 0);

    struct Way {
        const char* name;
        std::function<void(game::OptionsLayer&)> close;
    };
    // The point (20, 20) lies on the shade, outside the panel's card. The key press is followed by
    // a frame, in which the game handles it.
    const Way ways[] = {
        {"close button", [&](game::OptionsLayer& o) { tapOn(*o.closeButton); }},
        {"shade", [&](game::OptionsLayer&) { tap(20, 20); }},
        {"Escape",
         [&](game::OptionsLayer&) {
             platform->window().pressKey(engine::Key::Escape);
             frames(1);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        tapOn(*room->optionsLayer->gearButton);
        ASSERT_TRUE(room->optionsLayer->isOpen());
        // Read after the panel has opened, since the tap on the gear may itself take frames in
        // which the sprite still moves.
        const float at = mover->position().x;
        const int ticked = ticks;
        seconds(1);
        // Compared exactly, without a tolerance: a paused screen does not move by even one frame's
        // step.
        EXPECT_EQ(mover->position().x, at);
        EXPECT_EQ(ticks, ticked);
        // The panel itself goes on: a setting changed elsewhere shows in its next frame.
        game::SetMusicVolume(game::MusicVolume() == 50 ? 40 : 50);
        // The volume goes from 70 to 50, then 40, then 50 over the three rounds. Each round thus
        // has a new figure to show, and one left from the round before cannot pass.
        frames(1);
        EXPECT_EQ(room->optionsLayer->musicValue->string(), std::to_string(game::MusicVolume()) + " %");
        way.close(*room->optionsLayer);
        EXPECT_FALSE(room->optionsLayer->isOpen());
        seconds(1);
        // Both must go on from where they stopped, so closing has to resume the actions as well as
        // the scheduled callbacks.
        EXPECT_GT(mover->position().x, at);
        EXPECT_GT(ticks, ticked);
    }
    // Escape with the panel closed still reaches the room (nothing is open there: no change).
    EXPECT_EQ(game::DescribeRunningScreen().screen, "LeftRoom");
}

TEST_F(OptionsTest, TheNewGameQuestionAsksBeforeAnythingIsLost) {
    Launch();
    seconds(2.1);
    tap(500, 150);
    // One item found makes the game differ from a new one, which is what gives it something to
    // lose. The frame lets the game take note of it.
    game::Index_SkyBall = 1;
    frames(1);
    ASSERT_TRUE(game::AutoSave::HasGameInProgress());
    auto* room = engine::kindCast<game::Room>(&screen());
    ASSERT_NE(room, nullptr);
    // This reference belongs to the present room's panel. Answering yes replaces the room, so the
    // last check asks for the running screen's panel instead of using it again.
    game::OptionsLayer& o = *room->optionsLayer;
    tapOn(*o.gearButton);
    ASSERT_TRUE(o.newGameButton->isVisible());
    tapOn(*o.newGameButton);
    ASSERT_NE(o.questionMenu, nullptr);
    // While the question is open, the way out is its no button, so leaving by it cannot start a
    // new game.
    EXPECT_EQ(o.WayOut(), o.noButton.get());
    tapOn(*o.noButton);
    // No takes away the question alone: the panel under it stays open and the progress is as it
    // was. The question can then be asked a second time.
    EXPECT_EQ(o.questionMenu, nullptr);
    EXPECT_TRUE(o.isOpen());
    EXPECT_EQ(game::Index_SkyBall, 1);
    tapOn(*o.newGameButton);
    tapOn(*o.yesButton);
    // The old room goes and the new one comes in during these frames.
    frames(2);
    EXPECT_EQ(game::Index_SkyBall, 0);
    EXPECT_EQ(game::DescribeRunningScreen().screen, "LeftRoom");
    EXPECT_FALSE(game::OptionsLayer::OfRunningScreen()->isOpen());
}

// The praise of a solve is spoken in the language in use, from a file the pack has, and buzzes
// as the lock's "not yet" does; other effects play as named and do not.
TEST_F(OptionsTest, ThePraiseIsSpokenInTheLanguageAndASolveOrANotYetVibrates) {
    struct Case {
        // An index into the list of languages: the files named below show 0 as English, 1 as
        // German and 2 as Spanish.
        std::size_t language;
        const char* effect;
        const char* played;
        bool buzz;
    };
    const Case cases[] = {
        {0, game::kSoundSuperb, "superb1.mp3", true},        {1, game::kSoundSuperb, "superb1-de.mp3", true},
        {2, game::kSoundWellDone, "welldone1-es.mp3", true}, {1, game::kSoundLockNotYet, "LockNotYet.mp3", true},
        {2, game::kSoundButton, "BtnSound.mp3", false},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        game::ChooseLanguage(c.language);
        EXPECT_TRUE(std::ifstream(assetDirectory + "/" + c.played).good()) << "the pack has it";
        // Clears the record after the language is chosen, so the first call in the next look is
        // the effect itself.
        recorded();
        game::PlayEffect(c.effect);
        const auto calls = recorded();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].kind, "effect");
        EXPECT_EQ(calls[0].argument, c.played);
        // The left side is true only for exactly two calls with the vibration second. The button's
        // sound, with its single call, gives false, which is what its row expects.
        EXPECT_EQ(calls.size() == 2 && calls[1].kind == "vibrate", c.buzz);
    }
}

TEST_F(OptionsTest, ReducedMotionStopsTheMenusStarsAndPulseAndTheVibration) {
    // Set before Launch, so that the menu is built with motion already reduced.
    game::SetSystemReducesMotion(true);
    Launch();
    // Long enough for the menu to have settled and for star bursts to have appeared if they were
    // going to.
    seconds(4);
    auto* menu = engine::kindCast<game::MainMenu>(&screen());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->playButton->runningActionCount(), 0);
    for (const auto& child : menu->children())
        EXPECT_NE(child->zOrder(), game::MainMenu::kStarZOrder) << "a star burst";
    recorded();
    game::Vibrate(30);
    for (const auto& call : recorded())
        EXPECT_NE(call.kind, "vibrate");
    // With the system still asking for less motion, the player's own setting wins, and the same
    // call that recorded no vibration before now records one of 30.
    game::SetReduceMotion(false); // the player's choice over the system's
    game::Vibrate(30);
    const auto calls = recorded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "vibrate");
    EXPECT_EQ(calls[0].value, 30);
    game::SetSystemReducesMotion(false);
}

TEST_F(OptionsTest, EveryWordOfThePanelFitsItsBoxInEveryLanguageAtEveryShape) {
    std::vector<engine::Size> shapes(gametest::kWindowShapes.begin(), gametest::kWindowShapes.end());
    // A wide, low window is added to the shared shapes, where height for the words is scarce.
    shapes.push_back({844, 390});
    for (const engine::Size window : shapes) {
        Launch(window);
        seconds(2.1);
        for (std::size_t language = 0; language < quorvane::strings::kLanguages.size(); ++language) {
            game::ChooseLanguage(language);
            // Both states of the motion setting are measured, so whatever words either of them
            // puts on the panel are covered in each language.
            for (bool reduce : {false, true}) {
                game::SetReduceMotion(reduce);
                // No frame runs inside these loops, so Refresh is called by hand. Without it the
                // labels could still hold the words of the language or setting before.
                options().Open();
                options().Refresh();
                for (const auto& label : options().labels()) {
                    SCOPED_TRACE(label.text->string() + " in " + std::string(game::CurrentLanguage()) + " at " +
                                 gametest::ShapeName(window));
                    EXPECT_TRUE(game::Fits(*label.text, label.box))
                        << label.text->contentSize().width << " by " << label.text->contentSize().height << " in "
                        << label.box.width << " by " << label.box.height;
                    // Words may be shrunk to fit their box, but not below this share of the size
                    // they were designed at. The 0.01 allows for float rounding.
                    EXPECT_GE(label.text->pixelHeight(), label.size * game::kSmallestTextShare - 0.01f);
                }
                options().Close();
            }
        }
    }
}

// Whitespace runs as one space, and the rules under headings ("=====") left out.
std::string Normalised(const std::string& text) {
    // For example, "Title", "=====" and "some   text" on three lines come out as "Title some
    // text". Two texts broken into lines at different places can then be compared.
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // An empty line needs no skipping, as it yields no words. The carriage return is in the
        // set so that a rule from a file with such line ends is dropped too.
        if (!line.empty() && line.find_first_not_of("=- \r") == std::string::npos) continue;
        std::istringstream words(line);
        for (std::string word; words >> word;)
            out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

TEST_F(OptionsTest, TheCreditsHoldTheLicenceAndEveryNoticeInFullAndScrollThroughThem) {
    for (const engine::Size window : {engine::Size{1024, 768}, engine::Size{844, 390}}) {
        Launch(window);
        seconds(2.1);
        options().Open();
        tapOn(*options().creditsButton);
        // The panel holds the credits weakly, while this pointer keeps them alive. It has to be
        // let go before the Escape below, or expired() would stay false although they had closed.
        auto credits = options().credits.lock();
        ASSERT_NE(credits, nullptr);
        std::string all;
        for (const std::string& line : credits->allLines())
            all += line + "\n";
        for (const char* file : {QUORVANE_NOTICES_FILE, QUORVANE_LICENCE_FILE}) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            // Guards the search that follows: an empty text is found in any string, so a file that
            // could not be read would otherwise pass.
            ASSERT_GT(text.str().size(), 500u) << file;
            EXPECT_NE(Normalised(all).find(Normalised(text.str())), std::string::npos) << file;
        }
        // A page of lines that fits the card, moved by the arrows and by a drag, never past the ends.
        const std::size_t shown = credits->linesShown();
        ASSERT_GT(shown, 10u);
        // Used on the first page and again on the last, whose lines are different ones.
        auto pageFits = [&] {
            EXPECT_TRUE(game::Fits(*credits->body, credits->bodyBox()))
                << credits->body->contentSize().width << " by " << credits->body->contentSize().height;
        };
        pageFits();
        tapOn(*credits->downButton);
        EXPECT_EQ(credits->firstLine(), shown - 1);
        tapOn(*credits->upButton);
        EXPECT_EQ(credits->firstLine(), 0u);
        tapOn(*credits->upButton);
        EXPECT_EQ(credits->firstLine(), 0u);
        const engine::Vec2 at = credits->card->position();
        // The height of one line, taken from the page as laid out, so the drag is a whole number
        // of lines at either window size.
        const float line = credits->body->contentSize().height / static_cast<float>(shown);
        platform->touchDown(at);
        frames(1);
        platform->touchMove(at + engine::Vec2{0, 5 * line});
        frames(1);
        platform->touchUp(at + engine::Vec2{0, 5 * line});
        frames(1);
        EXPECT_EQ(credits->firstLine(), 5u);
        EXPECT_NE(credits->parent(), nullptr) << "a drag on the card closes nothing";
        // Far more pages than there are. The last page stays full, with its first line at the
        // total less the lines shown, instead of running out into empty space.
        for (int i = 0; i < 1000; ++i)
            credits->ScrollPage(1);
        EXPECT_EQ(credits->firstLine() + shown, credits->allLines().size());
        pageFits();
        // Escape closes the credits first, then the panel.
        credits.reset();
        platform->window().pressKey(engine::Key::Escape);
        frames(1);
        EXPECT_TRUE(options().credits.expired());
        EXPECT_TRUE(options().isOpen());
        platform->window().pressKey(engine::Key::Escape);
        frames(1);
        EXPECT_FALSE(options().isOpen());
    }
}

TEST_F(OptionsTest, TheTimeInTheRoomsAndTheHintsTakenAreKeptWithTheGameAndShownAtTheEnd) {
    Launch();
    seconds(5); // the title screen is no play
    EXPECT_EQ(game::PlayedSeconds(), 0);
    tap(500, 150);
    auto* room = engine::kindCast<game::Room>(&screen());
    ASSERT_NE(room, nullptr);
    seconds(10);
    EXPECT_NEAR(game::PlayedSeconds(), 10, 0.1);
    // Paused by the options: no time passes.
    tapOn(*room->optionsLayer->gearButton);
    seconds(10);
    tapOn(*room->optionsLayer->closeButton);
    EXPECT_NEAR(game::PlayedSeconds(), 10, 0.1);
    // A hint is each level shown; opening the card again on the same level is none.
    game::HintLayer& hints = *room->hintLayer;
    // Opening the card shows the first level and the next button a second one, which makes two.
    // The later opening shows the second level again and adds nothing.
    tapOn(*hints.hintButton);
    tapOn(*hints.moreButton);
    tapOn(*hints.closeButton);
    tapOn(*hints.hintButton);
    tapOn(*hints.closeButton);
    EXPECT_EQ(game::Record().hints, 2);
    game::Index_SkyBall = 1; // something worth saving
    frames(1);
    seconds(1);
    Relaunch();
    // Ten seconds before the pause and one after it make about 11. The tolerance is wider than
    // above, as the saved time depends on when the last save was made.
    EXPECT_NEAR(game::PlayedSeconds(), 11, 1);
    EXPECT_EQ(game::Record().hints, 2);
    EXPECT_EQ(game::PlayTimeText(11), "0:11");
    // 3725.4 seconds are 3600, 2 times 60, and 5.4: the fraction is dropped, and minutes and
    // seconds get two digits once there are hours.
    EXPECT_EQ(game::PlayTimeText(3725.4), "1:02:05");
    // The end panel's words say them.
    seconds(2.1);
    tap(500, 150);
    // With the clock stopped, the frames below cannot add to the 754 seconds set next, which are
    // 12 times 60 and 34.
    game::StopPlayClock();
    game::Record().seconds = 754;
    auto panel = engine::Sprite::create("Alert_1_2-ipad.png");
    screen().addChild(panel);
    game::AddPictureWords(*panel);
    frames(1);
    // Gathers the texts in the order they hang on the panel, so the comparison checks their order
    // and number as well as the words.
    std::vector<std::string> words;
    for (const auto& child : panel->children())
        if (auto* w = engine::kindCast<game::PictureWords>(child.get()))
            for (const auto& text : w->texts())
                words.push_back(text->string());
    EXPECT_EQ(words, (std::vector<std::string>{"You escaped!", "Time played: 12:34", "Hints used: 2"}));
    // A new game starts the record again.
    game::AutoSave::StartNewGame();
    EXPECT_EQ(game::PlayedSeconds(), 0);
    EXPECT_EQ(game::Record().hints, 0);
}

TEST_F(OptionsTest, AHeldItemTappedInARoomsBarIsShownCloserWithALineThatFitsInEveryLanguage) {
    std::vector<engine::Size> shapes(gametest::kWindowShapes.begin(), gametest::kWindowShapes.end());
    shapes.push_back({844, 390});
    for (const engine::Size window : shapes) {
        SCOPED_TRACE(gametest::ShapeName(window));
        Launch(window);
        seconds(2.1);
        // Taken from the button itself, as its place differs from one window shape to the next.
        const engine::Vec2 play = engine::kindCast<game::MainMenu>(&screen())->playButton->position();
        tap(play.x, play.y);
        game::Index_SkyBall = game::ItemState::kHeld;
        frames(1);
        auto* room = engine::kindCast<game::Room>(&screen());
        ASSERT_NE(room, nullptr);
        const engine::Sprite& icon = room->icon(game::Item::SkyBall);
        ASSERT_TRUE(icon.isVisible());
        tapOn(icon);
        game::ItemCloser& closer = *room->itemCloser;
        ASSERT_TRUE(closer.isOpen());
        EXPECT_EQ(closer.shown(), game::Item::SkyBall);
        EXPECT_EQ(closer.picture->pictureFile(), game::Info(game::Item::SkyBall).image);
        // The closer picture has to be clearly larger than the icon in the bar, by more than half
        // again in width.
        EXPECT_GT(closer.picture->boundingBox().size.width, icon.boundingBox().size.width * 1.5f);
        EXPECT_EQ(game::IS_ALERTOPEN, 0) << "nothing under it opened";
        EXPECT_EQ(game::Index_SkyBall, game::ItemState::kHeld) << "looking is no use";
        for (std::size_t language = 0; language < quorvane::strings::kLanguages.size(); ++language) {
            game::ChooseLanguage(language);
            for (const auto& info : game::AllItems()) {
                // Called on a closer that is already open, so each item replaces the one before
                // without a closing in between.
                closer.Show(info.item);
                EXPECT_EQ(closer.line->string(), game::Tr(game::ItemCloser::LineKey(info.item)));
                EXPECT_TRUE(game::Fits(*closer.line, closer.lineBox())) << closer.line->string();
                EXPECT_GE(closer.line->pixelHeight(), closer.lineSize() * game::kSmallestTextShare - 0.01f);
            }
        }
        // The loop leaves the last language chosen, so the first is put back before the next
        // window shape.
        game::ChooseLanguage(0);
        tap(10, window.height - 10); // anywhere
        EXPECT_FALSE(closer.isOpen());
    }
}

} // namespace
