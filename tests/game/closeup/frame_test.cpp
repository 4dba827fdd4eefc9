// The frame every close-up shares: set-up, the close button, the end panel, touch routing, closing.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "app/saved_game.h"
#include "closeup/closeup_table.h"
#include "closeup/lid.h"

#include <engine/engine.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using engine::Vec2;
using game::Item;

namespace {

// The second base supplies a close-up added to the table, whose number is extraCloseUp(). Tests
// that need a number beyond the game's own rows use it.
class FrameTest : public closeuptest::CloseUpTest, public closeuptest::WithExtraCloseUp {};

// The counters are seeded with 3 and ObjectMove with 1, so zeros afterwards can only come from
// opening the close-up.
TEST_F(FrameTest, OpeningAnyCloseUpClearsTheMoonCountersAndObjectMove) {
    Start();
    for (int i = 1; i <= game::kMoonTagKeys; ++i)
        engine().store().setInteger(game::MoonCounterKey(i), 3);
    EXPECT_EQ(game::MoonCounterKey(11), "Tag11"); // the persisted name
    game::ObjectMove = 1;
    Open(4);
    // The key is spelled out here rather than taken from MoonCounterKey, so a changed prefix in
    // that helper fails the test instead of silently losing stored values.
    for (int i = 1; i <= game::kMoonTagKeys; ++i)
        EXPECT_EQ(engine().store().getInteger("Tag" + std::to_string(i)), 0) << i;
    EXPECT_EQ(game::ObjectMove, 0);
}

// The save takes its bound for the open close-up from the table: a game saved with a close-up
// added to the table open is resumed, not set aside as damaged.
TEST_F(FrameTest, AGameSavedWithAnAddedCloseUpOpenResumes) {
    // Goes through a real save: the first game writes its file, and the second Start reads it back
    // from the same data directory.
    Start();
    game::Index_SkyBall = 1; // something worth saving
    Open(extraCloseUp());
    frames(1);
    // The file is written apart from the frame, so reading it without this wait could find it
    // absent or incomplete.
    engine().files().waitUntilWritten();
    const std::filesystem::path file = dataDir / game::kSavedGameFile;
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    // The line break belongs to the pattern: without it, a number that merely begins with the same
    // digits would match too.
    const std::string open = "int AlertIndex " + std::to_string(extraCloseUp()) + "\n";
    ASSERT_NE(text.str().find(open), std::string::npos) << text.str();

    Start();
    EXPECT_FALSE(std::filesystem::exists(dataDir / "progress.txt.corrupt"));
    EXPECT_EQ(game::AlertIndex, extraCloseUp());
    EXPECT_EQ(game::Index_SkyBall, 1);
    // A number past the table's highest is still refused.
    std::string beyond = text.str();
    // One past the added close-up is the smallest number that must be refused, so this tests the
    // bound exactly. The find cannot fail here, as the assertion above has already found the line.
    beyond.replace(beyond.find(open), open.size(), "int AlertIndex " + std::to_string(extraCloseUp() + 1) + "\n");
    game::SavedGame saved;
    // The parser reports a refusal as text, and only the part that names the variable is compared.
    EXPECT_NE(game::ParseSavedGame(beyond, saved).find("AlertIndex cannot be"), std::string::npos);
}

// Close-up 22 is built three times, with the yellow key at 0, 1 and 2, because only the value 1
// leaves it without a close button.
TEST_F(FrameTest, CloseButtonAndEndPanelInEveryCloseUp) {
    struct Case {
        int closeup;
        int yellowKey;
        bool closeButton;
    };
    std::vector<Case> cases;
    for (const game::CloseUpDefinition& row : game::CloseUps())
        cases.push_back({row.number, 0, true});
    cases.push_back({22, 1, false}); // the door can only be left through the finale
    cases.push_back({22, 2, true});
    // One more than the number of rows lies outside the table as long as the rows are numbered
    // from 1 without gaps.
    const int unknown = static_cast<int>(game::CloseUps().size()) + 1;
    cases.push_back({unknown, 0, false}); // an index no room writes builds only the bar and the panel
    for (const Case& c : cases) {
        SCOPED_TRACE("close-up " + std::to_string(c.closeup) + " yellow key " + std::to_string(c.yellowKey));
        Start();
        game::Index_YellowKey = c.yellowKey;
        game::RingAlert& a = Open(c.closeup);
        if (c.closeButton) {
            ASSERT_NE(a.closeButton, nullptr);
            EXPECT_EQ(a.closeButton->position(), (Vec2{900, 146}));
            EXPECT_EQ(a.closeButton->scaleX(), 1.0f);
            EXPECT_EQ(a.closeButton->normalTexture()->file, "BT_Down_2_1-ipad.png");
        } else {
            EXPECT_EQ(a.closeButton, nullptr);
        }
        EXPECT_EQ(a.backgroundSprite != nullptr, c.closeup != unknown);
        EXPECT_EQ(a.gameOverPanel->position(), (Vec2{512, 384}));
        // The panel and its buttons exist from the start but are collapsed to scale 0, ready for
        // the finale to grow them.
        EXPECT_EQ(a.gameOverPanel->scaleX(), 0.0f);
        EXPECT_EQ(a.replayButton->position(), (Vec2{512, 380}));
        EXPECT_EQ(a.moreGamesButton->position(), (Vec2{512, 260}));
        EXPECT_FALSE(a.replayButton->isVisible());
        EXPECT_FALSE(a.moreGamesButton->isVisible());
        EXPECT_EQ(a.replayButton->scaleX(), 0.0f);
        // Drawn on top of everything else of the close-up.
        EXPECT_EQ(a.children().back().get(), a.gameOverMenu.get());
    }
}

// Compares the whole set of progress variables before and after closing, so a side effect on an
// unrelated one fails as well.
TEST_F(FrameTest, ClosingMarksOnlyTheClueCloseUpsAsSeen) {
    struct Case {
        int closeup;
        int* flag; // null: closing changes no progress but IS_ALERTOPEN and ObjectMove
    };
    const Case cases[] = {
        {4, &game::Index_3shape},
        {8, &game::Index_3Color},
        {12, &game::Index_6853},
        {5, nullptr},
        {9, nullptr},
        {18, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeup);
        Start();
        Open(c.closeup);
        game::ObjectMove = 1;
        // Taken after ObjectMove is set and the close-up is open, so the differences found later
        // come from closing alone.
        std::map<std::string, int> before;
        for (const auto& v : game::kProgressVariables)
            before[std::string(v.name)] = *v.value;
        tap(900, 146);
        EXPECT_EQ(closeup(), nullptr);
        EXPECT_EQ(effects(), std::vector<std::string>{"BtnSound.mp3"});
        for (const auto& v : game::kProgressVariables) {
            const std::string name(v.name);
            int expected = before[name];
            if (name == "IS_ALERTOPEN" || name == "ObjectMove") expected = 0;
            // Addresses are compared, not names. For close-up 4, Index_3shape is expected to
            // become 1 while the other clue flags keep their values; a null flag skips this step.
            if (c.flag && v.value == c.flag) expected = 1;
            EXPECT_EQ(*v.value, expected) << name;
        }
        EXPECT_EQ(game::AlertIndex, c.closeup); // the last close-up is still recorded
    }
}

TEST_F(FrameTest, TheCloseButtonTakesItsTouchOnlyWhileEnabled) {
    Start();
    game::RingAlert& a = Open(5);
    // Closing removes the close-up from its parent. This shared pointer keeps it alive, since
    // a.touchPoint is read once more at the end.
    const auto keep = a.shared_from_this(); // read after it has closed
    a.closeButton->setEnabled(false);
    tap(900, 146);
    ASSERT_EQ(closeup(), &a);
    EXPECT_EQ(a.touchPoint, (Vec2{900, 146})); // reached the close-up's own rules
    a.closeButton->setEnabled(true);
    tap(100, 700);
    tap(900, 146);
    EXPECT_EQ(closeup(), nullptr);
    // The point of the earlier tap is still recorded, so the enabled button kept the closing tap
    // from reaching the close-up's own touch handling.
    EXPECT_EQ(a.touchPoint, (Vec2{100, 700}));
}

TEST_F(FrameTest, EscapeClosesTheCloseUpOnlyWhileItsCloseButtonIsEnabled) {
    Start();
    game::RingAlert& a = Open(5);
    a.closeButton->setEnabled(false);
    platform->window().pressKey(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(closeup(), &a);
    EXPECT_EQ(game::IS_ALERTOPEN, 1);
    // Empties the list of sounds, so that the comparison after the second key press sees only what
    // that press played.
    effects();

    a.closeButton->setEnabled(true);
    platform->window().pressKey(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(closeup(), nullptr);
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    EXPECT_EQ(effects(), std::vector<std::string>{"BtnSound.mp3"});

    // Without a close-up the room ignores the key.
    platform->window().pressKey(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    EXPECT_TRUE(effects().empty());
}

TEST_F(FrameTest, ACloseUpOpenedAfterTheWindowChangedIsLaidOutAsTheRoomUnderItShowsIt) {
    // Before the room is laid out again (it is still fitted into the window), for the room's size.
    Start({1136, 640});
    // No frame runs between the resize and the next Open, so the room still has its old layout and
    // the close-up has to follow it.
    platform->window().setSize({640, 1136});
    game::RingAlert& fitted = Open(5);
    EXPECT_EQ(fitted.windowSize, room().windowSize);
    EXPECT_EQ(fitted.scaleMin, room().scaleMin);
    fitted.OnCancel(*fitted.closeButton);
    // Once it is, for the new window, in the window's own space over the room that was moved.
    frames(1);
    ASSERT_EQ(engine().sceneSize(), (engine::Size{640, 1136}));
    // A scale other than 1 proves that the room really is transformed; otherwise the checks on the
    // close-up below would hold trivially.
    EXPECT_NE(room().toWorldTransform().a, 1.0f);
    game::RingAlert& a = Open(5);
    EXPECT_EQ(a.windowSize, (engine::Size{640, 1136}));
    // An identity transform means that the close-up's coordinates are the window's own, whatever
    // the room's are. Small tolerances absorb float rounding.
    const engine::AffineTransform t = a.toWorldTransform();
    EXPECT_NEAR(t.a, 1, 1e-6);
    EXPECT_NEAR(t.tx, 0, 1e-3);
    EXPECT_NEAR(t.ty, 0, 1e-3);
}

// TouchEnable is called with both values because in close-up 18 even switching touches off must
// enable the close button. The praise there also needs the hammer at 2.
TEST_F(FrameTest, OnlyTheMirrorTiesItsCloseButtonAndPraiseToTouch) {
    struct Case {
        int closeup;
        int hammer;
        bool praise;
        bool closeEnabled;
    };
    const Case cases[] = {
        {18, 2, true, true},
        {18, 1, false, true},
        {5, 2, false, false},
    };
    for (const Case& c : cases) {
        // Packs both numbers into one trace value: close-up 18 with hammer 2 reads 182.
        SCOPED_TRACE(c.closeup * 10 + c.hammer);
        Start();
        game::Index_Hammer = c.hammer;
        game::RingAlert& a = Open(c.closeup);
        for (bool enable : {false, true}) {
            // Switched off before each call, so an enabled button afterwards is the work of that
            // call and not left over from the previous one.
            a.closeButton->setEnabled(false);
            a.TouchEnable(enable);
            EXPECT_EQ(a.touchListener->isEnabled(), enable);
            EXPECT_EQ(a.closeButton->isEnabled(), c.closeEnabled);
            EXPECT_EQ(effects(), c.praise ? std::vector<std::string>{"welldone1.mp3"} : std::vector<std::string>{});
        }
    }
}

TEST_F(FrameTest, ATouchThatEndsLetsGoOfTheDraggedItem) {
    Start();
    game::Index_whiteRedBall = 1;
    game::RingAlert& a = Open(14);
    const auto& lid = puzzleOf<game::Lid>(a);
    engine::Sprite& piece = a.icon(Item::WhiteRedBall);
    platform->touchDown(piece.position());
    EXPECT_EQ(lid.draggedItem(), 1);
    // The finger lifts away from where it went down, so the release has to clear the dragged item
    // wherever it happens.
    platform->touchUp({200, 600});
    EXPECT_EQ(lid.draggedItem(), 0);
    const Vec2 left = piece.position();
    platform->touchMove({300, 600}); // a move without a touch in hand moves nothing
    EXPECT_EQ(piece.position(), left);
}

TEST_F(FrameTest, ADisabledListenerDeliversNothing) {
    Start();
    game::Index_YellowBall = 0;
    game::RingAlert& a = Open(1);
    a.TouchEnable(false);
    tapOn(*a.itemSprite);
    EXPECT_EQ(game::Index_YellowBall, 0);
    // The same tap is repeated after this call, so its success shows that the disabled listener
    // alone had blocked the first one.
    a.TouchTrue();
    tapOn(*a.itemSprite);
    EXPECT_EQ(game::Index_YellowBall, 1);
}

// The design centre (512, 384) is half of 1024 by 768. It must land on (568, 320) in the wide
// window and on (384, 512) in the tall one, through both mappings.
TEST_F(FrameTest, EveryCloseUpCentresItsUniformLayoutInTheWindow) {
    // The first element names its type so that the list has one to deduce; the second could not
    // supply it.
    for (engine::Size window : {engine::Size{1136, 640}, {768, 1024}}) {
        Start(window);
        for (const game::CloseUpDefinition& row : game::CloseUps()) {
            const int i = row.number;
            game::RingAlert& a = Open(i);
            for (engine::Vec2 centre : {a.GetPositionMin({512, 384}), a.GetPositionMin2({512, 384})}) {
                EXPECT_FLOAT_EQ(centre.x, window.width / 2) << i;
                EXPECT_FLOAT_EQ(centre.y, window.height / 2) << i;
            }
            // Takes the close-up off directly, without its close button, so the next one does not
            // open on top of it in the same game.
            a.removeFromParent(true);
        }
    }
}

} // namespace
