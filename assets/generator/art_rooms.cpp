// The three rooms: their backgrounds, with the furniture the objects stand on, and the objects in
// each of their states (closed, opened, taken, broken).
#include "motifs.h"
#include "painters.h"
#include "scenery.h"

#include <assets/asset_names.h>
#include <puzzle_data.h>

#include <cmath>
#include <string>

namespace quorvane::assets {

namespace {

// The backdrops are larger than the design and centred on it: walls go on up, floors down and both
// out sideways, and the lamps hang from the backdrop's top edge.
constexpr DesignFrame kScreen{512, 384, kBackdropWidth, kBackdropHeight};
// How far the design's top edge lies below the backdrop's: the lamps' cords are that much longer,
// so that their shades stay where they hung in the design.
const double kAboveDesign = kScreen.py(768);
double sx(double dx) { return kScreen.px(dx); }
double sy(double dy) { return kScreen.py(dy); }

// ---- Backgrounds. Objects are placed by the game; the furniture under them is drawn here.

void leftRoom(Canvas& c) {
    drawRoomShell(c, sy(170), roomlook::leftWall, roomlook::leftFloor, 1);
    drawWindow(c, sx(470), sy(720), 150, 170, false);
    drawLamp(c, sx(560), 18, kAboveDesign + 60);
    drawRug(c, sx(470), sy(120), 300, 50, palette::rose);
    drawShelf(c, sx(850) - 70, sy(656) + 30, 140);      // under the sky ball
    drawShelf(c, sx(380) - 80, sy(600) + 48, 160);      // under the two-digit lock
    drawShelf(c, sx(405) - 90, sy(425) + 54, 180);      // under the four-digit lock
    drawTable(c, sx(570) - 90, sy(295) + 40, 180, 120); // under the digit slate
    drawPlant(c, sx(960), sy(160), 120);
    drawPlant(c, sx(90), sy(150), 90);
}

void middleRoom(Canvas& c) {
    drawRoomShell(c, sy(180), roomlook::middleWall, roomlook::middleFloor, 2);
    // The exit door, tapped through an invisible area at design (180, 431).
    drawDoor(c, sx(180) - 75, sy(431) - 145, 150, sy(180) - (sy(431) - 145), 0);
    drawShelf(c, sx(157) - 60, sy(630) + 32, 120);  // over the door, under the yellow ball
    drawShelf(c, sx(668) - 100, sy(616) + 60, 200); // under the ball box
    drawTable(c, sx(560) - 90, sy(356) + 32, 180, sy(180) - sy(356) - 32 + 10);
    c.roundRect(sx(430) - 80, sy(218) + 50, 160, 80, 8); // the cabinet the meter stands on
    c.fillGradientOutlined(sy(218) + 50, sy(218) + 130, palette::wood, palette::woodDark, 3);
    c.roundRect(sx(885) - 85, sy(232) - 100, 170, 200, 10); // the side cabinet of the screwed panel
    c.fillGradientOutlined(sy(232) - 100, sy(232) + 100, palette::woodLight, palette::wood, 3);
    drawRug(c, sx(700), sy(110), 220, 40, palette::teal);
    drawLamp(c, sx(420), 18, kAboveDesign + 50);
    drawPlant(c, sx(290), sy(170), 100);
}

void rightRoom(Canvas& c) {
    drawRoomShell(c, sy(160), roomlook::rightWall, roomlook::rightFloor, 3);
    drawWindow(c, sx(470), sy(700), 140, 150, true);
    drawTable(c, sx(641) - 80, sy(274) + 40, 160, sy(160) - sy(274) - 40 + 10);
    c.roundRect(sx(929) - 80, sy(348) - 100, 160, 260, 10); // the dresser under the picture box
    c.fillGradientOutlined(sy(348) - 100, sy(348) + 160, palette::woodLight, palette::wood, 3);
    drawRug(c, sx(480), sy(100), 260, 45, palette::plum);
    drawLamp(c, sx(800), 18, kAboveDesign + 70);
    drawPlant(c, sx(150), sy(330), 80);
}

// ---- Left room objects.

// The room's clue objects keep their answers for their close-ups: a lock takes a code only once its
// clue has been looked at there, so the room shows question marks where the answer will be.
void shapeDesignFramed(Canvas& c) {
    const double w = c.width(), h = c.height();
    drawFrame(c, 4, 4, w - 8, h - 8);
    for (int i = 0; i < 3; ++i)
        c.text("?", w * (0.25 + 0.25 * i), h / 2, 34, palette::ink);
}

// Both states work out the case, compartment and lower cupboard from the canvas size in the same
// way, so two pictures of equal size line up when one replaces the other.
void showcase(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 6, w * 0.45, 6, 0.3);
    c.roundRect(6, 6, w - 12, h - 12, 8);
    c.fillGradientOutlined(6, h - 6, palette::woodDark.lighter(0.2), palette::woodDark, 3);
    c.rect(20, 20, w - 40, h * 0.55);
    c.fillOutlined(open ? Color::hex(0x6b4a33) : palette::glass.alpha(0.8), 3);
    if (open) {
        c.roundRect(w / 2 - 22, h * 0.35, 44, 44, 6);
        c.fill(palette::ink.alpha(0.25));
        // The door hangs on the compartment's right edge. Its far edge is 16 pixels further right,
        // starts 10 lower and ends 8 higher, which makes it look swung open, and it stops 4 pixels
        // short of the canvas edge.
        const double door[] = {w - 20, 20, w - 4, 30, w - 4, 20 + h * 0.55 - 8, w - 20, 20 + h * 0.55};
        c.polygon(door, 4);
        c.fillOutlined(palette::glass.alpha(0.7), 2.5);
    } else {
        c.line(30, 34, 70, 110, Color{1, 1, 1, 0.7}, 5);
        // The tiles are plain steel, so the room picture shows none of the colours in kColourCode.
        for (int i = 0; i < 3; ++i) {
            c.roundRect(w / 2 - 40 + i * 28, h * 0.5, 22, 22, 4);
            c.fillOutlined(palette::steel, 2);
        }
    }
    c.rect(20, h * 0.66, w - 40, h * 0.26);
    c.fillOutlined(palette::wood, 3);
    c.circle(w / 2, h * 0.79, 5);
    c.fill(palette::brass);
}

// The radius is half the width less 3 pixels, which leaves room for the outline: a picture 100
// wide gets a ball of radius 47. The height is not looked at, so the canvas must be at least as
// high as it is wide.
void roomBall(Canvas& c, int n) { drawBall(c, c.cx(), c.cy(), c.width() / 2.0 - 3, n); }

void moonBoardSmall(Canvas& c, bool taken) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 16);
    c.fillGradientOutlined(4, h - 4, Color::hex(0x2e4a8c), Color::hex(0x16254d), 3);
    if (taken) {
        // The moon board is done: its panel is empty and the screwdriver's place is bare.
        for (int i = 0; i < 7; ++i) {
            c.circle(22 + i * 21, h / 2, 8);
            c.fill(Color::hex(0x0b1026));
        }
        return;
    }
    for (int i = 0; i < 7; ++i)
        drawMoon(c, i + 1, 22 + i * 21, h / 2, 10, false);
}

void digitSlate(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 10);
    c.fillGradientOutlined(4, h - 4, Color::hex(0x45505e), Color::hex(0x2d3540), 3);
    // The count and the steps of 0.2 match digitClue's four digits, but digitClue loops over the
    // code's size while this loop is fixed at four. A code of another length would need a change
    // here.
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.2 + 0.2 * i);
        c.panel(x - 11, h / 2 - 17, 22, 34, 4, palette::brass, 2);
        c.text("?", x, h / 2, 21, palette::ink);
    }
}

void diagonalLock(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 12);
    c.fillGradientOutlined(4, h - 4, palette::teal.lighter(0.1), palette::teal.darker(0.3), 3);
    // Each window is 20 further right and 14 higher than the one before, from (24, h - 40) to (84,
    // h - 82), which gives the lock its diagonal. They stay blank in both states.
    for (int i = 0; i < 4; ++i) {
        c.roundRect(24 + i * 20, h - 40 - i * 14, 16, 20, 4);
        c.fillOutlined(Color::hex(0xd9d4c7), 2);
    }
    c.roundRect(w - 54, h - 44, 44, 32, 6);
    // The open colour is the one that keyBox's lining starts from, so the room and the close-up
    // agree.
    c.fillOutlined(open ? Color::hex(0x1f2c5c) : palette::plum, 2.5);
    if (open) {
        c.roundRect(w - 48, h - 32, 34, 8, 3);
        c.fill(Color::hex(0x4f8fe0));
    }
}

// Open once the yellow key is won: the front has dropped and the velvet inside is bare, as in the
// close-up.
void twoDigitLock(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 14);
    c.fillGradientOutlined(6, h - 6, palette::teal.lighter(0.15), palette::teal.darker(0.3), 3);
    // The real digits are drawn only in the open state. While the lock is closed both windows show
    // 0, so the room does not give the meter's reading away.
    const auto& code = puzzle_data::kMeterCode;
    for (int i = 0; i < 2; ++i)
        drawDigitFace(c, open ? code[static_cast<std::size_t>(i)] : 0, w * (0.34 + 0.32 * i), h * 0.38, 28, 36,
                      palette::woodLight, palette::ink, true);
    // This only lays down the outline of the front. Each branch below has to fill it before it
    // begins another shape.
    c.roundRect(w * 0.25, h * 0.64, w * 0.5, h * 0.22, 6);
    if (open) {
        c.fillOutlined(Color::hex(0x3a1d10), 2.5);
        c.roundRect(w * 0.25 + 5, h * 0.64 + 4, w * 0.5 - 10, h * 0.22 - 8, 4);
        c.fill(Color::hex(0x8c2f4a));
    } else {
        c.fillOutlined(palette::teal.darker(0.2), 2.5);
    }
}

// ---- Middle room objects.

void threeColourSmall(Canvas& c) {
    const double w = c.width(), h = c.height();
    drawFrame(c, 4, 4, w - 8, h - 8);
    // Blank tiles: the colours are in the close-up.
    for (int i = 0; i < 3; ++i)
        drawColourTile(c, 1, w * (0.25 + 0.25 * i), h / 2, 34);
}

// The open state returns before the lid and its screws are drawn, so only the dark inside is left
// within the steel frame.
void screwedPanel(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 10);
    c.fillGradientOutlined(6, h - 6, palette::steel.lighter(0.1), palette::steel.darker(0.35), 3);
    if (open) {
        c.roundRect(20, 20, w - 40, h - 40, 8);
        c.fillOutlined(Color::hex(0x2b2f38), 2.5);
        return;
    }
    c.roundRect(16, 16, w - 32, h - 32, 8);
    c.fillGradientOutlined(16, h - 16, palette::teal.lighter(0.2), palette::teal.darker(0.25), 3);
    // The screws where the close-up's lid (480 by 400 design points) has them.
    const auto& centre = puzzle_data::kPanelCentre;
    // The lid's size in pixels, with a margin of 16 on each side. A screw's design offset is
    // scaled by lid pixels over lid design size: on a lid 160 by 120 pixels, a screw 120 right of
    // and 100 above the centre lands 40 pixels right and 30 up. The minus sign on y turns design
    // "up" into canvas "up".
    const double lw = w - 32, lh = h - 32;
    for (const auto& screw : puzzle_data::kPanelScrews)
        c.screwHead(w / 2 + (screw.x - centre.x) / 480 * lw, h / 2 - (screw.y - centre.y) / 400 * lh, 7, 30);
}

// Once the hammer is won the lid with the balls has slid away and the box stands open.
void ballBoxSmall(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 6, w * 0.45, 6, 0.3);
    c.roundRect(6, 16, w - 12, h - 24, 12);
    c.fillGradientOutlined(16, h - 8, palette::woodDark.lighter(0.2), palette::woodDark, 3);
    if (open) {
        c.roundRect(w / 2 - 40, h / 2 - 14, 80, 50, 8);
        c.fillOutlined(Color::hex(0x3a1d10), 2.5);
        return;
    }
    // The lid is drawn after the box so that it covers the box's top edge. It runs from y 6 to 36,
    // which puts the row of balls on its middle line at 21.
    c.roundRect(2, 6, w - 4, 30, 10);
    c.fillGradientOutlined(6, 36, palette::cream, palette::wallShade, 3);
    // The balls stand in number order at fixed pixel steps. The eighth is centred at 14 + 7 * 20.5
    // = 157.5 and reaches 164.5, so a narrower canvas would cut it off.
    for (int n = 1; n <= 8; ++n) {
        c.circle(14 + (n - 1) * 20.5, 21, 7);
        c.fillOutlined(ballLook(n).color, 1.5);
    }
    c.roundRect(w / 2 - 16, h / 2 + 8, 32, 22, 5);
    c.fillOutlined(palette::brass, 2.5);
}

void meterSmall(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 18);
    c.fillGradientOutlined(6, h - 6, palette::steel.lighter(0.2), palette::steel.darker(0.3), 3);
    // Starting a new sub-path keeps cairo from joining the arc to an earlier point with a line.
    // With y growing downwards, the angles from pi to 2 pi trace the upper half of the circle, and
    // closing the path adds the flat base.
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), w / 2, h * 0.62, w * 0.36, 3.1416, 2 * 3.1416);
    cairo_close_path(c.cr());
    c.fillOutlined(palette::cream, 2.5);
    // The needle has a fixed slant and does not use kMeterReading, so it tells nothing about the
    // answer. On the close-up's scale it would point to about 17.
    c.line(w / 2, h * 0.62, w / 2 - w * 0.24, h * 0.62 - w * 0.14, palette::rose.darker(0.25), 4);
    c.circle(w * 0.28, h * 0.84, 8);
    c.fillOutlined(palette::brass, 2);
}

// ---- Right room objects.

// Solved, as the close-up shows it: the dials gone from their recesses and the porthole open.
void patternLockSmall(Canvas& c, bool solved) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 6, w * 0.45, 6, 0.3);
    c.woodBoard(6, 6, w - 12, h - 14, 12, palette::wood, 31);
    c.roundRect(w / 2 - 26, 20, 52, 30, 6);
    // The solved colours here, and those of the empty recesses below, are the ones
    // patternLockHatch and patternLockBody use, so a change there should be repeated here.
    c.fillOutlined(solved ? Color::hex(0x3a2416) : palette::brass, 2.5);
    if (solved) {
        c.circle(w / 2, 35, 10);
        c.fill(Color::hex(0x8c2f4a));
    }
    for (int i = 0; i < 3; ++i) {
        c.circle(26 + i * 34, h * 0.55, 13);
        c.fillOutlined(solved ? palette::woodDark.darker(0.3) : palette::cream, 2.5);
    }
}

void hexagramOnStand(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 8, 30, 6, 0.3);
    c.save();
    // Moving the origin to 4 pixels above the centre lets both triangles be drawn around (0, 0).
    // They are half a turn apart, which makes the star, and the second is slightly see-through, so
    // the first shows faintly beneath it.
    c.translate(w / 2, h / 2 - 4);
    c.regular(0, 0, 30, 3, -90);
    c.fillOutlined(Color::hex(0xe0392b), 2.5);
    c.regular(0, 0, 30, 3, 90);
    c.fillOutlined(Color::hex(0xf5c030, 0.9), 2.5);
    c.restore();
}

void ringBox(Canvas& c, bool solved) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 14);
    c.fillGradientOutlined(6, h - 6, palette::woodDark.lighter(0.2), palette::woodDark, 3);
    c.circle(w / 2, h / 2, w * 0.36);
    c.fillGradientOutlined(h / 2 - w * 0.36, h / 2 + w * 0.36, Color::hex(0x7fb2ee), Color::hex(0x1f4e9a), 3);
    if (solved) {
        c.circle(w / 2, h / 2, w * 0.18);
        c.fill(palette::ink.alpha(0.5));
        return;
    }
    for (int i = 0; i < 6; ++i) {
        // 1.05 radians is about 60 degrees, so the six rings go once round the disc, with brass on
        // even i and steel on odd.
        const double a = i * 1.05;
        c.circle(w / 2 + std::cos(a) * w * 0.22, h / 2 + std::sin(a) * w * 0.22, 8);
        c.stroke(i % 2 ? palette::steel : palette::brass, 4);
    }
}

void drawerLock(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 6, w * 0.45, 6, 0.3);
    c.roundRect(6, 6, w - 12, h - 12, 10);
    c.fillGradientOutlined(6, h - 6, palette::woodDark.lighter(0.15), palette::woodDark.darker(0.15), 3);
    // The wheels step up to the right as the close-up's do.
    for (int i = 0; i < 4; ++i) {
        c.roundRect(20 + i * 24, 24 - i * 2, 18, 24, 4);
        c.fillOutlined(palette::brass, 2);
    }
    c.roundRect(w / 2 - 40, h - 48, 80, 34, 6);
    // The open colour is the one that openDrawer's lining starts from in the close-up.
    c.fillOutlined(open ? Color::hex(0x5a1f3a) : palette::wood, 2.5);
}

void lidBoardSmall(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.woodBoard(6, 6, w - 12, h - 12, 12, palette::wood, 32);
    // When open, the lid is drawn as a short piece pushed up to the top, which leaves the hole in
    // the board uncovered.
    if (open) {
        c.ellipse(w / 2, h * 0.7, 20, 10);
        c.fill(Color::hex(0x4a2c18));
        c.roundRect(w / 2 - 36, 8, 72, 40, 8);
        c.fillOutlined(palette::plum, 2.5);
        return;
    }
    c.roundRect(w / 2 - 36, 16, 72, h - 32, 10);
    c.fillOutlined(palette::plum, 2.5);
    c.circle(w / 2 - 6, 36, 8);
    c.stroke(palette::brass, 2);
    // The square's left edge is 15 left of the middle and it is 18 wide, so its centre is at w / 2
    // - 6, in line with the circle above and the triangles below.
    c.rect(w / 2 - 15, h / 2 - 9, 18, 18);
    c.stroke(palette::brass, 2);
    // The bottom place is the hexagram's: two triangles.
    c.regular(w / 2 - 6, h - 38, 10, 3, -90);
    c.stroke(palette::brass, 2);
    c.regular(w / 2 - 6, h - 38, 10, 3, 90);
    c.stroke(palette::brass, 2);
}

void pictureBoxSmall(Canvas& c, bool open) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 10);
    c.fillGradientOutlined(6, h - 6, palette::woodDark.lighter(0.15), palette::woodDark, 3);
    if (open) {
        c.circle(w / 2, h / 2, 24);
        c.fillOutlined(Color::hex(0x8c2f4a), 2.5);
        return;
    }
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k) {
            // The five by five grid has fixed pixel steps: the last tile ends at x 16 + 80 + 18 =
            // 114 and y 30 + 88 + 18 = 136, so the canvas must be larger than that.
            c.roundRect(16 + k * 20, 30 + r * 22, 18, 18, 3);
            c.fillOutlined(palette::woodLight, 1.5);
        }
}

void mirrorSmall(Canvas& c, bool broken) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 30);
    c.fillGradientOutlined(6, h - 6, palette::brass.lighter(0.25), palette::brass.darker(0.3), 4);
    // The glass area is laid down once, and the two branches differ in how they fill it: dark
    // backing when broken, pale glass when whole.
    c.roundRect(20, 20, w - 40, h - 40, 22);
    if (broken) {
        c.fillOutlined(Color::hex(0x4b392c), 2.5);
        // The code is drawn in the broken state alone and comes from puzzle_data, so it follows
        // any change made there.
        c.text(CodeText(puzzle_data::kMirrorCode), w / 2, h / 2, 30, palette::cream, true, true);
        for (int i = 0; i < 4; ++i) {
            const double x = 28 + i * 30;
            const double shard[] = {x, h - 30, x + 18, h - 46, x + 10, h - 24};
            c.polygon(shard, 3);
            c.fillOutlined(palette::glass, 1.5);
        }
        return;
    }
    c.fillGradientOutlined(20, h - 20, Color::hex(0xd6eef5), Color::hex(0x9cc6d6), 2.5);
    c.line(40, 50, 90, 150, Color{1, 1, 1, 0.7}, 7);
}

} // namespace

// A painter takes nothing but the canvas, so those that also need a state or a ball number are
// wrapped in a lambda that fixes it. Nothing here checks a name against what is drawn: swapping
// two names or flipping a flag would silently show the wrong state.
void addRoomArt(PainterSet& set) {
    set.add("BG_Left_Room_1_1-ipad.jpg", leftRoom);
    set.add("BG_Main_Room_1_1-ipad.jpg", middleRoom);
    set.add("BG_Room_Right_1_1-ipad.jpg", rightRoom);

    set.add("Shape_Design_1_1-ipad.png", shapeDesignFramed);
    set.add("ShowCase_1_1-ipad.png", [](Canvas& c) { showcase(c, false); });
    set.add("ShowCase_Open_1_1-ipad.png", [](Canvas& c) { showcase(c, true); });
    set.add("Blue_Boll_1_1-ipad.png", [](Canvas& c) { roomBall(c, 5); }); // the sky ball
    // The last number in a name is not a count of states: this object's two pictures are 1 and 4,
    // and the diagonal lock's are 1 and 3.
    set.add("Blue_Objects_1_1-ipad.png", [](Canvas& c) { moonBoardSmall(c, false); });
    set.add("Blue_Objects_1_4-ipad.png", [](Canvas& c) { moonBoardSmall(c, true); });
    set.add("Digit_1_1-ipad.png", digitSlate);
    set.add("Number_1_1-ipad.png", [](Canvas& c) { diagonalLock(c, false); });
    set.add("Number_1_3-ipad.png", [](Canvas& c) { diagonalLock(c, true); });
    set.add("Clue_Objects_1_1-ipad.png", [](Canvas& c) { twoDigitLock(c, false); });
    set.add("Clue_Objects_1_2-ipad.png", [](Canvas& c) { twoDigitLock(c, true); });

    set.add("Boll_1_1-ipad.png", [](Canvas& c) { roomBall(c, 4); }); // the yellow ball
    set.add("Green_Boll_1_1-ipad.png", [](Canvas& c) { roomBall(c, 3); });
    set.add("Violet_Boll_1_1-ipad.png", [](Canvas& c) { roomBall(c, 2); }); // gives the blue ball
    set.add("Three_Colour_1_1-ipad.png", threeColourSmall);
    // The numbering runs the other way here: 1_2 is the closed panel and 1_1 the open one.
    set.add("Board_Box_1_2-ipad.png", [](Canvas& c) { screwedPanel(c, false); });
    set.add("Board_Box_1_1-ipad.png", [](Canvas& c) { screwedPanel(c, true); });
    set.add("Box_2_1-ipad.png", [](Canvas& c) { ballBoxSmall(c, false); });
    set.add("Box_2_2-ipad.png", [](Canvas& c) { ballBoxSmall(c, true); });
    set.add("Meter_1_2-ipad.png", meterSmall);
    // The door's tap area; the game shows it at opacity 0.
    set.add("White2.png", [](Canvas& c) {
        c.rect(0, 0, c.width(), c.height());
        c.fill(Color{1, 1, 1, 1});
    });

    set.add("Clue_3_3_1-ipad.png", [](Canvas& c) { patternLockSmall(c, false); });
    set.add("Clue_3_3_2-ipad.png", [](Canvas& c) { patternLockSmall(c, true); });
    set.add("Clue_3_1-ipad.png", hexagramOnStand);
    set.add("Circle_3_5_1-ipad.png", [](Canvas& c) { ringBox(c, false); });
    set.add("Circle_3_5_3-ipad.png", [](Canvas& c) { ringBox(c, true); });
    set.add("R_Clue_3_4_1-ipad.png", [](Canvas& c) { drawerLock(c, false); });
    set.add("R_Clue_3_4_3-ipad.png", [](Canvas& c) { drawerLock(c, true); });
    set.add("Clue_3_2_1-ipad.png", [](Canvas& c) { lidBoardSmall(c, false); });
    set.add("Clue_3_2_4-ipad.png", [](Canvas& c) { lidBoardSmall(c, true); });
    set.add("Picture_1_1-ipad.png", [](Canvas& c) { pictureBoxSmall(c, false); });
    set.add("Picture_1_3-ipad.png", [](Canvas& c) { pictureBoxSmall(c, true); });
    set.add("Miorr_1_1-ipad.png", [](Canvas& c) { mirrorSmall(c, false); });
    set.add("Miorr_1_2-ipad.png", [](Canvas& c) { mirrorSmall(c, true); });
}

} // namespace quorvane::assets
