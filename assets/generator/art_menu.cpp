// The title screen (splash, title, character, stars) and every button of the game.
#include "app_icon.h"
#include "motifs.h"
#include "painters.h"
#include "scenery.h"

#include <cmath>
#include <vector>

namespace quorvane::assets {

namespace {

// Paints the title screen's pictures and the button faces, and enters each in the PainterSet under
// its file name through addMenuArt. Larger painters such as splash and character fill a whole
// picture from the Canvas size. The icon functions draw only a symbol of size s around the origin,
// so they rely on their caller, drawRoundButton, to have placed the origin where the symbol's
// middle belongs. Shapes go down back to front, so the order of the calls decides what covers
// what.
constexpr double kPi = 3.14159265358979323846;

void speakerIcon(Canvas& c, double s, bool on) {
    // The outline is traced from the box at the left to the cone's wide mouth at 0.02 s. The waves
    // or the cross then use the free space to the right of that mouth.
    const double xy[] = {-s * 0.42, -s * 0.14, -s * 0.22, -s * 0.14, s * 0.02,  -s * 0.36,
                         s * 0.02,  s * 0.36,  -s * 0.22, s * 0.14,  -s * 0.42, s * 0.14};
    c.polygon(xy, 6);
    c.fillOutlined(palette::cream, std::max(2.0, s * 0.05));
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            // A new sub-path keeps Cairo from joining the arc to an earlier point with a straight
            // line. The radii come to 0.21 s and 0.38 s, and each arc opens 0.8 radians above and
            // below the axis.
            cairo_new_sub_path(c.cr());
            cairo_arc(c.cr(), s * 0.02, 0, s * 0.17 * i + s * 0.04, -0.8, 0.8);
            c.stroke(palette::cream, s * 0.07);
        }
    } else {
        c.line(s * 0.14, -s * 0.16, s * 0.44, s * 0.16, palette::cream, s * 0.09);
        c.line(s * 0.14, s * 0.16, s * 0.44, -s * 0.16, palette::cream, s * 0.09);
    }
}

void houseIcon(Canvas& c, double s) {
    const double xy[] = {0,        -s * 0.42, s * 0.42, -s * 0.04, s * 0.28,  -s * 0.04, s * 0.28,
                         s * 0.36, -s * 0.28, s * 0.36, -s * 0.28, -s * 0.04, -s * 0.42, -s * 0.04};
    c.polygon(xy, 7);
    c.fillOutlined(palette::cream, std::max(2.0, s * 0.05));
    // The door starts at 0.1 s and is 0.26 s tall, so it ends on the wall's bottom line at 0.36 s;
    // the two belong together.
    c.rect(-s * 0.08, s * 0.1, s * 0.16, s * 0.26);
    c.fill(palette::woodDark);
}

void arrowIcon(Canvas& c, double s, bool right) {
    // Multiplying each x by d mirrors the arrow, so both directions share one set of points: the
    // tip lies at 0.4 s or -0.4 s.
    const double d = right ? 1 : -1;
    const double xy[] = {-s * 0.34 * d, -s * 0.12, s * 0.02 * d, -s * 0.12, s * 0.02 * d,  -s * 0.34, s * 0.4 * d, 0,
                         s * 0.02 * d,  s * 0.34,  s * 0.02 * d, s * 0.12,  -s * 0.34 * d, s * 0.12};
    c.polygon(xy, 7);
    c.fillOutlined(palette::cream, std::max(2.0, s * 0.05));
}

void crossIcon(Canvas& c, double s) {
    // Both dark bars come before both light ones. Drawn bar by bar, the second bar's dark edge
    // would cut across the first one's light middle. The widths leave a rim of 0.05 s on each
    // side.
    c.line(-s * 0.26, -s * 0.26, s * 0.26, s * 0.26, palette::ink, s * 0.24);
    c.line(-s * 0.26, s * 0.26, s * 0.26, -s * 0.26, palette::ink, s * 0.24);
    c.line(-s * 0.26, -s * 0.26, s * 0.26, s * 0.26, palette::cream, s * 0.14);
    c.line(-s * 0.26, s * 0.26, s * 0.26, -s * 0.26, palette::cream, s * 0.14);
}

// The letter i of the credits button: a dot over a stem.
void creditsIcon(Canvas& c, double s) {
    c.circle(0, -s * 0.27, s * 0.09);
    c.fillOutlined(palette::cream, std::max(2.0, s * 0.04));
    c.roundRect(-s * 0.075, -s * 0.1, s * 0.15, s * 0.42, s * 0.06);
    c.fillOutlined(palette::cream, std::max(2.0, s * 0.04));
}

// The options' gear: a toothed wheel around a hole.
void gearIcon(Canvas& c, double s) {
    constexpr int kTeeth = 8;
    const double outer = s * 0.42, inner = s * 0.32;
    std::vector<double> xy;
    for (int i = 0; i < kTeeth * 4; ++i) {
        // Four points make one tooth: two on the outer radius, then two on the inner, each 11.25
        // degrees on from the last. The half step back centres the first tooth on angle 0, with
        // its corners at -5.625 and 5.625 degrees.
        const double a = (i - 0.5) * 3.14159265358979 * 2 / (kTeeth * 4);
        const double r = (i % 4 < 2) ? outer : inner;
        xy.push_back(r * std::cos(a));
        xy.push_back(r * std::sin(a));
    }
    c.polygon(xy.data(), kTeeth * 4);
    c.fillOutlined(palette::cream, std::max(2.0, s * 0.04));
    // The hole is painted, not cut out. Its plum is the face colour that addMenuArt gives the
    // options button, so on a button of another colour it would show as a spot.
    c.circle(0, 0, s * 0.13);
    c.fillOutlined(palette::plum, std::max(2.0, s * 0.04));
}

// The step buttons of a volume: a bar, and a bar crossed.
void stepIcon(Canvas& c, double s, bool more) {
    // The dark strokes go down first for both bars, as in crossIcon, so the light plus has no dark
    // line through its middle.
    c.line(-s * 0.26, 0, s * 0.26, 0, palette::ink, s * 0.22);
    if (more) c.line(0, -s * 0.26, 0, s * 0.26, palette::ink, s * 0.22);
    c.line(-s * 0.26, 0, s * 0.26, 0, palette::cream, s * 0.12);
    if (more) c.line(0, -s * 0.26, 0, s * 0.26, palette::cream, s * 0.12);
}

// The title screen: the house seen from its garden at dusk, warm windows lit.
// Drawn in the 1024 by 768 design's pixels, with the sky, the stars and the hills carried on past
// its edges to the backdrop's: the house and the moon stay where the title's layout expects them.
void splash(Canvas& c) {
    constexpr double w = 1024, h = 768;
    // Half of the surplus goes to each side. On a 1366 by 1024 canvas ox is 171 and oy 128, so in
    // design coordinates the picture runs from -171 to 1195 across and from -128 to 896 down.
    const double ox = (c.width() - w) / 2, oy = (c.height() - h) / 2;
    c.save();
    c.translate(ox, oy);
    const double left = -ox, right = w + ox, top = -oy, bottom = h + oy;
    c.rect(left, top, right - left, bottom - top);
    // The gradient spans the design's height, not the canvas's, so the colours behind the house do
    // not shift with the backdrop's size.
    c.verticalGradient(0, h, Color::hex(0x5b6bb3), Color::hex(0xf6b98a));
    cairo_fill(c.cr());
    Rng rng(7);
    for (int i = 0; i < 60; ++i) {
        c.circle(rng.uniform(0, w), rng.uniform(0, h * 0.45), rng.uniform(1, 2.5));
        c.fill(Color{1, 1, 0.9, rng.uniform(0.4, 0.9)});
    }
    // The same sky goes on round the design: as many stars again in each part of it.
    Rng more(11);
    const double skyArea = w * h * 0.45;
    const double wholeSky = (right - left) * (h * 0.45 - top);
    // The number of throws grows with the sky added around the design. A 1366 by 1024 canvas gives
    // 60 * 0.828, cut to 49; a canvas of the design's own size gives 0.
    const int extra = static_cast<int>(60 * (wholeSky - skyArea) / skyArea);
    for (int i = 0; i < extra; ++i) {
        // All four values are drawn before the test below, so a skipped star uses up as many
        // random numbers as a painted one. These stars have their own generator, which leaves the
        // design's stars untouched when the canvas size changes.
        const double x = more.uniform(left, right), y = more.uniform(top, h * 0.45);
        const double r = more.uniform(1, 2.5), a = more.uniform(0.4, 0.9);
        // Stars that fall inside the design are dropped, as it already has its own. No lower limit
        // for y is tested because y never passes h * 0.45.
        if (x >= 0 && x <= w && y >= 0) continue;
        c.circle(x, y, r);
        c.fill(Color{1, 1, 0.9, a});
    }
    c.circle(w * 0.9, h * 0.1, 38);
    c.fill(Color::hex(0xfff3c8));
    // Rolling hills.
    for (int layer = 0; layer < 3; ++layer) {
        const double base = h * (0.62 + layer * 0.1);
        // The wave is computed from the design's x, so the hills keep their shape there and simply
        // run on past its edges. Each layer has one more half wave than the one before, and its
        // own phase.
        cairo_move_to(c.cr(), left, base - 30 * std::sin(left / w * kPi * (2 + layer) + layer));
        // Steps of 16 seldom land exactly on the right edge; running up to 16 beyond it makes sure
        // the slope reaches the edge before the outline turns down.
        for (double x = left; x <= right + 16; x += 16)
            cairo_line_to(c.cr(), x, base - 30 * std::sin(x / w * kPi * (2 + layer) + layer));
        cairo_line_to(c.cr(), right + 16, bottom);
        cairo_line_to(c.cr(), left, bottom);
        c.fill(Color::hex(0x4f8f5a).mix(Color::hex(0x2f5d3c), layer * 0.4));
    }
    // The house, at the right so the title has room at the top.
    const double hx = w * 0.56, hy = h * 0.55, hw = w * 0.3, hh = h * 0.27;
    c.rect(hx, hy, hw, hh);
    c.fillGradientOutlined(hy, hy + hh, palette::wall, palette::wallShade, 4);
    const double roof[] = {hx - 24, hy + 4, hx + hw / 2, hy - hh * 0.3, hx + hw + 24, hy + 4};
    c.polygon(roof, 3);
    c.fillGradientOutlined(hy - hh * 0.3, hy, palette::plum.lighter(0.1), palette::plum.darker(0.2), 4);
    // Windows begin at 0.12, 0.42 and 0.72 of the width and end at 0.44 of the height, clear of
    // the door's top at 0.55.
    for (int i = 0; i < 3; ++i) {
        const double wx = hx + hw * (0.12 + i * 0.3), wy = hy + hh * 0.18;
        c.roundRect(wx, wy, hw * 0.18, hh * 0.26, 4);
        c.fillGradientOutlined(wy, wy + hh * 0.26, Color::hex(0xfff0a8), Color::hex(0xf5b04a), 3);
    }
    c.roundRect(hx + hw * 0.42, hy + hh * 0.55, hw * 0.16, hh * 0.45, 6);
    c.fillGradientOutlined(hy + hh * 0.55, hy + hh, palette::woodDark.lighter(0.1), palette::woodDark, 3);
    c.circle(hx + hw * 0.54, hy + hh * 0.8, 4);
    c.fill(palette::brass);
    drawPlant(c, hx - 40, hy + hh + 6, 70);
    drawPlant(c, hx + hw + 40, hy + hh + 6, 60);
    // Path to the door.
    // It widens on down to the backdrop's bottom edge at the slope it has in the design.
    const double below = (bottom - h) / (h - hy - hh);
    const double path[] = {hx + hw * 0.44,
                           hy + hh,
                           hx + hw * 0.56,
                           hy + hh,
                           hx + hw * (0.8 + 0.24 * below),
                           bottom,
                           hx + hw * (0.1 - 0.34 * below),
                           bottom};
    c.polygon(path, 4);
    c.fill(Color::hex(0xe8cfa0).alpha(0.9));
    c.restore();
}

void title(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(8, 14, w - 16, h - 24, 40);
    c.fill(palette::ink.alpha(0.3));
    c.roundRect(6, 8, w - 16, h - 24, 40);
    c.fillGradientOutlined(8, h - 16, palette::plum.lighter(0.25), palette::plum.darker(0.2), 5);
    // The brass line sits 14 pixels inside the plate at the sides and 12 at top and bottom, so its
    // offsets must follow the plate's.
    c.roundRect(20, 20, w - 44, h - 48, 30);
    c.stroke(palette::brass, 3);
    c.outlinedText("Quorvane", w / 2, h / 2 - 8, h * 0.5, palette::brass.lighter(0.3), palette::ink, 9, true);
    // A key hangs from the last letter, hinting at the escape.
    c.starPath(42, 30, 16, 7, 5);
    c.fillOutlined(palette::brass, 2);
    c.starPath(w - 48, h - 40, 12, 5, 5);
    c.fillOutlined(palette::brass, 2);
}

// The game's host: a friendly round-faced explorer with a lantern.
void character(Canvas& c) {
    // Heights are mostly parts of h, while widths and the head are in pixels, so the figure does
    // not scale freely. The lantern's glow reaches x + 144, which needs a width of 288, and the
    // cap's button needs a height of about 356.
    const double w = c.width(), h = c.height(), x = w / 2;
    c.shadow(x, h - 14, w * 0.36, 12, 0.35);
    // Legs and body.
    c.roundRect(x - 46, h * 0.72, 34, h * 0.25, 12);
    c.fillOutlined(palette::night, 3);
    c.roundRect(x + 12, h * 0.72, 34, h * 0.25, 12);
    c.fillOutlined(palette::night, 3);
    c.roundRect(x - 70, h * 0.42, 140, h * 0.36, 50);
    c.fillGradientOutlined(h * 0.42, h * 0.78, palette::teal.lighter(0.2), palette::teal.darker(0.2), 3.5);
    c.line(x, h * 0.44, x, h * 0.76, palette::ink.alpha(0.4), 2.5);
    for (int i = 0; i < 3; ++i) {
        c.circle(x + 12, h * (0.5 + i * 0.08), 4);
        c.fill(palette::brass);
    }
    // Arm holding a lantern.
    c.line(x + 62, h * 0.5, x + 104, h * 0.58, palette::teal.darker(0.2), 22);
    c.line(x + 104, h * 0.58, x + 104, h * 0.62, palette::ink, 3);
    c.circle(x + 104, h * 0.7, 40);
    // The glow fades to nothing at 40, the circle's own radius, so no edge shows. cairo_fill
    // paints with the gradient just set, and the lantern follows on top.
    c.radialGradient(x + 104, h * 0.7, 40, Color{1, 0.9, 0.5, 0.6}, Color{1, 0.9, 0.5, 0});
    cairo_fill(c.cr());
    c.roundRect(x + 88, h * 0.63, 32, 44, 8);
    c.fillGradientOutlined(h * 0.63, h * 0.63 + 44, Color::hex(0xfff2b0), Color::hex(0xf2a840), 3);
    c.line(x - 62, h * 0.5, x - 96, h * 0.62, palette::teal.darker(0.2), 22);
    c.circle(x - 98, h * 0.64, 13);
    c.fillOutlined(Color::hex(0xf6c9a0), 3);
    // Head with a cap.
    const double hy = h * 0.28;
    c.circle(x, hy, 72);
    c.fillGradientOutlined(hy - 72, hy + 72, Color::hex(0xfbd9b6), Color::hex(0xeab48a), 3.5);
    cairo_new_sub_path(c.cr());
    // With y pointing down, the arc from pi to 2 pi passes over the top of the head. Closing the
    // path draws the cap's straight lower edge at hy - 8, where its gradient ends too.
    cairo_arc(c.cr(), x, hy - 8, 76, kPi, 2 * kPi);
    cairo_close_path(c.cr());
    c.fillGradientOutlined(hy - 84, hy - 8, palette::rose.lighter(0.15), palette::rose.darker(0.15), 3.5);
    c.roundRect(x - 10, hy - 30, 110, 20, 10);
    c.fillOutlined(palette::rose.darker(0.2), 3);
    c.circle(x, hy - 86, 12);
    c.fillOutlined(palette::brass, 3);
    // Face.
    for (int s = -1; s <= 1; s += 2) {
        c.ellipse(x + s * 26, hy + 14, 9, 12);
        c.fill(palette::ink);
        // The glint is shifted by +3 in both eyes instead of being mirrored, so the light seems to
        // come from one side.
        c.circle(x + s * 26 + 3, hy + 10, 3.5);
        c.fill(palette::cream);
        c.ellipse(x + s * 44, hy + 36, 12, 7);
        c.fill(palette::rose.alpha(0.45));
    }
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), x, hy + 34, 18, 0.2, kPi - 0.2);
    c.stroke(palette::ink, 4);
}

void sparkle(Canvas& c) {
    const double x = c.cx(), y = c.cy(), r = c.width() / 2.0 - 2;
    c.circle(x, y, r);
    c.radialGradient(x, y, r, Color{1, 1, 0.85, 0.8}, Color{1, 1, 0.85, 0});
    cairo_fill(c.cr());
    c.starPath(x, y, r * 0.95, r * 0.22, 4, -90);
    c.fillOutlined(Color::hex(0xfff4b8), 2, palette::brass.darker(0.1));
    // The small star is turned 45 degrees, so its four points fall between those of the large one.
    c.starPath(x, y, r * 0.5, r * 0.14, 4, -45);
    c.fill(Color{1, 1, 1, 0.9});
}

} // namespace

void addMenuArt(PainterSet& set) {
    // A JPEG holds no transparency, which suits splash because its first rectangle covers the
    // whole canvas.
    set.add("BG_Splash_1_1-ipad.jpg", splash);
    set.add("Tittle_1_1-ipad.png", title);
    set.add("BT_Charter_1_1-ipad.png", character);
    set.add("SP_Star_Big.png", sparkle);
    // The buttons are plain: the engine writes their words on them.
    set.add("BT_New_Game_1_1-ipad.png", [](Canvas& c) { drawPillButton(c, palette::plum.lighter(0.1)); });
    // The question before a new game: the end panel's frame; the game writes its two lines.
    set.add("Alert_New_Game_1_1-ipad.png", [](Canvas& c) { drawPanel(c); });
    // The window's icon, the one the desktop's menu shows.
    set.add("App_Icon_1_1-ipad.png", [](Canvas& c) { paintAppIcon(c, false); });
    // An icon that takes just a canvas and a size is passed as it is. Those with a further flag
    // are wrapped in a small lambda that fixes the flag.
    set.add("BT_Credits_1_1-ipad.png", [](Canvas& c) { drawRoundButton(c, palette::plum, creditsIcon); });
    // The options: the gear that opens them, the volumes' steps and the plain buttons of the rest.
    set.add("BT_Options_1_1-ipad.png", [](Canvas& c) { drawRoundButton(c, palette::plum, gearIcon); });
    set.add("BT_Option_Less_1_1-ipad.png",
            [](Canvas& c) { drawRoundButton(c, palette::teal, [](Canvas& k, double s) { stepIcon(k, s, false); }); });
    set.add("BT_Option_More_1_1-ipad.png",
            [](Canvas& c) { drawRoundButton(c, palette::teal, [](Canvas& k, double s) { stepIcon(k, s, true); }); });
    set.add("BT_Option_Wide_1_1-ipad.png", [](Canvas& c) { drawPillButton(c, palette::teal); });
    // The credits' page arrows.
    set.add("BT_Scroll_Up_1_1-ipad.png", [](Canvas& c) {
        drawRoundButton(c, palette::teal, [](Canvas& k, double s) {
            // The turn must come before the arrow, since it affects only what is drawn after it:
            // the right-pointing arrow then points up, and with 90 it points down.
            k.rotate(-90);
            arrowIcon(k, s, true);
        });
    });
    set.add("BT_Scroll_Down_1_1-ipad.png", [](Canvas& c) {
        drawRoundButton(c, palette::teal, [](Canvas& k, double s) {
            k.rotate(90);
            arrowIcon(k, s, true);
        });
    });
    // The engine writes the credits' words on it.
    set.add("Credits_Card_1_1-ipad.png", [](Canvas& c) { drawPanel(c, true); });
    set.add("BT_Yes_1_1-ipad.png", [](Canvas& c) { drawPillButton(c, palette::rose.darker(0.1)); });
    set.add("BT_No_1_1-ipad.png", [](Canvas& c) { drawPillButton(c, palette::teal); });
    set.add("BT_Play_1_1-ipad.png", [](Canvas& c) { drawPillButton(c, palette::leaf); });
    set.add("BT_Sound_On1_1_1-ipad.png",
            [](Canvas& c) { drawRoundButton(c, palette::teal, [](Canvas& k, double s) { speakerIcon(k, s, true); }); });
    set.add("BT_Sound_Off1_1_1-ipad.png", [](Canvas& c) {
        // The off state differs from the on state in its grey face as well as in its cross.
        drawRoundButton(c, Color::hex(0x8b8794), [](Canvas& k, double s) { speakerIcon(k, s, false); });
    });
    set.add("BT_Home_1_1-ipad.png", [](Canvas& c) { drawRoundButton(c, palette::plum, houseIcon); });
    set.add("BT_Next_1_1-ipad.png",
            [](Canvas& c) { drawRoundButton(c, palette::teal, [](Canvas& k, double s) { arrowIcon(k, s, true); }); });
    set.add("BT_Back_2_1-ipad.png",
            [](Canvas& c) { drawRoundButton(c, palette::teal, [](Canvas& k, double s) { arrowIcon(k, s, false); }); });
    // Despite its name, this button shows a cross and not an arrow.
    set.add("BT_Down_2_1-ipad.png", [](Canvas& c) { drawRoundButton(c, palette::rose.darker(0.1), crossIcon); });
    set.add("BT_Play_Agin_1_1-ipad.png", [](Canvas& c) { drawPillButton(c, palette::leaf); });
    set.add("BT_More_Games_2_2-ipad.png", [](Canvas& c) { drawPillButton(c, palette::teal); });
}

} // namespace quorvane::assets
