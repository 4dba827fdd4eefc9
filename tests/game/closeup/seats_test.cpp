// Every part that belongs on a place drawn for it sits on that place, at every window shape. The
// place is found the way it is drawn: the art draws a seat at its design point relative to the
// centre of the picture that carries it (the shared seats), so the seat's window point is that
// offset taken through the picture sprite's own transform, stretched or uniform as the game shows
// it. The part's position is the game's own.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/progress.h"
#include "closeup/ball_board.h"
#include "closeup/clue.h"
#include "closeup/dial_lock.h"
#include "closeup/digit_lock.h"
#include "closeup/exit_door.h"
#include "closeup/lid.h"
#include "closeup/meter.h"
#include "closeup/mirror.h"
#include "closeup/moon_board.h"
#include "closeup/panel.h"
#include "closeup/pick_up.h"
#include "closeup/ring_cut.h"
#include "closeup/tile_picture.h"

#include <puzzle_data.h>

#include <functional>

using engine::Vec2;
using game::Item;
using game::RingAlert;

namespace {

namespace pd = puzzle_data;
using Point = pd::Point;
using Find = std::function<const engine::Node&(const RingAlert&)>;

// Compares where the game puts its parts with where the art draws their places. Seatings lists one
// row per part, SeatInWindow turns a row's art coordinates into a window point, and the test opens
// the close-ups one after another at each window shape and allows half a unit of difference. The
// rows hold functions rather than sprites, so one table serves every newly opened close-up. Rows
// marked afterUse are checked last, after a tap has sent the tool to its place.
struct Seating {
    int closeup;
    std::string what;
    Find part;             // placed by the game
    Find card;             // the picture the seat is drawn in
    Point centre;          // where the art centres that picture
    Point seat;            // where the art draws the seat
    double drawnAt = 1;    // the picture's scale relative to its parts'
    bool afterUse = false; // a tool that goes to its place when used, checked once it is there
};

// Starts at the middle of the card's picture and adds the seat's offset from the art's centre.
// With a card 200 wide, a seat 21 to the right and drawnAt 1.05, the offset is 21 / 1.05 = 20, so
// the local x is 100 + 20 = 120.
Vec2 SeatInWindow(const RingAlert& a, const Seating& s) {
    const engine::Node& card = s.card(a);
    const engine::Size size = card.contentSize();
    const Vec2 local{static_cast<float>(size.width / 2 + (s.seat.x - s.centre.x) / s.drawnAt),
                     static_cast<float>(size.height / 2 + (s.seat.y - s.centre.y) / s.drawnAt)};
    // The card's transform brings in its position and scale as shown. The result is in the space
    // of the card's parent, so it can be compared with a part's position as long as both have the
    // same parent.
    return card.toParentTransform().apply(local);
}

// A sprite of the close-up's puzzle, of kind P.
template <class P> Find Of(std::function<const game::SpritePtr&(const P&)> get) {
    // Looks the sprite up when called, on the close-up passed in. The puzzle is dereferenced as
    // kind P, so a row may be evaluated only on the close-up it names.
    return [get](const RingAlert& a) -> const engine::Node& { return *get(*a.puzzleAs<P>()); };
}
const Find kPrize = [](const RingAlert& a) -> const engine::Node& { return *a.itemSprite; };
Find Icon(Item item) {
    return [item](const RingAlert& a) -> const engine::Node& { return a.icon(item); };
}

std::vector<Seating> Seatings() {
    using game::BallBoard, game::DialLock, game::DigitLock, game::Lid, game::Meter, game::MoonBoard, game::Panel,
        game::RingCut, game::TilePicture;
    std::vector<Seating> all;
    auto add = [&](Seating s) { all.push_back(std::move(s)); };
    // Every pick-up lies on the shelf, table or rug of its room that its place picture draws.
    const Find onPlace = Of<game::PickUp>([](const game::PickUp& p) -> const game::SpritePtr& { return p.place(); });
    const std::pair<int, Point> places[] = {{1, pd::kDoorShelfPlace},
                                            {2, pd::kMiddleRugPlace},
                                            {3, pd::kMiddleTablePlace},
                                            {6, pd::kRightTablePlace},
                                            {10, pd::kLeftShelfPlace}};
    for (const auto& [pickUp, centre] : places)
        add({pickUp, "pick-up", kPrize, onPlace, centre, pd::kPickUpSeat});
    // The digit slate stands on its table, and the three designs in their frame.
    const Find clue = [](const RingAlert& a) -> const engine::Node& {
        return *a.puzzleAs<game::Clue>()->pictures()[0];
    };
    add({12,
         "digit slate",
         Of<game::Clue>([](const game::Clue& c) -> const game::SpritePtr& { return c.pictures()[1]; }),
         clue,
         pd::kSlateTablePlace,
         {pd::kSlateTableTop.x, pd::kSlateTableTop.y + 146}});
    for (std::size_t i = 0; i < 3; ++i)
        add({4,
             "design " + std::to_string(i + 1),
             Of<game::Clue>([i](const game::Clue& c) -> const game::SpritePtr& { return c.pictures()[i + 1]; }),
             clue,
             pd::kShapesFrameCentre,
             {290.0f + 222.0f * static_cast<float>(i), 384}});
    const Find shapePanel = Of<DialLock>([](const DialLock& l) -> const game::SpritePtr& { return l.panel(); });
    for (std::size_t i = 0; i < 3; ++i) {
        const Find dial = Of<DialLock>([i](const DialLock& l) -> const game::SpritePtr& { return l.dials()[i]; });
        add({5, "shape dial " + std::to_string(i), dial, shapePanel, pd::kPatternLockCentre, pd::kPatternDialSeats[i]});
        add({9, "colour tile " + std::to_string(i), dial, shapePanel, pd::kShowcaseCentre, pd::kShowcaseTileSeats[i]});
    }
    add({5, "white and red ball", kPrize, shapePanel, pd::kPatternLockCentre, pd::kPatternBallSeat});
    add({9, "nine-colour square", kPrize, shapePanel, pd::kShowcaseCentre, pd::kShowcaseItemSeat});
    const Find circle = Of<RingCut>([](const RingCut& r) -> const game::SpritePtr& { return r.blueCircle(); });
    for (std::size_t i = 0; i < pd::kRingPieces.size(); ++i)
        add({7, "ring piece " + std::to_string(i + 1),
             Of<RingCut>([i](const RingCut& r) -> const game::SpritePtr& { return r.pieces()[i]; }), circle,
             pd::kRingBoxCentre, pd::kRingPieces[i]});
    const Find moonPanel = Of<MoonBoard>([](const MoonBoard& m) -> const game::SpritePtr& { return m.moonPanel(); });
    for (std::size_t h = 0; h < pd::kMoonHoles.size(); ++h)
        add({11, "hole " + std::to_string(h + 1),
             Of<MoonBoard>([h](const MoonBoard& m) -> const game::SpritePtr& { return m.holeSprites()[h]; }), moonPanel,
             pd::kMoonBoardCentre, pd::kMoonHoles[h].point});
    const Find lockBody = Of<DigitLock>([](const DigitLock& l) -> const game::SpritePtr& { return l.body(); });
    const Find cover = Of<DigitLock>([](const DigitLock& l) -> const game::SpritePtr& { return l.cover(); });
    auto wheel = [](std::size_t i) {
        return Of<DigitLock>([i](const DigitLock& l) -> const game::SpritePtr& { return l.wheels()[i]; });
    };
    for (std::size_t i = 0; i < pd::kDrawerLockWheels.size(); ++i)
        add({13, "wheel " + std::to_string(i), wheel(i), lockBody, pd::kDrawerLockCentre, pd::kDrawerLockWheels[i]});
    add({13, "drawer", cover, lockBody, pd::kDrawerLockCentre, pd::kDrawerCentre});
    add({13, "nilo ball", kPrize, lockBody, pd::kDrawerLockCentre, pd::kDrawerBallSeat});
    const Find lidCover = Of<Lid>([](const Lid& l) -> const game::SpritePtr& { return l.cover(); });
    for (const game::LidPlace& piece : game::kLidPlaces)
        add({14,
             game::Info(piece.item).name + std::string(" on the lid"),
             Icon(piece.item),
             lidCover,
             pd::kLidCentre,
             {piece.point.x, piece.point.y}});
    add({14, "stone", kPrize, Of<Lid>([](const Lid& l) -> const game::SpritePtr& { return l.board(); }), pd::kLidCentre,
         pd::kLidStoneSeat});
    const Find tray = Of<TilePicture>([](const TilePicture& t) -> const game::SpritePtr& { return t.woodenFrame(); });
    for (int t = 0; t < pd::kTileRows * pd::kTileColumns; ++t)
        add({15, "tile " + std::to_string(t + 1), Of<TilePicture>([t](const TilePicture& p) -> const game::SpritePtr& {
                 return p.tiles()[static_cast<std::size_t>(t)];
             }),
             tray, pd::kTileTrayCentre, pd::TileSeat(t), 1.05});
    add({15, "red ball", kPrize,
         Of<TilePicture>([](const TilePicture& t) -> const game::SpritePtr& { return t.box(); }), pd::kPictureBoxCentre,
         pd::kPictureBoxBallSeat});
    const Find panelLid = Of<Panel>([](const Panel& p) -> const game::SpritePtr& { return p.lid(); });
    for (std::size_t i = 0; i < pd::kPanelScrews.size(); ++i)
        add({16, "screw " + std::to_string(i + 1),
             Of<Panel>([i](const Panel& p) -> const game::SpritePtr& { return p.screws()[i]; }), panelLid,
             pd::kPanelCentre, pd::kPanelScrews[i]});
    add({16, "dark pink ball", kPrize, Of<Panel>([](const Panel& p) -> const game::SpritePtr& { return p.box(); }),
         pd::kPanelCentre, pd::kPanelBallSeat});
    const Find ballLid = Of<BallBoard>([](const BallBoard& b) -> const game::SpritePtr& { return b.lid(); });
    for (const game::BoardBall& ball : game::kBoardBalls)
        add({17, game::Info(ball.item).name + std::string(" placed"), Icon(ball.item), ballLid, pd::kBallBoardCentre,
             pd::kSocketPoints[static_cast<std::size_t>(game::Info(ball.item).closeupTag - 1)]});
    for (std::size_t i = 0; i < pd::kStairLockWheels.size(); ++i)
        add({19, "wheel " + std::to_string(i), wheel(i), lockBody, pd::kStairLockCentre, pd::kStairLockWheels[i]});
    add({19, "key box", cover, lockBody, pd::kStairLockCentre, pd::kStairLockBoxCentre});
    add({19, "blue key", kPrize, cover, pd::kStairLockBoxCentre, pd::kStairLockKeySeat});
    const Find housing = Of<Meter>([](const Meter& m) -> const game::SpritePtr& { return m.housing(); });
    add({20, "needle", Of<Meter>([](const Meter& m) -> const game::SpritePtr& { return m.needle(); }),
         Of<Meter>([](const Meter& m) -> const game::SpritePtr& { return m.dial(); }), pd::kMeterDialCentre,
         pd::kMeterNeedlePivot});
    add({20, "cover", Of<Meter>([](const Meter& m) -> const game::SpritePtr& { return m.cover(); }), housing,
         pd::kMeterBoxCentre, pd::kMeterCoverCentre});
    add({20, "turning key", [](const RingAlert& a) -> const engine::Node& { return a.usedLook(Item::BlueKey); },
         housing, pd::kMeterBoxCentre, pd::kMeterKeyhole});
    add({.closeup = 18,
         .what = "hammer where it strikes",
         .part = Icon(Item::Hammer),
         .card = Of<game::Mirror>([](const game::Mirror& m) -> const game::SpritePtr& { return m.mirror(); }),
         .centre = pd::kMirrorCentre,
         .seat = pd::kMirrorStrike,
         .afterUse = true});
    add({.closeup = 22,
         .what = "yellow key in the keyhole",
         .part = Icon(Item::YellowKey),
         .card = Of<game::ExitDoor>([](const game::ExitDoor& d) -> const game::SpritePtr& { return d.door(); }),
         .centre = pd::kExitDoorCentre,
         .seat = pd::kExitDoorKeyhole,
         .afterUse = true});
    for (std::size_t i = 0; i < pd::kTwoDigitLockWheels.size(); ++i)
        add({21, "wheel " + std::to_string(i), wheel(i), lockBody, pd::kTwoDigitBoxCentre, pd::kTwoDigitLockWheels[i]});
    add({21, "open box", cover, lockBody, pd::kTwoDigitBoxCentre, pd::kTwoDigitBoxCentre});
    add({21, "yellow key", kPrize, lockBody, pd::kTwoDigitBoxCentre, pd::kTwoDigitKeySeat});
    return all;
}

// With a close-up added to the table, which the walk opens like the game's own.
class SeatTest : public closeuptest::CloseUpTest,
                 public closeuptest::WithExtraCloseUp,
                 public ::testing::WithParamInterface<engine::Size> {};

TEST_P(SeatTest, EveryPartSitsOnItsSeat) {
    const std::vector<Seating> seatings = Seatings();
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        const int closeup = row.number;
        Start(GetParam());
        // Every item held, and used where a used item shows where it went (the lid, the board).
        for (const auto& info : game::AllItems())
            *info.global = 1;
        for (const game::LidPlace& place : game::kLidPlaces)
            *game::Info(place.item).global = 2;
        for (const game::BoardBall& ball : game::kBoardBalls)
            *game::Info(ball.item).global = 2;
        RingAlert& a = Open(closeup);
        const engine::Rect window{{0, 0}, a.windowSize};
        for (const Seating& s : seatings) {
            if (s.closeup != closeup || s.afterUse) continue;
            SCOPED_TRACE("close-up " + std::to_string(closeup) + ": " + s.what);
            const Vec2 seat = SeatInWindow(a, s), part = s.part(a).position();
            EXPECT_NEAR(part.x, seat.x, 0.5f);
            EXPECT_NEAR(part.y, seat.y, 0.5f);
            EXPECT_TRUE(window.contains(seat));
        }
        // Tools in use: a tap on the tool in the bar (any tap, at the door) sends it to its place
        // in one second.
        for (const Seating& s : seatings) {
            if (s.closeup != closeup || !s.afterUse) continue;
            SCOPED_TRACE("close-up " + std::to_string(closeup) + ": " + s.what);
            tapOn(s.part(a));
            seconds(1.02);
            const Vec2 seat = SeatInWindow(a, s), part = s.part(a).position();
            EXPECT_NEAR(part.x, seat.x, 0.5f);
            EXPECT_NEAR(part.y, seat.y, 0.5f);
        }
    }
}

// No part of a lock covers another: the dials, wheels and tiles stay off the prize they guard
// (at the size it is revealed at) and off the box it lies in.
TEST_P(SeatTest, NoLockPartCoversAnother) {
    using game::DialLock, game::DigitLock;
    struct Apart {
        int closeup;
        bool wheels; // a digit lock's wheels, else a dial lock's dials
        bool cover;  // against the lock's cover (the box), else against the prize
    };
    const Apart cases[] = {{5, false, false}, {9, false, false}, {13, true, false},
                           {19, true, false}, {19, true, true},  {21, true, false}};
    for (const Apart& c : cases) {
        SCOPED_TRACE("close-up " + std::to_string(c.closeup));
        Start(GetParam());
        RingAlert& a = Open(c.closeup);
        if (a.itemSprite->scaleX() == 0) a.itemSprite->setScale(a.scaleMin); // the size it grows to
        const engine::Rect other =
            c.cover ? a.puzzleAs<DigitLock>()->cover()->boundingBox() : a.itemSprite->boundingBox();
        std::vector<engine::Rect> parts;
        if (c.wheels)
            for (const auto& wheel : a.puzzleAs<DigitLock>()->wheels())
                if (wheel) parts.push_back(wheel->boundingBox());
        if (!c.wheels)
            for (const auto& dial : a.puzzleAs<DialLock>()->dials())
                parts.push_back(dial->boundingBox());
        ASSERT_FALSE(parts.empty());
        for (const engine::Rect& part : parts)
            EXPECT_FALSE(part.intersects(other));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SeatTest, ::testing::ValuesIn(gametest::kWindowShapes),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

} // namespace
