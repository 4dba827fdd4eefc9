// Using items from the bar, the same way everywhere: a tap on the icon or a drag of it onto its
// place uses it; an item without a use here, or let go off its place, answers "does not fit" and
// goes back; the slot of the item in hand lights up.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/ball_board.h"
#include "closeup/exit_door.h"
#include "closeup/lid.h"
#include "closeup/meter.h"
#include "closeup/mirror.h"
#include "closeup/panel.h"
#include "closeup/tile_picture.h"

#include <functional>

using engine::Vec2;
using game::Item;
using game::RingAlert;

namespace {

// Both ways start at the icon, so a test can loop over Way and make the same checks after either.
// `to` matters only to the drag; after a tap the game itself has to find the item's place.
class UsingItemsTest : public closeuptest::CloseUpTest {
protected:
    enum class Way { Tap, Drag };

    // Uses the item in the open close-up: a tap on its icon, or a drag from it onto `to`.
    void use(RingAlert& a, Item item, Way way, Vec2 to) {
        const Vec2 from = a.icon(item).position();
        // The drag is carried in two moves: from (100, 50) to (500, 450) it passes (300, 250)
        // before it ends.
        if (way == Way::Tap)
            tapAt(from);
        else
            drag(from, {(from + to) * 0.5f, to});
    }
};

// One row for the tap-and-drag test, which calls its functions in a fixed order: `before` ahead of
// Open, `to` once the close-up is open, since it reads that close-up's nodes, and `done` after
// `seconds` have passed.
struct ItemUse {
    const char* what;
    int closeup;
    Item item;
    std::function<void()> before;                            // progress set before the close-up opens
    // A lambda stored here has to name the reference as its return type; a deduced type would
    // return by value, and the result would no longer be the close-up's own node.
    std::function<const engine::Node&(const RingAlert&)> to; // where a drag takes it
    double seconds;                                          // until the use has done its work
    std::function<bool(const RingAlert&)> done;
};

// The pointer is dereferenced at once, so P must be the puzzle of the close-up that is open: Lid
// for 14, Panel for 16, and so on as the rows below pair them.
template <class P> const P& As(const RingAlert& a) { return *a.puzzleAs<P>(); }

// Puts all three lid pieces in the bar. In these tests a progress value of 1 is an item held and
// not yet used, and 2 is one that has been used.
void HoldLidPieces() {
    game::Index_whiteRedBall = 1;
    game::Index_ShatkonRedYellow = 1;
    game::Index_NavrangSqr = 1;
}

// The lid pieces and the balls get one row for each entry of the game's own tables, so an entry
// added there is tested too. Their lambdas capture the entry by value because they run after the
// loop has ended.
std::vector<ItemUse> ItemUses() {
    std::vector<ItemUse> uses;
    for (const game::LidPlace& place : game::kLidPlaces)
        uses.push_back({.what = "a piece onto the lid",
                        .closeup = 14,
                        .item = place.item,
                        .before = HoldLidPieces,
                        .to = [place](const RingAlert& a) -> const engine::Node& {
                            return *As<game::Lid>(a).dropTargets()[static_cast<std::size_t>(place.dropTarget)];
                        },
                        .seconds = 0.45,
                        .done =
                            [place](const RingAlert& a) {
                                // The value turns to 2 as soon as the piece is placed, while it is
                                // still flying, so the position is what shows that the 0.45
                                // seconds were enough for it to arrive.
                                return *game::Info(place.item).global == 2 &&
                                       a.icon(place.item).position() == a.GetPositionMin(place.point);
                            }});
    uses.push_back({.what = "the stone into the picture box",
                    .closeup = 15,
                    .item = Item::Stone,
                    .before = [] { game::Index_Pattern = 1; },
                    .to = [](const RingAlert& a) -> const engine::Node& { return *As<game::TilePicture>(a).box(); },
                    .seconds = 0.1,
                    .done =
                        [](const RingAlert& a) {
                            // Using the stone swaps two sprites: its icon goes and its used look
                            // appears, so both are checked along with the value.
                            return game::Index_Pattern == 2 && a.usedLook(Item::Stone).isVisible() &&
                                   !a.icon(Item::Stone).isVisible();
                        }});
    uses.push_back(
        {.what = "the screwdriver on the panel",
         .closeup = 16,
         .item = Item::Screwdriver,
         .before = [] { game::Index_Dismis = 1; },
         .to = [](const RingAlert& a) -> const engine::Node& { return *As<game::Panel>(a).lid(); },
         .seconds = 10,
         .done = [](const RingAlert&) { return game::Index_Dismis == 2 && game::Index_Drark_PinkBall == 1; }});
    // Each ball is held alone in its row, so only its own value is set to 1 here.
    for (const game::BoardBall& ball : game::kBoardBalls)
        uses.push_back(
            {.what = "a ball into its socket",
             .closeup = 17,
             .item = ball.item,
             .before = [ball] { *game::Info(ball.item).global = 1; },
             .to = [ball](const RingAlert& a) -> const engine::Node& {
                 // Icon tags count from 1 and the socket markers from 0: a ball tagged 3 belongs
                 // to marker 2.
                 return *As<game::BallBoard>(a).socketMarkers()[static_cast<std::size_t>(a.icon(ball.item).tag() - 1)];
             },
             .seconds = 1.05,
             .done =
                 [ball](const RingAlert& a) {
                     const auto& board = As<game::BallBoard>(a);
                     // The same tag picks the resting point, so a ball that lands in another
                     // socket fails even though its value is 2.
                     return *game::Info(ball.item).global == 2 &&
                            a.icon(ball.item).position() ==
                                board.socketPoints()[static_cast<std::size_t>(a.icon(ball.item).tag() - 1)];
                 }});
    uses.push_back({.what = "the hammer on the mirror",
                    .closeup = 18,
                    .item = Item::Hammer,
                    .before = [] { game::Index_Hammer = 1; },
                    .to = [](const RingAlert& a) -> const engine::Node& { return *As<game::Mirror>(a).mirror(); },
                    .seconds = 6.6,
                    .done = [](const RingAlert&) { return game::Index_Hammer == 2 && game::Index_6874 == 1; }});
    uses.push_back({.what = "the blue key in the meter",
                    .closeup = 20,
                    .item = Item::BlueKey,
                    .before = [] { game::Index_BlueKey = 1; },
                    .to = [](const RingAlert& a) -> const engine::Node& { return *As<game::Meter>(a).housing(); },
                    .seconds = 4.6,
                    .done = [](const RingAlert&) { return game::Index_BlueKey == 2 && game::Index_65 == 1; }});
    uses.push_back({.what = "the yellow key in the door",
                    .closeup = 22,
                    .item = Item::YellowKey,
                    .before = [] { game::Index_YellowKey = 1; },
                    .to = [](const RingAlert& a) -> const engine::Node& { return *As<game::ExitDoor>(a).door(); },
                    .seconds = 2.5,
                    .done =
                        [](const RingAlert& a) {
                            // Here the door's picture is the proof, not a progress value: it has
                            // to have changed by 2.5 seconds after the key was used.
                            return As<game::ExitDoor>(a).door()->pictureFile() == "Exit_Door_1_1-ipad.png";
                        }});
    return uses;
}

TEST_F(UsingItemsTest, EveryItemUseWorksByATapAndByADrag) {
    for (const ItemUse& u : ItemUses()) {
        for (Way way : {Way::Tap, Way::Drag}) {
            // The trace names the row, the item and the way, as one failing check in these nested
            // loops would not tell which case it came from.
            SCOPED_TRACE(std::string(u.what) + ", " + game::Info(u.item).name +
                         (way == Way::Tap ? ", by a tap" : ", by a drag"));
            // The game starts again for each way; otherwise the item used up by the tap would be
            // missing for the drag.
            Start({1024, 768}, true);
            u.before();
            RingAlert& a = Open(u.closeup);
            use(a, u.item, way, u.to(a).position());
            // Kept in a variable because count needs both iterators from one vector. It is read
            // before time moves on, so it holds the sounds of the use itself.
            const auto heard = effects();
            EXPECT_EQ(std::count(heard.begin(), heard.end(), "DoesNotFit.mp3"), 0);
            seconds(u.seconds);
            EXPECT_TRUE(u.done(a));
        }
    }
}

// A tap used to do nothing but click here: the piece now flies onto its place.
TEST_F(UsingItemsTest, ATappedLidPieceFliesToItsPlaceAndTheLidOpensAfterTheThird) {
    Start();
    HoldLidPieces();
    RingAlert& a = Open(14);
    for (const game::LidPlace& place : game::kLidPlaces) {
        engine::Sprite& piece = a.icon(place.item);
        const Vec2 home = piece.position();
        tapOn(piece);
        EXPECT_EQ(*game::Info(place.item).global, 2); // placed at once, on its way
        // Part of the way through the flight the piece must be at neither end, which tells a
        // flight from a jump.
        seconds(0.2);
        EXPECT_NE(piece.position(), home);
        EXPECT_NE(piece.position(), a.GetPositionMin(place.point));
        // With the 0.2 seconds above this makes 0.45, the time the lid rows of ItemUses allow.
        seconds(0.25);
        EXPECT_EQ(piece.position(), a.GetPositionMin(place.point));
    }
    // The wait starts once the third piece has landed. Index_Pattern at 1 is the value other tests
    // set to hold the stone, so the opened lid has handed it over.
    seconds(0.6);
    EXPECT_EQ(game::Index_Pattern, 1);
}

// One item brought where it has no use. `before` runs ahead of Open, as in ItemUse, and `dropAt`
// goes through GetPositionMin before the finger is moved there.
struct Misfit {
    const char* what;
    int closeup;
    Item item;
    std::function<void()> before;
    Vec2 dropAt;           // design point, mapped uniformly
    bool fitsHere = false; // it has its use here, so only a drag off its place misfits
};

// The eight rows without `fitsHere` run tapped and dragged, the three with it only dragged, which
// makes 19 cases.
const Misfit kMisfits[] = {
    {"the hammer on the lid", 14, Item::Hammer, [] { game::Index_Hammer = 1; }, {483, 537}},
    {"the stone on the panel", 16, Item::Stone, [] { game::Index_Pattern = 1; }, {512, 384}},
    {"the screwdriver on the ball board", 17, Item::Screwdriver, [] { game::Index_Dismis = 1; }, {515, 210}},
    {"the blue key on the mirror", 18, Item::BlueKey, [] { game::Index_BlueKey = 1; }, {535, 384}},
    {"the hammer on the meter", 20, Item::Hammer, [] { game::Index_Hammer = 1; }, {470, 432}},
    {"a ball on the picture box", 15, Item::RedBall, [] { game::Index_RedBall = 1; }, {512, 450}},
    {"a ball in a pick-up", 1, Item::GreenBall, [] { game::Index_GreenBall = 1; }, {512, 400}},
    {"the stone on the moon board", 11, Item::Stone, [] { game::Index_Pattern = 1; }, {512, 385}},
    {"the hammer beside the mirror", 18, Item::Hammer, [] { game::Index_Hammer = 1; }, {70, 700}, true},
    {"the nilo ball on another socket", 17, Item::NiloBall, [] { game::Index_NiloBall = 1; }, {513, 643}, true},
    {"the square on the ball's place", 14, Item::NineColourSquare, HoldLidPieces, {483, 537}, true},
};

// The effects are the calls `events` reports: "DoesNotFit.mp3" alone, and the item is back where
// it was, unused. Picking up an item without a use here makes no sound.
TEST_F(UsingItemsTest, AnItemWhereItDoesNotFitSaysSoAndGoesBack) {
    for (const Misfit& m : kMisfits) {
        for (bool dragged : {false, true}) {
            // A tap would send such an item to its place and use it, so there is no misfit to
            // check.
            if (!dragged && m.fitsHere) continue;
            SCOPED_TRACE(std::string(m.what) + (dragged ? ", dragged" : ", tapped"));
            Start({1024, 768}, true);
            m.before();
            RingAlert& a = Open(m.closeup);
            engine::Sprite& icon = a.icon(m.item);
            const Vec2 home = icon.position();
            const int value = *game::Info(m.item).global;
            if (dragged) {
                platform->touchDown(home);
                // Reading the effects also empties them, so the check after the release sees only
                // the sound of the drop. An item with a use here has already made its one pick-up
                // sound by now.
                EXPECT_EQ(effects().size(), m.fitsHere ? 1u : 0u);
                const Vec2 at = a.GetPositionMin(m.dropAt);
                platform->touchMove({home.x, at.y}); // up the side, clear of everything on the way
                platform->touchMove(at);
                EXPECT_EQ(icon.position(), at);
                platform->touchUp(at);
            } else {
                tapAt(home);
            }
            EXPECT_EQ(effects(), std::vector<std::string>{"DoesNotFit.mp3"});
            // No time has passed since the release, so the icon is back at once and the shake that
            // follows happens at home.
            EXPECT_EQ(icon.position(), home);
            EXPECT_EQ(*game::Info(m.item).global, value);
            seconds(0.1);
            EXPECT_NE(icon.rotation(), 0); // it shakes
            // Half a second after the release the shake is over, and the icon must stand straight
            // again with no further sound made.
            seconds(0.4);
            EXPECT_EQ(icon.rotation(), 0);
            EXPECT_TRUE(effects().empty());
        }
    }
}

// Unlike the square dropped on the ball's place in kMisfits, a piece let go clear of all places is
// not refused: it stays put, still unused, and the pick-up sound is the only one.
TEST_F(UsingItemsTest, ALidPieceLetGoOffEveryPlaceStaysThereWithoutAWord) {
    Start();
    HoldLidPieces();
    RingAlert& a = Open(14);
    engine::Sprite& square = a.icon(Item::NineColourSquare);
    drag(square.position(), {{250, 600}});
    EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
    EXPECT_EQ(square.position(), (Vec2{250, 600}));
    tapAt({250, 600}); // and a tap where it lies sends it to its place
    seconds(0.45);
    EXPECT_EQ(game::Index_NavrangSqr, 2);
    EXPECT_EQ(square.position(), (Vec2{480, 410}));
}

// `slot` is the index in slotFrames of the frame that must light up for the item.
struct Chosen {
    int closeup;
    Item item;
    std::size_t slot;
    std::function<void()> before;
};

// The slot does not follow from how many items are held: the screwdriver's row sets one value and
// expects slot 8, and the hammer's does the same and expects 0.
const Chosen kChosen[] = {
    {14, Item::WhiteRedBall, 3, HoldLidPieces},
    {14, Item::Hexagram, 4, HoldLidPieces},
    {14, Item::Hammer, 0, [] { game::Index_Hammer = 1; }}, // one that does not fit lights up too
    {16, Item::Screwdriver, 8, [] { game::Index_Dismis = 1; }},
    {17, Item::NiloBall, 9, [] { game::Index_NiloBall = 1; }},
    {17, Item::YellowBall, 0, [] { game::Index_YellowBall = 1; }},
    {20, Item::BlueKey, 0, [] { game::Index_BlueKey = 1; }},
};

TEST_F(UsingItemsTest, TheChosenItemsSlotLightsUpWhileItIsInHand) {
    for (const Chosen& c : kChosen) {
        SCOPED_TRACE(game::Info(c.item).name);
        Start({1136, 640}, true);
        c.before();
        RingAlert& a = Open(c.closeup);
        EXPECT_FALSE(a.slotGlow->isVisible());
        const Vec2 home = a.icon(c.item).position();
        platform->touchDown(home);
        EXPECT_TRUE(a.slotGlow->isVisible());
        EXPECT_EQ(a.slotGlow->opacity(), 255);
        // There is one glow for the whole bar, moved onto the frame of the chosen item, so being
        // visible is not enough: it must stand on the right frame.
        EXPECT_EQ(a.slotGlow->position(), a.slotFrames[c.slot]->position());
        platform->touchMove(home + Vec2{0, 40});
        EXPECT_TRUE(a.slotGlow->isVisible());
        EXPECT_EQ(a.slotGlow->opacity(), 255);
        platform->touchUp(home);
        // The glow is given 0.35 seconds to go out, so it need not vanish at the moment of
        // release.
        seconds(0.35);
        EXPECT_FALSE(a.slotGlow->isVisible());
    }
}

TEST_F(UsingItemsTest, ATouchBesideTheIconsLightsNothing) {
    Start();
    // The hammer is held so that the bar is not empty: the glow must come from touching an icon,
    // not from having an item.
    game::Index_Hammer = 1;
    RingAlert& a = Open(18);
    tap(500, 55); // an empty slot
    EXPECT_FALSE(a.slotGlow->isVisible());
    EXPECT_TRUE(effects().empty());
}

} // namespace
