// Items used in their close-ups: the lid of 14, the screws of 16, the mirror of 18, the meter of
// 20 and the exit door of 22.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/lid.h"
#include "closeup/meter.h"
#include "closeup/mirror.h"
#include "closeup/panel.h"

using engine::Vec2;
using game::Item;

namespace {

// The tests drive close-ups through the real touch path and read the result from three places:
// sprite positions, the progress globals and the sounds. An item's global goes from 1, held, to 2,
// used, and several tests set it by hand to start from a given point.
class ItemUseTest : public closeuptest::CloseUpTest {
protected:
    // Sets the three lid pieces to held. Call it after Start and before Open, as the tests here
    // do, so the close-up is built with the pieces already in hand.
    void holdLidPieces() {
        game::Index_whiteRedBall = 1;
        game::Index_ShatkonRedYellow = 1;
        game::Index_NavrangSqr = 1;
    }
};

struct LidPiece {
    Item item;
    // Expected to be 1 while the piece is held and 2 once it lies on the lid.
    int* global;
    Vec2 target; // the drop place's design point
    // Differs from the target by a few units for each piece: the square is dropped at (483, 413)
    // but rests at (480, 410). Tests must compare with this point, not the target.
    Vec2 snap;   // where the piece ends up
    float scale;
};

const LidPiece kLid[] = {
    {Item::WhiteRedBall, &game::Index_whiteRedBall, {483, 537}, {483, 535}, 1},
    {Item::Hexagram, &game::Index_ShatkonRedYellow, {483, 277}, {482, 281}, 1.05f},
    {Item::NineColourSquare, &game::Index_NavrangSqr, {483, 413}, {480, 410}, 1.25f},
};

TEST_F(ItemUseTest, APieceFollowsTheTouchAndSnapsAtTheFirstMoveOnItsPlace) {
    for (const LidPiece& p : kLid) {
        SCOPED_TRACE(game::Info(p.item).name);
        Start();
        holdLidPieces();
        game::RingAlert& a = Open(14);
        engine::Sprite& piece = a.icon(p.item);
        const Vec2 home = piece.position();
        platform->touchDown(home);
        // effects() hands over the sounds heard since the last call, so each check covers only
        // what happened in between.
        EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
        platform->touchMove({200, 600});
        EXPECT_EQ(piece.position(), (Vec2{200, 600}));
        EXPECT_EQ(piece.zOrder(), 100);
        platform->touchMove({p.target.x + 40, p.target.y}); // boxes overlap: snap now, not on release
        EXPECT_EQ(piece.position(), p.snap);
        EXPECT_FLOAT_EQ(piece.scaleX(), p.scale);
        EXPECT_EQ(*p.global, 2);
        // The drag ends at the snap, while the finger is still down. That is why the moves that
        // follow cannot pull the piece off again.
        EXPECT_EQ(puzzleOf<game::Lid>(a).draggedItem(), 0);
        platform->touchMove({700, 700}); // placed: it no longer follows
        platform->touchUp({700, 700});
        EXPECT_EQ(piece.position(), p.snap);
        tap(512, 132); // nor does it slide away with the bar
        seconds(0.9);
        EXPECT_EQ(piece.position(), p.snap);
    }
}

TEST_F(ItemUseTest, DraggingWithoutAPickUpMovesNothingAndAShortDropStaysWhereItFell) {
    Start();
    holdLidPieces();
    game::RingAlert& a = Open(14);
    engine::Sprite& ball = a.icon(Item::WhiteRedBall);
    const Vec2 home = ball.position();
    // This drag starts on empty ground and ends exactly on the ball's place. If a piece could
    // follow without being picked up, the ball would be placed here and its global would become 2.
    drag({700, 600}, {{600, 500}, {483, 537}});
    EXPECT_EQ(ball.position(), home);
    EXPECT_EQ(game::Index_whiteRedBall, 1);

    // A drop away from the lid neither returns the piece to the bar nor uses it up.
    drag(home, {{250, 600}});
    EXPECT_EQ(ball.position(), (Vec2{250, 600}));
    drag({700, 600}, {{600, 500}}); // let go: a later drag elsewhere leaves it
    EXPECT_EQ(ball.position(), (Vec2{250, 600}));
    drag({250, 600}, {{483, 537}}); // picked up again where it lies
    EXPECT_EQ(game::Index_whiteRedBall, 2);
}

TEST_F(ItemUseTest, ThePiecesGoOnInAnyOrderOverSeveralVisitsAndTheLidOpens) {
    Start();
    holdLidPieces();
    game::RingAlert& first = Open(14);
    drag(first.icon(Item::Hexagram).position(), {{483, 277}});
    // Closes the close-up with one piece placed. The next Open has to rebuild that piece from its
    // global alone, at its snap point.
    tap(900, 146);

    game::RingAlert& a = Open(14);
    EXPECT_TRUE(a.icon(Item::Hexagram).isVisible());
    EXPECT_EQ(a.icon(Item::Hexagram).position(), (Vec2{482, 281}));
    drag(a.icon(Item::NineColourSquare).position(), {{483, 413}});
    drag(a.icon(Item::WhiteRedBall).position(), {{483, 537}});
    // Throws away the pick-up sounds so that the check below sees only those of the opening.
    effects();
    // The two waits bracket the delay before the lid opens: nothing yet at 0.45 s, done by 0.55 s.
    seconds(0.45);
    EXPECT_EQ(game::Index_Pattern, 0);
    seconds(0.1);
    EXPECT_EQ(game::Index_Pattern, 1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Taskcompleted.mp3", "welldone1.mp3"}));
    EXPECT_FALSE(a.closeButton->isEnabled());
    seconds(1.6);
    // The lid has risen out of the window with the pieces on it.
    const engine::Sprite& cover = *puzzleOf<game::Lid>(a).cover();
    // The design is 768 high, so a lower edge above that means the whole cover is out of sight.
    EXPECT_GT(cover.boundingBox().minY(), 768);
    EXPECT_EQ(cover.position().x, 512);
    // The ball snapped at (483, 535) with the cover's centre at (512, 410), an offset of (-29,
    // 125). The same offset after the rise shows that the piece travelled with the cover.
    EXPECT_EQ(a.icon(Item::WhiteRedBall).position() - cover.position(), (Vec2{483 - 512, 535 - 410}));
    EXPECT_EQ(a.itemSprite->opacity(), 255);
    EXPECT_FALSE(a.isScheduled("UpdateDesign"));
    tapOn(*a.itemSprite);
    seconds(2.1);
    EXPECT_EQ(a.itemSprite->position(), (Vec2{463, 55}));
}

// All three pieces are stored as placed but Index_Pattern is not yet set, as when the player
// leaves during the half-second delay. Opening again must start the lid by itself, since no piece
// is left to drop.
TEST_F(ItemUseTest, LeavingBeforeTheLidOpensDoesNotLockTheStoneAway) {
    Start();
    game::Index_whiteRedBall = 2;
    game::Index_ShatkonRedYellow = 2;
    game::Index_NavrangSqr = 2;
    Open(14);
    seconds(0.6);
    EXPECT_EQ(game::Index_Pattern, 1);
}

TEST_F(ItemUseTest, TheScrewdriverUndoesTheScrewsOnItsClock) {
    Start();
    game::Index_Dismis = 1;
    game::RingAlert& a = Open(16);
    platform->touchDown(a.icon(Item::Screwdriver).position());
    EXPECT_EQ(effects(), std::vector<std::string>{"Trac.mp3"}); // picked up: used when the tap ends
    EXPECT_EQ(game::Index_Dismis, 1);
    // The release starts the clock that the times below count from.
    platform->touchUp(a.icon(Item::Screwdriver).position());
    EXPECT_EQ(game::Index_Dismis, 2);
    EXPECT_FALSE(a.closeButton->isEnabled());
    EXPECT_FALSE(a.touchListener->isEnabled());
    // Times from the end of the tap at which each screw vanishes.
    const double vanish[] = {3.4, 5.5, 7.6, 9.0};
    double now = 1.0 / 60;
    for (std::size_t s = 0; s < 4; ++s) {
        // Each screw is checked 0.05 s before and after its time. For the second, the wait is 5.5
        // - 0.05 - 3.45 = 2.0 s, because now already includes the 0.05 s past the first.
        seconds(vanish[s] - 0.05 - now);
        EXPECT_TRUE(puzzleOf<game::Panel>(a).screws()[s]->isVisible()) << s;
        seconds(0.1);
        EXPECT_FALSE(puzzleOf<game::Panel>(a).screws()[s]->isVisible()) << s;
        now = vanish[s] + 0.05;
    }
    EXPECT_EQ(game::Index_Drark_PinkBall, 1);
    EXPECT_FALSE(puzzleOf<game::Panel>(a).screwdriver()->isVisible());
    EXPECT_FALSE(a.touchListener->isEnabled());
    // The clock stands at 9.05 s, so this waits 0.8 s. Touch must return between 9.85 and 9.95 s,
    // well after the last screw has gone.
    seconds(9.85 - now);
    EXPECT_FALSE(a.touchListener->isEnabled());
    seconds(0.1);
    EXPECT_TRUE(a.touchListener->isEnabled());
    EXPECT_EQ(puzzleOf<game::Panel>(a).lid()->position(), (Vec2{770, 420})); // set aside, inside the window
    EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), 1);
}

TEST_F(ItemUseTest, TheHammerBreaksTheMirrorOnce) {
    Start();
    game::Index_Hammer = 1;
    game::RingAlert& a = Open(18);
    engine::Sprite& hammer = a.icon(Item::Hammer);
    tapOn(hammer);
    EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
    seconds(1.1);
    EXPECT_EQ(hammer.position(), (Vec2{608, 270}));
    EXPECT_FLOAT_EQ(hammer.rotation(), 65);
    EXPECT_FLOAT_EQ(hammer.scaleX(), 1.75f);
    seconds(0.2);
    EXPECT_EQ(game::Index_Hammer, 2);
    // Lock 19 waits for this step, so it is set as the hammer strikes and not when the animation
    // ends.
    EXPECT_EQ(game::Index_6874, 1);
    EXPECT_FALSE(hammer.isVisible());
    EXPECT_FALSE(a.closeButton->isEnabled());
    // About 6.3 s after the tap the breaking still runs, with touch off and no sound. It ends
    // within the next 0.2 s.
    seconds(5.0);
    EXPECT_FALSE(a.touchListener->isEnabled());
    EXPECT_TRUE(effects().empty());
    seconds(0.2);
    EXPECT_EQ(puzzleOf<game::Mirror>(a).mirror()->pictureFile(), "Animation_Miorr_1_18-ipad.png");
    EXPECT_TRUE(a.touchListener->isEnabled());
    EXPECT_TRUE(a.closeButton->isEnabled());
    EXPECT_EQ(effects(), std::vector<std::string>{"welldone1.mp3"});

    tap(900, 146);
    game::RingAlert& again = Open(18);
    EXPECT_EQ(puzzleOf<game::Mirror>(again).mirror()->pictureFile(), "Animation_Miorr_1_18-ipad.png");
    // The hammer is hidden but its node still has a position to tap. With its global at 2, the tap
    // must not start the breaking again.
    tapOn(again.icon(Item::Hammer));
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(again.isScheduled("UpdateDesign"));
}

TEST_F(ItemUseTest, TheBlueKeyTurnsTheMeter) {
    Start();
    game::Index_BlueKey = 1;
    game::RingAlert& a = Open(20);
    engine::Sprite& key = a.icon(Item::BlueKey);
    tapOn(key);
    EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
    EXPECT_FALSE(a.closeButton->isEnabled());
    EXPECT_TRUE(a.touchListener->isEnabled()); // touch stays on
    seconds(0.5);
    const Vec2 halfway = key.position();
    tapAt(halfway); // a second tap starts the move again from here
    seconds(0.47);
    EXPECT_FALSE(key.isVisible()); // the turn started 1 s after the first tap ended
    EXPECT_TRUE(a.usedLook(Item::BlueKey).isVisible());
    // The second tap restarted the move but not the turn's clock, so the turn begins while the
    // hidden key is still on its way.
    EXPECT_NE(key.position(), (Vec2{265, 350}));
    seconds(0.55);
    EXPECT_EQ(key.position(), (Vec2{265, 350}));
    seconds(2.3);
    EXPECT_EQ(game::Index_65, 1);
    EXPECT_EQ(game::Index_BlueKey, 2);
    EXPECT_FALSE(puzzleOf<game::Meter>(a).cover()->isVisible());
    EXPECT_FALSE(a.usedLook(Item::BlueKey).isVisible());
    EXPECT_TRUE(a.closeButton->isEnabled());
    auto heard = effects();
    // Stops the test here if nothing was heard, because back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "superb1.mp3");
    // The reading stays dark until the needle has come to rest on it.
    const engine::Sprite& reading = *puzzleOf<game::Meter>(a).reading();
    EXPECT_EQ(reading.opacity(), 0);
    seconds(1.3);
    EXPECT_FLOAT_EQ(puzzleOf<game::Meter>(a).needle()->rotation(), 0);
    seconds(0.4);
    EXPECT_EQ(reading.opacity(), 255);
}

TEST_F(ItemUseTest, TheMeterShowsNoReadingBeforeTheKeyHasTurnedAndShowsItOnEveryVisitAfter) {
    Start();
    game::RingAlert& before = Open(20);
    seconds(3);
    EXPECT_EQ(puzzleOf<game::Meter>(before).reading()->opacity(), 0);
    tap(900, 146);

    // Sets the state the turn leaves behind, so the reading must come from stored progress and not
    // from the animation.
    game::Index_65 = 1;
    game::Index_BlueKey = 2;
    game::RingAlert& after = Open(20);
    seconds(2);
    EXPECT_EQ(puzzleOf<game::Meter>(after).reading()->opacity(), 255);
}

TEST_F(ItemUseTest, TheExitDoorTakesTheKeyFromAnyTouch) {
    Start();
    game::RingAlert& closed = Open(22);
    // Without the key the same kind of touch does nothing, which shows that the key's global
    // decides.
    tap(300, 600);
    EXPECT_TRUE(effects().empty());
    tap(900, 146);

    game::Index_YellowKey = 1;
    game::RingAlert& a = Open(22);
    // One tap does two things: the bar slides away as usual and the key sets off for the door,
    // hence two sounds.
    tap(512, 132); // even the bar handle
    EXPECT_EQ(a.barHidden, 1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Trac.mp3", "SelectTool.mp3"}));
    seconds(1);
    EXPECT_EQ(a.icon(Item::YellowKey).position(), (Vec2{540, 366}));
    (void)closed;
}

} // namespace
