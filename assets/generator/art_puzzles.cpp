// The clue pictures and the dial locks: close-ups 4, 5, 8, 9, 12, 13, 19, 20 and 21.
//
// Each clue is drawn from the same motif functions as the dial pictures it points to, and each lock's
// parts are drawn where the game places its dials, items and covers (see DesignFrame).
#include "motifs.h"
#include "painters.h"
#include "scenery.h"

#include <puzzle_data.h>

#include <cmath>
#include <string>

namespace quorvane::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Close-up 4: one design per picture, in the room's frame (a picture of its own behind them); left
// to right they show the shape lock's answer.
void shapeDesign(Canvas& c, int shape) {
    const double s = c.width();
    drawPatternShape(c, shape, s / 2, s / 2, s * 0.55, palette::ink);
}

// Close-up 5's dial faces: a parchment disc with a black shape.
void patternDial(Canvas& c, int n) {
    const double s = c.width(), r = s / 2 - 3;
    c.circle(s / 2, s / 2, r);
    c.fillGradientOutlined(0, s, palette::cream, palette::wall, 3);
    c.circle(s / 2, s / 2, r - 6);
    c.stroke(palette::wallShade, 2);
    drawPatternShape(c, n, s / 2, s / 2, s * 0.6, Color::hex(0x1d1a22));
}

// The frames the pattern lock's parts are drawn in (the game places them at these design points).
const DesignFrame kPatternLock{puzzle_data::kPatternLockCentre.x, puzzle_data::kPatternLockCentre.y, 520, 440};
constexpr const auto& kPatternDials = puzzle_data::kPatternDialSeats;
constexpr const auto& kPatternBall = puzzle_data::kPatternBallSeat;

void patternLockBody(Canvas& c) {
    const DesignFrame& f = kPatternLock;
    c.shadow(c.cx(), c.height() - 14, c.width() * 0.45, 14, 0.35);
    c.woodBoard(10, 10, c.width() - 20, c.height() - 24, 22, palette::wood, 51);
    c.roundRect(30, 30, c.width() - 60, c.height() - 64, 16);
    c.stroke(palette::woodDark.alpha(0.6), 3);
    // Recesses behind the three dials.
    for (const auto& dial : kPatternDials) {
        c.circle(f.px(dial.x), f.py(dial.y), 52);
        c.fillOutlined(palette::woodDark.darker(0.3), 3);
    }
}

// The hatch over the ball, closed or open, bezels around the dial recesses, and the plaque under
// the dials: closed, it points to the picture in the left room; open, it shows the lock solved.
void patternLockHatch(Canvas& c, bool open) {
    const DesignFrame& f = kPatternLock;
    c.panel(c.cx() - 150, c.height() - 150, 300, 80, 12, open ? palette::leaf : palette::brass);
    for (int i = 0; i < 3; ++i) {
        const double x = c.cx() - 90 + i * 90, y = c.height() - 110;
        c.circle(x, y, 22);
        c.fillOutlined(palette::cream, 2.5);
        if (open)
            drawPatternShape(c, puzzle_data::kShapeCode[static_cast<std::size_t>(i)], x, y, 26, palette::ink);
        else
            c.text("?", x, y, 26, palette::ink);
    }
    for (const auto& dial : kPatternDials) {
        c.circle(f.px(dial.x), f.py(dial.y), 52);
        c.stroke(palette::brass, 7);
        c.circle(f.px(dial.x), f.py(dial.y), 52);
        c.stroke(palette::ink, 2);
    }
    // A round porthole around the ball's place, just above the dials.
    const double hx = f.px(kPatternBall.x), hy = f.py(kPatternBall.y);
    c.circle(hx, hy, 36);
    c.fillOutlined(Color::hex(0x3a2416), 3);
    if (open) {
        c.circle(hx, hy, 30);
        c.fill(Color::hex(0x8c2f4a));
        c.ellipse(hx + 62, hy, 14, 34); // the cover swung aside
        c.fillGradientOutlined(hy - 34, hy + 34, palette::brass.lighter(0.2), palette::brass.darker(0.2), 3);
    } else {
        c.circle(hx, hy, 32);
        c.fillGradientOutlined(hy - 32, hy + 32, palette::brass.lighter(0.25), palette::brass.darker(0.2), 3);
        c.circle(hx, hy - 5, 7);
        c.fill(palette::ink);
        const double slot[] = {hx - 3, hy - 2, hx + 3, hy - 2, hx + 5, hy + 14, hx - 5, hy + 14};
        c.polygon(slot, 4);
        c.fill(palette::ink);
    }
}

// Close-up 8: three colour tiles, left to right the answer of the showcase's colour lock.
void threeColourClue(Canvas& c) {
    const double w = c.width(), h = c.height();
    // The brass frame the middle room hangs on its wall.
    drawFrameSeenCloser(c, 3);
    for (int i = 0; i < 3; ++i) {
        const double x = w * (0.2 + 0.3 * i);
        drawColourTile(c, puzzle_data::kColourCode[static_cast<std::size_t>(i)], x, h / 2 - 18, 130);
        c.text(std::to_string(i + 1), x, h - 58, 22, palette::ink.alpha(0.6));
    }
}

const DesignFrame kShowcase{puzzle_data::kShowcaseCentre.x, puzzle_data::kShowcaseCentre.y, 420, 460};
constexpr const auto& kShowcaseTiles = puzzle_data::kShowcaseTileSeats;
// Only the nine-colour square's height shapes the interior.
constexpr double kShowcaseItemY = puzzle_data::kShowcaseItemSeat.y;

void showcaseInterior(Canvas& c, bool open) {
    const DesignFrame& f = kShowcase;
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.45, 12, 0.35);
    c.roundRect(8, 8, w - 16, h - 18, 14);
    c.fillGradientOutlined(8, h - 10, palette::woodDark.lighter(0.2), palette::woodDark.darker(0.1), 4);
    // The glass compartment holding the item.
    const double gx = 40, gy = 30, gw = w - 80, gh = f.py(kShowcaseItemY) + 60 - gy;
    c.rect(gx, gy, gw, gh);
    c.fillGradientOutlined(gy, gy + gh, Color::hex(0x4d3323), Color::hex(0x6b4a33), 3);
    c.rect(gx, gy + gh - 16, gw, 16);
    c.fillOutlined(palette::wood, 2.5);
    // The lock plate with three tile seats, stepping up to the right like the tiles.
    const double py = f.py(kShowcaseTiles[1].y);
    c.roundRect(f.px(kShowcaseTiles[0].x) - 50, py - 50, f.px(kShowcaseTiles[2].x) - f.px(kShowcaseTiles[0].x) + 100,
                100, 14);
    c.fillGradientOutlined(py - 50, py + 50, palette::brass.lighter(0.2), palette::brass.darker(0.2), 3);
    for (const auto& tile : kShowcaseTiles) {
        c.roundRect(f.px(tile.x) - 31, f.py(tile.y) - 31, 62, 62, 10);
        c.fillOutlined(palette::ink.alpha(0.75), 2);
    }
    // Lower cupboard doors.
    for (int i = 0; i < 2; ++i) {
        c.roundRect(40 + i * (w - 80) / 2 + 6, h - 120, (w - 80) / 2 - 12, 90, 8);
        c.fillOutlined(palette::wood, 3);
        c.circle(w / 2 + (i ? 18 : -18), h - 75, 6);
        c.fill(palette::brass);
    }
    if (open) {
        // The glass door stands open to the right; the compartment is lit.
        c.rect(gx, gy, gw, gh - 16);
        c.fill(Color{1, 0.95, 0.7, 0.18});
        const double door[] = {gx + gw, gy, gx + gw + 24, gy + 14, gx + gw + 24, gy + gh - 4, gx + gw, gy + gh - 16};
        c.polygon(door, 4);
        c.fillOutlined(palette::glass.alpha(0.7), 3);
    } else {
        c.rect(gx, gy, gw, gh - 16);
        c.fill(palette::glass.alpha(0.45));
        c.line(gx + 30, gy + 20, gx + 90, gy + gh - 40, Color{1, 1, 1, 0.6}, 6);
        c.line(gx + 60, gy + 20, gx + 110, gy + 80, Color{1, 1, 1, 0.5}, 3);
        c.rect(gx, gy, gw, gh - 16);
        c.stroke(palette::brass, 4);
    }
}

// Close-up 12: the code of the four-digit lock it opens (close-up 13), on wheels like the lock's.
void digitClue(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.45, 12, 0.35);
    c.roundRect(8, 8, w - 16, h - 20, 24);
    c.fillGradientOutlined(8, h - 12, Color::hex(0x45505e), Color::hex(0x2d3540), 4);
    c.roundRect(26, 26, w - 52, h - 56, 14);
    c.stroke(palette::brass, 3);
    const auto& code = puzzle_data::kDigitClueCode;
    for (std::size_t i = 0; i < code.size(); ++i)
        drawDigitFace(c, code[i], w * (0.2 + 0.2 * i), h / 2 - 8, 104, 150, palette::brass, palette::ink, true);
}

void brassDigit(Canvas& c, int n) {
    drawDigitFace(c, n % 10, c.cx(), c.cy(), c.width() - 8, c.height() - 8, palette::brass, palette::ink, true);
}

// The open drawer of close-up 13 that the nilo ball rests in; it grows from zero width as it opens.
void openDrawer(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 14);
    c.fillGradientOutlined(4, h - 4, palette::wood.lighter(0.1), palette::woodDark, 4);
    c.roundRect(24, 22, w - 48, h - 44, 10);
    c.fillGradientOutlined(22, h - 22, Color::hex(0x5a1f3a), Color::hex(0x8c3a5c), 3);
    c.ellipse(w / 2, h / 2 + 22, 46, 10);
    c.fill(palette::ink.alpha(0.35));
}

void stoneDigit(Canvas& c, int n) {
    drawDigitFace(c, n % 10, c.cx(), c.cy(), c.width() - 6, c.height() - 6, Color::hex(0xd9d4c7), palette::night,
                  false);
}

// Close-up 19's opened box, where the blue key lies.
const DesignFrame kKeyBox{puzzle_data::kStairLockBoxCentre.x, puzzle_data::kStairLockBoxCentre.y, 240, 170};
void keyBox(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 12);
    c.fillGradientOutlined(4, h - 4, palette::plum.lighter(0.1), palette::plum.darker(0.3), 3.5);
    c.roundRect(18, 18, w - 36, h - 36, 8);
    c.fillGradientOutlined(18, h - 18, Color::hex(0x1f2c5c), Color::hex(0x3b4f8a), 3);
    c.ellipse(kKeyBox.px(puzzle_data::kStairLockKeySeat.x), kKeyBox.py(puzzle_data::kStairLockKeySeat.y) + 14, 70, 12);
    c.fill(palette::ink.alpha(0.35));
}

void woodDigit(Canvas& c, int n) {
    drawDigitFace(c, n % 10, c.cx(), c.cy(), c.width() - 8, c.height() - 8, palette::woodLight, palette::ink, true);
}

// Close-up 21's box standing open with the yellow key inside (fades in over the closed box).
const DesignFrame kTwoDigitBox{puzzle_data::kTwoDigitBoxCentre.x, puzzle_data::kTwoDigitBoxCentre.y, 420, 380};
void twoDigitBoxOpen(Canvas& c) {
    const DesignFrame& f = kTwoDigitBox;
    const double w = c.width(), h = c.height();
    c.roundRect(10, 10, w - 20, h - 20, 22);
    c.fillGradientOutlined(10, h - 10, palette::teal.lighter(0.15), palette::teal.darker(0.3), 4);
    // Digit windows stay where the dials are.
    for (const auto& wheel : puzzle_data::kTwoDigitLockWheels) {
        c.roundRect(f.px(wheel.x) - 58, f.py(wheel.y) - 72, 116, 144, 14);
        c.fillOutlined(palette::ink.alpha(0.8), 3);
    }
    // The front has dropped open; the key lies on velvet.
    const double kx = f.px(puzzle_data::kTwoDigitKeySeat.x), ky = f.py(puzzle_data::kTwoDigitKeySeat.y);
    c.roundRect(kx - 150, ky - 70, 300, 140, 14);
    c.fillGradientOutlined(ky - 70, ky + 70, Color::hex(0x3a1d10), Color::hex(0x6b3a22), 3);
    c.roundRect(kx - 136, ky - 56, 272, 112, 10);
    c.fill(Color::hex(0x8c2f4a));
    c.roundRect(kx - 150, ky + 74, 300, 28, 10);
    c.fillGradientOutlined(ky + 74, ky + 102, palette::teal.lighter(0.1), palette::teal.darker(0.25), 3);
}

// Close-up 20. The needle turns about its own centre, which the game puts on the pivot; the dial,
// centred a little above it and scaled like the needle, draws its scale around that same point. At
// rotation 0 the needle points at the reading that opens the two-digit lock. The dial itself marks
// no reading: its window under the needle stays dark until the key has turned, when the reading
// (a picture of its own, laid over the dial) lights it and marks the scale.
const DesignFrame kMeterDial{puzzle_data::kMeterDialCentre.x, puzzle_data::kMeterDialCentre.y, 380, 300};
constexpr double kNeedleX = puzzle_data::kMeterNeedlePivot.x, kNeedleY = puzzle_data::kMeterNeedlePivot.y;
constexpr double kScaleRadius = 138;
constexpr double kLabelRadius = kScaleRadius - 40; // where the numbers of the scale are centred
constexpr double kAnswerReading = puzzle_data::kMeterReading;
constexpr double kWindowRim = 7; // the reading window's frame, round its area
// The scale runs from 0 (pointing left) over the top to 100 (pointing right).
double readingAngle(double reading) { return -90 + 180 * reading / 100; } // degrees clockwise from up

void meterDial(Canvas& c) {
    const DesignFrame& f = kMeterDial;
    const double w = c.width(), h = c.height(), cx = f.px(kNeedleX), cy = f.py(kNeedleY);
    c.roundRect(6, 6, w - 12, h - 12, 30);
    c.fillGradientOutlined(6, h - 6, palette::brass.lighter(0.2), palette::brass.darker(0.25), 4);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, kScaleRadius + 18, kPi, 2 * kPi);
    cairo_line_to(c.cr(), cx + kScaleRadius + 18, cy + 40);
    cairo_line_to(c.cr(), cx - kScaleRadius - 18, cy + 40);
    cairo_close_path(c.cr());
    c.fillGradientOutlined(cy - kScaleRadius, cy + 40, palette::cream, palette::wall, 3);
    for (int v = 0; v <= 100; v += 5) {
        const double a = readingAngle(v) * kPi / 180;
        const double sx = std::sin(a), sy = -std::cos(a);
        const double r0 = v % 10 == 0 ? kScaleRadius - 22 : kScaleRadius - 12;
        c.line(cx + sx * r0, cy + sy * r0, cx + sx * kScaleRadius, cy + sy * kScaleRadius, palette::ink,
               v % 10 == 0 ? 3.5 : 2);
        if (v % 20 == 0) c.text(std::to_string(v), cx + sx * kLabelRadius, cy + sy * kLabelRadius, 17, palette::ink);
    }
    // The reading window, dark and empty.
    const auto& area = puzzle_data::kMeterReadingArea;
    const double ax = f.px(area.centre.x) - area.width / 2, ay = f.py(area.centre.y) - area.height / 2;
    c.panel(ax - kWindowRim, ay - kWindowRim, area.width + 2 * kWindowRim, area.height + 2 * kWindowRim, 8,
            palette::steel.darker(0.2), 2.5);
    c.rect(ax, ay, area.width, area.height);
    c.fill(Color::hex(0x1c2226));
}

// What the turned key shows on the dial: the reading lit in its window and marked in red on the
// scale, where the needle comes to rest.
void meterReading(Canvas& c) {
    const DesignFrame& f = kMeterDial;
    const double cx = f.px(kNeedleX), cy = f.py(kNeedleY);
    const double a = readingAngle(kAnswerReading) * kPi / 180;
    const double sx = std::sin(a), sy = -std::cos(a);
    c.line(cx + sx * (kScaleRadius - 26), cy + sy * (kScaleRadius - 26), cx + sx * (kScaleRadius + 6),
           cy + sy * (kScaleRadius + 6), palette::rose.darker(0.2), 5);
    const auto& area = puzzle_data::kMeterReadingArea;
    const double ax = f.px(area.centre.x), ay = f.py(area.centre.y);
    c.rect(ax - area.width / 2, ay - area.height / 2, area.width, area.height);
    c.fill(Color::hex(0x3a2a12));
    c.text(std::to_string(puzzle_data::kMeterReading), ax, ay, 34, Color::hex(0xffc24a));
}

void meterNeedle(Canvas& c) {
    const double s = c.width(), cx = s / 2, cy = s / 2;
    c.save();
    c.translate(cx, cy);
    c.rotate(readingAngle(kAnswerReading));
    // The needle ends inside the ring of numbers, so that no number is ever under it.
    const double len = kLabelRadius - 16;
    const double xy[] = {-7, 18, 7, 18, 2, -len, -2, -len};
    c.polygon(xy, 4);
    c.fillOutlined(palette::rose.darker(0.25), 2);
    c.restore();
    c.circle(cx, cy, 14);
    c.fillOutlined(palette::brass.darker(0.1), 3);
    c.circle(cx, cy, 5);
    c.fill(palette::ink);
}

// The cover over the meter's keyhole, where the blue key turns.
const DesignFrame kMeterCover{puzzle_data::kMeterCoverCentre.x, puzzle_data::kMeterCoverCentre.y, 150, 190};
void meterCover(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 22);
    c.fillGradientOutlined(6, h - 6, palette::steel.lighter(0.3), palette::steel.darker(0.3), 4);
    for (double sx : {22.0, w - 22}) {
        c.screwHead(sx, 24, 7, 30);
        c.screwHead(sx, h - 24, 7, -30);
    }
    const double kx = kMeterCover.px(puzzle_data::kMeterKeyhole.x), ky = kMeterCover.py(puzzle_data::kMeterKeyhole.y);
    c.circle(kx, ky, 32);
    c.fillGradientOutlined(ky - 32, ky + 32, palette::brass.lighter(0.2), palette::brass.darker(0.2), 3);
    c.circle(kx, ky - 6, 9);
    c.fill(palette::ink);
    const double slot[] = {kx - 4, ky - 2, kx + 4, ky - 2, kx + 7, ky + 18, kx - 7, ky + 18};
    c.polygon(slot, 4);
    c.fill(palette::ink);
    c.circle(w / 2, h - 46, 8);
    c.fillOutlined(palette::rose, 2);
}

} // namespace

void addPuzzleArt(PainterSet& set) {
    for (std::size_t i = 0; i < puzzle_data::kShapeCode.size(); ++i)
        set.add("Shape_Design_1_" + std::to_string(i + 2) + "-ipad.png",
                [shape = puzzle_data::kShapeCode[i]](Canvas& c) { shapeDesign(c, shape); });
    for (int n = 1; n <= 6; ++n)
        set.add("Black_Patten_1_" + std::to_string(n) + "-ipad.png", [n](Canvas& c) { patternDial(c, n); });
    set.add("Clue_3_3_4-ipad.png", patternLockBody);
    set.add("Clue_3_3_7-ipad.png", [](Canvas& c) { patternLockHatch(c, false); });
    set.add("Clue_3_3_5-ipad.png", [](Canvas& c) { patternLockHatch(c, true); });

    set.add("Three_Colour_1_2-ipad.png", threeColourClue);
    set.add("Ani_ShowCase_1_2-ipad.png", [](Canvas& c) { showcaseInterior(c, false); });
    set.add("Ani_ShowCase_1_4-ipad.png", [](Canvas& c) { showcaseInterior(c, true); });
    for (int n = 1; n <= 4; ++n)
        set.add("Colour_1_" + std::to_string(n) + "-ipad.png",
                [n](Canvas& c) { drawColourTile(c, n, c.cx(), c.cy(), c.width() - 4); });

    set.add("Digit_1_2-ipad.png", digitClue);
    set.add("R_Clue_3_4_4-ipad.png", openDrawer);
    set.add("Box_Shape_1_1-ipad.png", keyBox);
    set.add("Clue_Objects_1_4-ipad.png", twoDigitBoxOpen);
    // Digit pictures 1 to 9 show their digit; picture 10 shows 0.
    for (int n = 1; n <= 10; ++n) {
        const std::string suffix = std::to_string(n) + "-ipad.png";
        set.add("Room_3_Number_0_" + suffix, [n](Canvas& c) { brassDigit(c, n); });
        set.add("Clue_2_6_Number_0_" + suffix, [n](Canvas& c) { stoneDigit(c, n); });
        set.add("Number_0_" + suffix, [n](Canvas& c) { woodDigit(c, n); });
    }
    set.add("Meter_1_3.png", meterDial);
    set.add("Meter_1_4.png", meterNeedle);
    set.add("Meter_Reading_1_1.png", meterReading);
    set.add("B_Meter_1_3-ipad.png", meterCover);
}

} // namespace quorvane::assets
