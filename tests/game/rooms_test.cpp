/*
 * Drives the three rooms by setting the progress variables, entering a room and tapping at window
 * points, then compares what opened, what shows and which calls were recorded. The fixture
 * launches the game for each test, and its helpers look up the running room again every time,
 * since going to a room replaces the one before. Progress lives in globals shared by all the
 * rooms, so table-driven tests reset it before each row, set it, and only then enter. A second
 * fixture adds the sliding item bar, whose tests depend on how far a slide has got.
 */
#include "game_fixture.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_info.h"
#include "hints/hint_layer.h"
#include "rooms/right_room.h"
#include "rooms/room.h"
#include "window_shapes.h"

#include <engine/engine.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using engine::Vec2;
using game::Item;

namespace {

class RoomsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Launch();
    }
    // The reference is good until the next change of room, so tests that move between rooms call
    // this again.
    game::Room& room() {
        auto* r = dynamic_cast<game::Room*>(engine().runningScene()->children().front().get());
        EXPECT_NE(r, nullptr);
        return *r;
    }
    // The flag of an open close-up is cleared first, because an earlier row may have left it set
    // and the room would then ignore taps. The frame lets the new scene become the running one.
    void enter(void (*go)()) {
        game::IS_ALERTOPEN = 0;
        go();
        frames(1);
    }
    std::string screen() { return std::string(game::DescribeRunningScreen().screen); }
};

struct HitCase {
    const char* room;
    void (*enter)();
    Vec2 point;
    // Run after the reset and before the room is entered, so the room is built with this progress
    // in place.
    std::function<void()> progress;
    int opens; // 0: nothing opens
};

TEST_F(RoomsTest, HitTestsOpenTheFirstObjectWhoseConditionsHold) {
    using S = game::SceneManager;
    // Many points come twice, with and without the progress that closes the object. The hexagram
    // shows that a higher value need not mean done: at 2 nothing opens, while at 3 its close-up
    // opens again.
    const HitCase cases[] = {
        {"left: shapes", &S::OnLeftRoom, {676, 544}, [] {}, 4},
        {"left: showcase", &S::OnLeftRoom, {785, 267}, [] {}, 9},
        {"left: showcase open", &S::OnLeftRoom, {785, 267}, [] { game::Index_NavrangSqr = 1; }, 0},
        {"left: blue ball", &S::OnLeftRoom, {850, 656}, [] {}, 10},
        {"left: blue ball taken", &S::OnLeftRoom, {850, 656}, [] { game::Index_SkyBall = 1; }, 0},
        {"left: moons", &S::OnLeftRoom, {236, 530}, [] {}, 11},
        {"left: moons done", &S::OnLeftRoom, {236, 530}, [] { game::Index_Dismis = 1; }, 0},
        {"left: digits", &S::OnLeftRoom, {570, 295}, [] {}, 12},
        {"left: number lock", &S::OnLeftRoom, {405, 425}, [] {}, 19},
        {"left: number lock after key", &S::OnLeftRoom, {405, 425}, [] { game::Index_BlueKey = 1; }, 19},
        {"left: two-digit lock", &S::OnLeftRoom, {380, 600}, [] {}, 21},
        {"left: empty wall", &S::OnLeftRoom, {950, 450}, [] {}, 0},
        {"middle: yellow ball", &S::OnMain_Room, {157, 630}, [] {}, 1},
        {"middle: yellow ball taken", &S::OnMain_Room, {157, 630}, [] { game::Index_YellowBall = 1; }, 0},
        {"middle: green ball", &S::OnMain_Room, {796, 128}, [] {}, 2},
        {"middle: blue ball", &S::OnMain_Room, {560, 356}, [] {}, 3},
        {"middle: colours", &S::OnMain_Room, {304, 593}, [] {}, 8},
        {"middle: panel", &S::OnMain_Room, {885, 232}, [] { game::Index_Dismis = 1; }, 16},
        {"middle: panel opened", &S::OnMain_Room, {885, 232}, [] { game::Index_Dismis = 2; }, 0},
        {"middle: ball board", &S::OnMain_Room, {668, 616}, [] {}, 17},
        {"middle: ball board done", &S::OnMain_Room, {668, 616}, [] { game::Index_Hammer = 1; }, 0},
        {"middle: meter", &S::OnMain_Room, {430, 218}, [] { game::Index_65 = 1; }, 20},
        {"middle: meter done", &S::OnMain_Room, {430, 218}, [] { game::Index_65 = 2; }, 0},
        {"middle: invisible door", &S::OnMain_Room, {180, 431}, [] {}, 22},
        {"middle: door late in the game", &S::OnMain_Room, {180, 431}, [] { game::Index_YellowKey = 1; }, 22},
        {"right: shape lock", &S::OnRight_Room, {72, 180}, [] {}, 5},
        {"right: shape lock done", &S::OnRight_Room, {72, 180}, [] { game::Index_whiteRedBall = 1; }, 0},
        {"right: hexagram", &S::OnRight_Room, {641, 274}, [] {}, 6},
        {"right: hexagram taken", &S::OnRight_Room, {641, 274}, [] { game::Index_ShatkonRedYellow = 2; }, 0},
        {"right: hexagram finished", &S::OnRight_Room, {641, 274}, [] { game::Index_ShatkonRedYellow = 3; }, 6},
        {"right: ring", &S::OnRight_Room, {945, 620}, [] {}, 7},
        {"right: ring done", &S::OnRight_Room, {945, 620}, [] { game::Index_PinkBall = 1; }, 0},
        {"right: four digits", &S::OnRight_Room, {245, 184}, [] {}, 13},
        {"right: lid", &S::OnRight_Room, {644, 496}, [] {}, 14},
        {"right: lid done", &S::OnRight_Room, {644, 496}, [] { game::Index_Pattern = 1; }, 0},
        {"right: picture", &S::OnRight_Room, {929, 348}, [] {}, 15},
        {"right: mirror", &S::OnRight_Room, {300, 480}, [] {}, 18},
        {"right: broken mirror", &S::OnRight_Room, {300, 480}, [] { game::Index_Hammer = 2; }, 18},
        {"right: no next button", &S::OnRight_Room, {995, 722}, [] {}, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.room);
        // Also brings AlertIndex back to 0, which the rows that open nothing rely on.
        game::ResetAllProgress();
        c.progress();
        enter(c.enter);
        // Drops the calls made while the room came in, so the first one recorded afterwards
        // belongs to the tap.
        calls();
        tap(c.point.x, c.point.y);
        // The number serves as both the condition and the expected close-up: 0 takes the other
        // branch, where no sound effect may be heard either.
        if (c.opens) {
            EXPECT_EQ(game::AlertIndex, c.opens);
            EXPECT_EQ(game::IS_ALERTOPEN, 1);
            EXPECT_EQ(game::DescribeRunningScreen().closeup, c.opens);
            EXPECT_EQ(calls().front(), "effect Trac.mp3");
        } else {
            EXPECT_EQ(game::AlertIndex, 0);
            EXPECT_EQ(game::IS_ALERTOPEN, 0);
            for (const auto& call : calls())
                EXPECT_EQ(call.rfind("effect", 0), std::string::npos) << call;
        }
    }
}

TEST_F(RoomsTest, EarlierObjectsNeverCoverALaterObjectsPoint) {
    // The tap-target rule: a tap at an object's own design point reaches that object first, in
    // every state its visuals can take.
    using S = game::SceneManager;
    for (auto go : {&S::OnLeftRoom, &S::OnMain_Room, &S::OnRight_Room}) {
        // These values are given to all the items at once, so the objects show their pictures for
        // each stage in turn.
        for (int progress : {0, 1, 2}) {
            game::ResetAllProgress();
            for (const auto& item : game::AllItems())
                *item.global = progress;
            game::Index_65 = progress;
            enter(go);
            // The settings table and the room's objects run in the same order, so one index serves
            // for both.
            const auto& table = room().settings().objects;
            for (std::size_t later = 0; later < table.size(); ++later) {
                Vec2 p = room().GetPosition(table[later].point);
                // Buttons claim their touches before the room sees them.
                for (const auto& button : room().navMenu->children()) {
                    // The buttons' boxes are in the menu's space, so the point is converted before
                    // it is compared.
                    Vec2 inMenu = room().navMenu->convertToNodeSpace(p);
                    EXPECT_FALSE(button->boundingBox().contains(inMenu))
                        << room().ScreenName() << ": a button covers the point of " << table[later].member;
                }
                // The first match in table order takes the tap, so only an object earlier in the
                // table can steal a point. A later one may overlap it without harm.
                for (std::size_t earlier = 0; earlier < later; ++earlier) {
                    const auto& sprite = *room().objects[earlier];
                    // A hidden object takes no taps, so its box may cover the point.
                    if (!sprite.isVisible()) continue;
                    EXPECT_FALSE(sprite.boundingBox().contains(p))
                        << room().ScreenName() << ": " << table[earlier].member << " (" << sprite.pictureFile()
                        << ") covers the point of " << table[later].member << " at progress " << progress;
                }
            }
        }
    }
}

TEST_F(RoomsTest, VisualsFollowTheProgressWithinAFrameAlsoUnderAnOpenCloseUp) {
    enter(&game::SceneManager::OnRight_Room);
    tap(300, 480); // the mirror's close-up stays open over the room
    ASSERT_EQ(game::IS_ALERTOPEN, 1);
    // The variables are set directly with the close-up open, and a single frame has to carry them
    // into the room behind it.
    game::Index_PinkBall = 1;
    game::Index_ShatkonRedYellow = 1;
    game::Index_Hammer = 2;
    frames(1);
    EXPECT_EQ(room().object("circleObject")->pictureFile(), "Circle_3_5_3-ipad.png");
    EXPECT_FALSE(room().object("clue3Object")->isVisible());
    EXPECT_EQ(room().object("mirrorObject")->pictureFile(), "Miorr_1_2-ipad.png");
    // The pink ball at 1 is held and has its icon in the bar, while the hammer at 2 is used up and
    // has none.
    EXPECT_TRUE(room().icon(Item::PinkBall).isVisible());
    EXPECT_FALSE(room().icon(Item::Hammer).isVisible());
    // At values outside a visual's list the object keeps what it shows.
    game::Index_ShatkonRedYellow = 3;
    frames(1);
    EXPECT_FALSE(room().object("clue3Object")->isVisible());
}

TEST_F(RoomsTest, EverySolvedLockShowsOpenInItsRoom) {
    // What a close-up shows open, solved or taken, its room shows so too, from the same variable.
    using S = game::SceneManager;
    // Each row names a room, one of its objects, the variable it follows and the picture that
    // variable should bring.
    struct Case {
        void (*enter)();
        const char* object;
        int* global;
        int value;
        const char* picture;
    };
    const Case cases[] = {
        {&S::OnRight_Room, "clue33Object", &game::Index_whiteRedBall, 1, "Clue_3_3_2-ipad.png"},
        {&S::OnRight_Room, "circleObject", &game::Index_PinkBall, 1, "Circle_3_5_3-ipad.png"},
        {&S::OnRight_Room, "rClue34Object", &game::Index_NiloBall, 1, "R_Clue_3_4_3-ipad.png"},
        {&S::OnRight_Room, "clue32Object", &game::Index_Pattern, 1, "Clue_3_2_4-ipad.png"},
        {&S::OnRight_Room, "pictureObject", &game::Index_RedBall, 1, "Picture_1_3-ipad.png"},
        {&S::OnLeftRoom, "showCaseObject", &game::Index_NavrangSqr, 1, "ShowCase_Open_1_1-ipad.png"},
        {&S::OnLeftRoom, "blueObjectsObject", &game::Index_Dismis, 1, "Blue_Objects_1_4-ipad.png"},
        {&S::OnLeftRoom, "numberObject", &game::Index_BlueKey, 1, "Number_1_3-ipad.png"},
        {&S::OnLeftRoom, "clueObjectsObject", &game::Index_YellowKey, 1, "Clue_Objects_1_2-ipad.png"},
        {&S::OnMain_Room, "boardBoxObject", &game::Index_Drark_PinkBall, 1, "Board_Box_1_1-ipad.png"},
        {&S::OnMain_Room, "boxObject", &game::Index_Hammer, 1, "Box_2_2-ipad.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        game::ResetAllProgress();
        // The room is entered with the lock still closed and the variable changes afterwards, so
        // the picture has to change in a room already on screen.
        enter(c.enter);
        // The picture before must be another one, or an object that looked open from the start
        // would pass.
        const std::string closed = room().object(c.object)->pictureFile();
        EXPECT_NE(closed, c.picture);
        *c.global = c.value;
        frames(1);
        EXPECT_EQ(room().object(c.object)->pictureFile(), c.picture);
    }
}

TEST_F(RoomsTest, WhileACloseUpIsOpenTheRoomIgnoresTapsAndItsButtons) {
    enter(&game::SceneManager::OnMain_Room);
    // A tap on an empty spot with nothing open gives the room a known touch point. It would be
    // overwritten if the later tap reached the room.
    tap(100, 100);
    Vec2 before = room().touchPoint;
    // Only the flag is set and no close-up is shown, so it must be the flag that holds back the
    // room and its buttons, not a layer lying over them.
    game::IS_ALERTOPEN = 1;
    calls();
    tap(600, 600);
    EXPECT_EQ(room().touchPoint, before);
    tap(35, 722);  // back
    tap(995, 722); // next
    EXPECT_EQ(screen(), "Main_Room");
    for (const auto& call : calls())
        EXPECT_EQ(call.rfind("effect", 0), std::string::npos) << call;
    // With the flag cleared, the same tap on the next button works, which shows that it was aimed
    // right before.
    game::IS_ALERTOPEN = 0;
    tap(995, 722);
    EXPECT_EQ(screen(), "Right_Room");
}

// Where the pack streams in (the web page), a room or a close-up opens once its own files are in:
// the current screen stays meanwhile, taps on it do nothing, and the screen asked for comes next.
TEST_F(RoomsTest, ARoomOrACloseUpOpensOnceItsOwnFilesAreInAndTapsMeanwhileDoNothing) {
    struct WaitCase {
        const char* what;
        void (*from)();
        Vec2 tap;           // the next-room button, or an object
        const char* screen; // the screen whose files it waits for
        const char* opened; // the room shown once they are in
        int closeup;        // and the close-up open then
    };
    using S = game::SceneManager;
    const WaitCase cases[] = {
        {"next room", &S::OnLeftRoom, {995, 722}, "Main_Room", "Main_Room", 0},
        {"close-up", &S::OnMain_Room, {157, 630}, "closeup 1", "Main_Room", 1},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        game::ResetAllProgress();
        enter(c.from);
        const std::string from = screen();
        // The screens whose files count as loaded. Erasing the one waited for takes the middle
        // room out in the first row; "closeup 1" was never in the set, so the erase does nothing
        // there and the check says no anyway.
        std::set<std::string> in = {"LeftRoom", "Main_Room", "Right_Room"};
        in.erase(c.screen);
        // Holds the set by reference, so inserting a name later changes the answer at once. The
        // check is taken away at the end of each row because the set goes with it.
        engine().setScreenFilesCheck([&in](const std::string& s) { return in.count(s) != 0; });
        engine().setPackComplete(false);
        tap(c.tap.x, c.tap.y);
        frames(3);
        EXPECT_EQ(screen(), from);
        EXPECT_EQ(game::IS_ALERTOPEN, 0);
        EXPECT_TRUE(engine().packAwaited());
        // The engine names the screen it waits for, which is the close-up's own name when an
        // object was tapped and not that of the room around it.
        EXPECT_EQ(engine().awaitedScreen(), c.screen);
        // Taps meanwhile: the shape design (left room) or the green ball (middle room), and back.
        tap(676, 544);
        tap(796, 128);
        tap(35, 722);
        frames(2);
        EXPECT_EQ(screen(), from);
        EXPECT_EQ(game::IS_ALERTOPEN, 0);

        // From here the check says yes, and the next frame must open what was asked for without a
        // second tap.
        in.insert(c.screen);
        frames(1);
        EXPECT_EQ(screen(), c.opened);
        EXPECT_EQ(game::DescribeRunningScreen().closeup, c.closeup);
        EXPECT_FALSE(engine().packAwaited());
        EXPECT_EQ(engine().awaitedScreen(), "");
        // More frames follow to show that the request is served once, and that the taps made
        // during the wait do not take effect late.
        frames(3);
        EXPECT_EQ(screen(), c.opened);
        EXPECT_EQ(game::DescribeRunningScreen().closeup, c.closeup);
        engine().setPackComplete(true);
        engine().setScreenFilesCheck(nullptr);
    }
}

// A room's buttons are whole inside the window at every shape: a button cut by the window's edge
// looks broken, and a finger aimed at its middle may land outside the window.
TEST_F(RoomsTest, EveryButtonIsWholeInsideTheWindowAtEveryShape) {
    using S = game::SceneManager;
    for (const engine::Size window : gametest::kWindowShapes)
        for (void (*go)() : {&S::OnLeftRoom, &S::OnMain_Room, &S::OnRight_Room}) {
            Relaunch(window);
            enter(go);
            game::Room& r = room();
            // Entries may be null: the right room has no next button, and the hint button is there
            // only if the room has a hint layer.
            for (const engine::ImageButton* button :
                 {r.backButton.get(), r.nextButton.get(), r.hintLayer ? r.hintLayer->hintButton.get() : nullptr}) {
                if (!button) continue;
                const engine::Rect box = button->boundingBox();
                // The box is in the parent's space, so its two opposite corners are converted to
                // window points before they are compared with the window's edges.
                const Vec2 low = button->parent()->convertToWorldSpace(box.origin);
                const Vec2 high = button->parent()->convertToWorldSpace(
                    {box.origin.x + box.size.width, box.origin.y + box.size.height});
                EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= window.width && high.y <= window.height)
                    << screen() << " at " << gametest::ShapeName(window) << ": " << button->normalTexture()->file
                    << " spans (" << low.x << ", " << low.y << ") to (" << high.x << ", " << high.y << ")";
            }
        }
}

// A still room has nothing of its own due in any frame: its checks wait for what they read to
// change, and the banner is hidden once as the room comes in, not in every frame.
TEST_F(RoomsTest, AStillRoomRunsNoCheckUntilAnItemChangesAndHidesTheBannerOnce) {
    using S = game::SceneManager;
    // The left room is not in this list, as its home button pulses and so has an action running
    // while nobody touches anything.
    for (void (*go)() : {&S::OnMain_Room, &S::OnRight_Room}) {
        calls();
        enter(go);
        seconds(2.5); // the bar's slide and the pictures' fades are over
        const std::vector<std::string> entering = calls();
        EXPECT_EQ(std::count(entering.begin(), entering.end(), "bridge BannerHide"), 1) << screen();
        // Counted from here, once entering is over, so the checks that ran while the room came in
        // are not held against it.
        const std::uint64_t watched = engine().scheduler().watchRunCount();
        seconds(2);
        EXPECT_TRUE(calls().empty()) << screen();
        EXPECT_EQ(engine().scheduler().watchRunCount(), watched) << screen();
        // Asks how many frames ahead are free of work, up to 100. Getting the full 100 back means
        // that nothing is due in that stretch.
        EXPECT_EQ(engine().scheduler().quietFrames(engine().animationInterval(), 100), 100u) << screen();
        // A changed item variable is looked at in the next frame, and only then.
        EXPECT_FALSE(room().icon(Item::Hammer).isVisible());
        game::Index_Hammer = game::ItemState::kHeld;
        frames(1);
        EXPECT_TRUE(room().icon(Item::Hammer).isVisible()) << screen();
        // Taken after the frame that handled the change. Thirty frames more must not raise it, or
        // the check would be running again with nothing new to read.
        const std::uint64_t afterChange = engine().scheduler().watchRunCount();
        frames(30);
        EXPECT_EQ(engine().scheduler().watchRunCount(), afterChange) << screen();
        // Puts the global back, so the next room in the loop starts with the hammer not found, and
        // shows that the icon goes as well as comes.
        game::Index_Hammer = game::ItemState::kNotFound;
        frames(1);
        EXPECT_FALSE(room().icon(Item::Hammer).isVisible()) << screen();
    }
}

// Where something draws, a room has the pictures of the room its next button leads to decoded
// while it shows, then as many of the others it leads to as the budget takes.
TEST_F(RoomsTest, ARoomDecodesTheRoomsItLeadsToAhead) {
    engine::TextureCache& cache = engine().textures();
    // Switched on for this test and off again at its end. It has to be on before the room is
    // entered, since that is when the decoding ahead begins.
    cache.setDecodeAhead(true);
    enter(&game::SceneManager::OnMain_Room);
    const game::RoomSettings& next = game::Right_Room::Settings();
    EXPECT_TRUE(cache.contains(next.background));
    for (const std::string& file : game::Room::PicturesOf(next))
        EXPECT_TRUE(cache.contains(file)) << file;
    // Something was decoded ahead, yet no more than the budget for pictures not in use.
    EXPECT_GT(cache.aheadBytes(), 0u);
    EXPECT_LE(cache.aheadBytes(), engine::TextureCache::kUnusedBudgetBytes);
    // The next room finds its background decoded.
    cache.finishDecoding();
    // Loading gives the texture, and asking for its pixels would decode it if that had not been
    // done. The decode count staying the same shows that the work was already finished.
    const auto background = cache.load(game::Right_Room::Settings().background);
    const std::uint64_t decodes = cache.decodeCount();
    cache.pixels(*background);
    EXPECT_EQ(cache.decodeCount(), decodes);
    game::SceneManager::OnRight_Room();
    // The very same texture object, so the room uses the one decoded ahead and not a second copy.
    EXPECT_EQ(room().backgroundSprite->texture(), background);
    cache.setDecodeAhead(false);
}

TEST_F(RoomsTest, TheHomeButtonPulsesAndOnlyItPulses) {
    game::SceneManager::OnLeftRoom();
    // One pulse takes 1.4 seconds: 0.7 down to 0.85 of the size and 0.7 back to full, so the two
    // looks catch its lowest and highest points.
    seconds(0.7);
    EXPECT_FLOAT_EQ(room().backButton->scaleX(), 0.85f);
    seconds(0.7);
    EXPECT_FLOAT_EQ(room().backButton->scaleX(), 1.0f);
    EXPECT_EQ(room().nextButton->scaleX(), 1.0f);
    EXPECT_EQ(room().navMenu->position(), (Vec2{0, 2}));
}

class BarTest : public RoomsTest {
protected:
    float y(const engine::Sprite& s) { return s.position().y; }
};

TEST_F(BarTest, ASlideMovesEveryListedSpriteAndNothingElse) {
    // The slide grows with the window: 195 at 768 high becomes 390 at twice that height.
    for (auto [window, distance] : {std::pair{engine::Size{1024, 768}, 195.0f}, {engine::Size{2048, 1536}, 390.0f}}) {
        SCOPED_TRACE(distance);
        Relaunch(window);
        // Held when the room is entered, so the ball gets onto the bar's list. It is used up only
        // afterwards, which hides it without taking it off the list.
        game::Index_YellowBall = 1;
        enter(&game::SceneManager::OnLeftRoom);
        game::Index_YellowBall = 2; // used: hidden, but still listed
        frames(1);
        auto& r = room();
        // Each start height is remembered, so the checks compare how far things moved and need no
        // knowledge of where they stand.
        float strip = y(*r.barBackground), handle = y(*r.barHandle), ball = y(r.icon(Item::YellowBall));
        float unseen = y(r.icon(Item::GreenBall));
        // Design points are multiplied by the room's scale: in the larger window (512, 132)
        // becomes (1024, 264).
        tap(512 * r.scaleX, 132 * r.scaleY);
        seconds(0.8);
        EXPECT_EQ(r.barHidden, 1);
        EXPECT_FLOAT_EQ(y(*r.barBackground), strip - distance);
        EXPECT_FLOAT_EQ(y(*r.barHandle), handle - distance);
        // The slot frames stand at the strip's height and travel with it, so the strip's start
        // serves for this one too.
        EXPECT_FLOAT_EQ(y(*r.slotFrames[9]), strip - distance);
        EXPECT_FLOAT_EQ(y(r.icon(Item::YellowBall)), ball - distance);
        EXPECT_FALSE(r.icon(Item::YellowBall).isVisible());
        // Never held, so not on the list: it stays where it was while the bar moves away.
        EXPECT_FLOAT_EQ(y(r.icon(Item::GreenBall)), unseen);
        EXPECT_FLOAT_EQ(y(*r.barPullTab), 5 * r.scaleY);
        // The pull tab brings it back.
        tap(512 * r.scaleX, 5 * r.scaleY);
        seconds(0.8);
        EXPECT_EQ(r.barHidden, 0);
        EXPECT_FLOAT_EQ(y(*r.barBackground), strip);
    }
}

TEST_F(BarTest, TapsDuringASlideAreLostAndTouchReturnsWhenItEnds) {
    enter(&game::SceneManager::OnLeftRoom);
    tap(512, 132);
    // About halfway: the slide is still running at 0.4 seconds and over by 0.8, so the taps that
    // follow fall inside it.
    seconds(0.4);
    tap(512, 5);   // the tab is on its way up: ignored
    tap(676, 544); // an object: ignored too
    EXPECT_EQ(game::AlertIndex, 0);
    seconds(0.4);
    EXPECT_EQ(room().barHidden, 1);
    // The slide turns the room's listener off and has to turn it on again at its end, or the room
    // would stay deaf to taps.
    EXPECT_TRUE(room().touchListener->isEnabled());
    tap(676, 544); // opening a close-up slides the bar back first
    EXPECT_EQ(game::AlertIndex, 4);
    // The bar counts as shown as soon as the slide back begins, while touch stays off until it
    // ends. The two are not the same sign that the bar is in place.
    EXPECT_EQ(room().barHidden, 0);
    EXPECT_FALSE(room().touchListener->isEnabled());
    seconds(0.8);
    EXPECT_TRUE(room().touchListener->isEnabled());
    EXPECT_FLOAT_EQ(y(*room().barBackground), 55);
}

TEST_F(BarTest, LeavingWithTheBarHiddenAndComingBackShowsItInPlace) {
    enter(&game::SceneManager::OnLeftRoom);
    tap(512, 132);
    seconds(1);
    ASSERT_EQ(room().barHidden, 1);
    // To the middle room and back again. Coming back builds the left room anew, so the hidden
    // state of the one before must not carry over.
    tap(995, 722);
    tap(35, 722);
    ASSERT_EQ(screen(), "LeftRoom");
    EXPECT_EQ(room().barHidden, 0);
    EXPECT_FLOAT_EQ(y(*room().barBackground), 55);
    // Below the window's bottom edge, where the tab waits while the bar is shown; with the bar
    // hidden it stands at 5.
    EXPECT_FLOAT_EQ(y(*room().barPullTab), -25);
}

TEST_F(BarTest, HeldIconsShowAtTheirSlotsInEveryRoom) {
    // Set before any room is entered, so each of the three has to find the items held as it is
    // built, with no change to react to.
    game::Index_YellowBall = 1;
    game::Index_Dismis = 1;
    game::Index_YellowKey = 1;
    using S = game::SceneManager;
    for (auto go : {&S::OnLeftRoom, &S::OnMain_Room, &S::OnRight_Room}) {
        enter(go);
        auto& r = room();
        EXPECT_TRUE(r.icon(Item::YellowBall).isVisible());
        EXPECT_EQ(r.icon(Item::YellowBall).position(), (Vec2{73, 55}));
        // Items have their own scale in the bar, so one icon's scale cannot stand for the others.
        EXPECT_FLOAT_EQ(r.icon(Item::Screwdriver).scaleX(), 0.3f);
        EXPECT_FLOAT_EQ(r.icon(Item::YellowKey).scaleX(), 0.5f);
        EXPECT_FALSE(r.icon(Item::GreenBall).isVisible());
        // What is held is on the list of sprites a slide moves, and what was never found is not.
        EXPECT_TRUE(r.Lists(r.icon(Item::YellowBall)));
        EXPECT_FALSE(r.Lists(r.icon(Item::GreenBall)));
    }
}

} // namespace
