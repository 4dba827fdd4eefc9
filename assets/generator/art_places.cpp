// The pieces of the rooms that the pick-up and clue close-ups show around their item or clue: the
// shelf, the table, the rug, the frame. Each is the room's own furniture, drawn by the same
// function at the same place of the room's picture, seen kCloseupZoom times closer, so that the
// close-up shows the place that was tapped; the item lies where that furniture holds it.
//
// The game centres each picture on its place centre (puzzle_data), in the uniform mapping the
// item has, so the item stays on its furniture at every window shape.
#include "assets/asset_names.h"
#include "painters.h"
#include "scenery.h"

#include <puzzle_data.h>

#include <functional>

namespace quorvane::assets {

namespace {

namespace pd = puzzle_data;

// The rooms' backdrops, larger than the design and centred on it, as the rooms draw them: the
// furniture is drawn here by the same calls at the same points of that picture.
constexpr DesignFrame kRoom{512, 384, kBackdropWidth, kBackdropHeight};
double sx(double dx) { return kRoom.px(dx); }
double sy(double dy) { return kRoom.py(dy); }

// A point of the room's picture (y down).
struct RoomPoint {
    double x, y;
};

// How far below its centre each item rests on what holds it, in design points: the balls' radius,
// and the hexagram's lower point.
constexpr double kBallRests = 36;
constexpr double kHexagramRests = 38;

// The picture of a place centred on `centre`, showing the room's point `from` at the design point
// `to` and everything else about it kCloseupZoom times larger, outlines as heavy as the close-up's.
void fromTheRoom(Canvas& c, pd::Point centre, RoomPoint from, pd::Point to, double zoom,
                 const std::function<void(Canvas&)>& draw) {
    const DesignFrame f{centre.x, centre.y, static_cast<double>(c.width()), static_cast<double>(c.height())};
    c.save();
    c.translate(f.px(to.x) - zoom * from.x, f.py(to.y) - zoom * from.y);
    c.scale(zoom, zoom);
    c.setLineScale(1.25 / zoom);
    draw(c);
    c.setLineScale(1);
    c.restore();
}

// Whatever reaches the picture's lower edge (legs, a door) fades out over its last `height` points,
// so that no straight cut shows where a tall window has wall below it.
void fadeBottom(Canvas& c, double height) {
    const double h = c.height();
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, h - height, 0, h);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(c.cr(), mask);
    cairo_paint(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(mask);
}

pd::Point below(pd::Point p, double by) { return {p.x, static_cast<float>(p.y - by)}; }

// Close-up 10: the sky ball's shelf in the left room.
void leftShelf(Canvas& c) {
    fromTheRoom(c, pd::kLeftShelfPlace, {sx(850), sy(656) + 30}, below(pd::kPickUpSeat, kBallRests), kCloseupZoom,
                [](Canvas& k) { drawShelf(k, sx(850) - 70, sy(656) + 30, 140); });
}

// Close-up 1: the yellow ball's shelf over the exit door in the middle room, the door's top below.
void doorShelf(Canvas& c) {
    fromTheRoom(c, pd::kDoorShelfPlace, {sx(157), sy(630) + 32}, below(pd::kPickUpSeat, kBallRests), kCloseupZoom,
                [](Canvas& k) {
                    drawDoor(k, sx(180) - 75, sy(431) - 145, 150, sy(180) - (sy(431) - 145), 0);
                    drawShelf(k, sx(157) - 60, sy(630) + 32, 120);
                });
    fadeBottom(c, 90);
}

// Close-up 3: the table in the middle room that the violet ball stands on.
void middleTable(Canvas& c) {
    fromTheRoom(c, pd::kMiddleTablePlace, {sx(560), sy(356) + 32}, below(pd::kPickUpSeat, kBallRests), kCloseupZoom,
                [](Canvas& k) { drawTable(k, sx(560) - 90, sy(356) + 32, 180, sy(180) - sy(356) - 32 + 10); });
    fadeBottom(c, 110);
}

// Close-up 6: the right room's table, the hexagram standing on it with its shadow.
void rightTable(Canvas& c) {
    fromTheRoom(c, pd::kRightTablePlace, {sx(641), sy(274) + 40}, below(pd::kPickUpSeat, kHexagramRests), kCloseupZoom,
                [](Canvas& k) {
                    drawTable(k, sx(641) - 80, sy(274) + 40, 160, sy(160) - sy(274) - 40 + 10);
                    k.shadow(sx(641), sy(274) + 42, 26, 5, 0.3);
                });
    fadeBottom(c, 110);
}

// Close-up 2: the teal rug in the middle room, the green ball lying on it. The rug is seen less
// closely than the rest, so that it stays whole on the narrowest window.
void middleRug(Canvas& c) {
    constexpr double kRugZoom = 1.45;
    fromTheRoom(c, pd::kMiddleRugPlace, {sx(796), sy(128) + 29}, below(pd::kPickUpSeat, kBallRests), kRugZoom,
                [](Canvas& k) {
                    drawRug(k, sx(700), sy(110), 220, 40, palette::teal);
                    k.shadow(sx(796), sy(128) + 29, 24, 6, 0.3);
                });
}

// Close-up 4: the brass frame the left room hangs on its wall, seen close enough to hold the three
// designs (the game places them in it).
void shapesFrame(Canvas& c) { drawFrameSeenCloser(c, 3); }

// Close-up 12: the left room's table under the digit slate (the slate is a picture of its own).
void slateTable(Canvas& c) {
    // The slate stands on the table at the slate's lower edge; the table is seen closer still.
    constexpr double kSlateZoom = 5;
    fromTheRoom(c, pd::kSlateTablePlace, {sx(570), sy(295) + 40}, pd::kSlateTableTop, kSlateZoom,
                [](Canvas& k) { drawTable(k, sx(570) - 90, sy(295) + 40, 180, 120); });
    fadeBottom(c, 90);
}

} // namespace

void addPlaceArt(PainterSet& set) {
    set.add("Place_Shelf_Left-ipad.png", leftShelf);
    set.add("Place_Shelf_Door-ipad.png", doorShelf);
    set.add("Place_Table_Middle-ipad.png", middleTable);
    set.add("Place_Table_Right-ipad.png", rightTable);
    set.add("Place_Rug_Middle-ipad.png", middleRug);
    set.add("Clue_Frame_Shapes-ipad.png", shapesFrame);
    set.add("Clue_Table_Digits-ipad.png", slateTable);
}

} // namespace quorvane::assets
