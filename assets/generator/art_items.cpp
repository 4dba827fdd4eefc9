// The collectable items, drawn once at the size of their bar icon and reused wherever they appear.
#include "motifs.h"
#include "painters.h"
#include "scenery.h"

#include <cmath>
#include <string>

namespace quorvane::assets {

namespace {

// Paints the item pictures with Cairo and enters each in the PainterSet under its file name.
// addItemArt is the entry point; the painters it registers take their measures from the Canvas
// they are given, so most shapes scale with the picture while outlines and some small parts keep
// fixed pixel sizes. Shapes are laid back to front, and a painter that clips, turns or changes the
// operator puts that back before it goes on.
constexpr double kPi = 3.14159265358979323846;

void whiteRedBall(Canvas& c) {
    const double x = c.cx(), y = c.cy(), r = c.width() / 2.0 - 3;
    c.sphere(x, y, r, palette::cream.darker(0.03), 3);
    // The clip holds the band inside r - 1.5, the inner edge of the 3-pixel outline. Without the
    // restore, the outer half of the rim stroked next would be cut away.
    c.save();
    c.circle(x, y, r - 1.5);
    cairo_clip(c.cr());
    c.rect(x - r, y - r * 0.22, 2 * r, r * 0.44);
    c.fill(Color::hex(0xd8322c));
    c.restore();
    c.circle(x, y, r);
    c.stroke(palette::ink, 3);
    c.ellipse(x - r * 0.38, y - r * 0.5, r * 0.26, r * 0.14);
    c.fill(Color{1, 1, 1, 0.8});
}

void hexagram(Canvas& c) {
    const double x = c.cx(), y = c.cy(), r = c.width() / 2.0 - 4;
    c.regular(x, y, r, 3, -90);
    c.fillGradientOutlined(y - r, y + r, Color::hex(0xf04a3a), Color::hex(0xb3221b), 3);
    c.regular(x, y, r, 3, 90);
    c.fillGradientOutlined(y - r, y + r, Color::hex(0xffd955, 0.92), Color::hex(0xf0a81e, 0.92), 3);
    c.circle(x, y, r * 0.2);
    c.fillOutlined(palette::cream, 2);
}

void nineColourSquare(Canvas& c) {
    // Six pixels stay free on each side. At 96 pixels a cell is 28 and its tile 26, so the tiles
    // start at 7, 35 and 63.
    const double s = c.width(), cell = (s - 12) / 3;
    static const unsigned colours[] = {0xe0312b, 0xf08a24, 0xf5c927, 0x3fae4a, 0x6fd3f2,
                                       0x2f74e0, 0x3b2f9e, 0xb8246e, 0xf59ac4};
    c.roundRect(2, 2, s - 4, s - 4, 8);
    c.fillOutlined(palette::cream, 3);
    for (int i = 0; i < 9; ++i) {
        c.roundRect(6 + (i % 3) * cell + 1, 6 + (i / 3) * cell + 1, cell - 2, cell - 2, 4);
        c.fillOutlined(Color::hex(colours[i]), 1.5);
    }
}

void screwdriver(Canvas& c) {
    const double s = c.width();
    // Drawn lying along the x axis about the picture's centre and turned as a whole. Handle, shaft
    // and tip meet at -0.08 s and 0.36 s, so a moved joint changes both neighbours.
    c.save();
    c.translate(s / 2, s / 2);
    c.rotate(-45);
    c.roundRect(-s * 0.44, -s * 0.09, s * 0.36, s * 0.18, s * 0.07);
    c.fillGradientOutlined(-s * 0.09, s * 0.09, palette::rose.lighter(0.2), palette::rose.darker(0.25), 5);
    for (int i = 1; i < 4; ++i)
        c.line(-s * 0.44 + i * s * 0.09, -s * 0.06, -s * 0.44 + i * s * 0.09, s * 0.06, palette::rose.darker(0.4), 4);
    c.rect(-s * 0.08, -s * 0.03, s * 0.44, s * 0.06);
    c.fillGradientOutlined(-s * 0.03, s * 0.03, palette::steel.lighter(0.4), palette::steel.darker(0.2), 4);
    const double tip[] = {s * 0.36, -s * 0.03, s * 0.46, -s * 0.012, s * 0.46, s * 0.012, s * 0.36, s * 0.03};
    c.polygon(tip, 4);
    c.fillOutlined(palette::steel, 4);
    c.restore();
}

void stone(Canvas& c) {
    const double x = c.cx(), y = c.cy(), r = c.width() / 2.0 - 4;
    c.ellipse(x, y, r, r * 0.86);
    c.radialGradient(x - r * 0.3, y - r * 0.3, r * 1.3, Color::hex(0xc9c4bb), Color::hex(0x77716a));
    cairo_fill_preserve(c.cr());
    c.stroke(palette::ink, 3);
    // The carved sun of the picture puzzle it opens.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        c.line(x + std::cos(a) * r * 0.3, y + std::sin(a) * r * 0.3, x + std::cos(a) * r * 0.55,
               y + std::sin(a) * r * 0.55, Color::hex(0x4d4843), 3);
    }
    c.circle(x, y, r * 0.22);
    c.fillOutlined(Color::hex(0xe0a23a), 2.5);
}

void hammer(Canvas& c) {
    const double s = c.width();
    c.save();
    c.translate(s / 2, s / 2);
    c.rotate(-40);
    c.roundRect(-s * 0.06, -s * 0.3, s * 0.12, s * 0.74, s * 0.05);
    c.fillGradientOutlined(-s * 0.3, s * 0.44, palette::woodLight, palette::woodDark, 3.5);
    // The head reaches down to -0.26 s and so hides the handle's top at -0.3 s.
    c.roundRect(-s * 0.3, -s * 0.46, s * 0.6, s * 0.2, s * 0.04);
    c.fillGradientOutlined(-s * 0.46, -s * 0.26, palette::steel.lighter(0.4), palette::steel.darker(0.3), 3.5);
    c.rect(-s * 0.3, -s * 0.46, s * 0.08, s * 0.2);
    c.fill(palette::steel.darker(0.2));
    c.restore();
}

// A key lying flat: bow at the left, shaft, bit at the right.
void key(Canvas& c, Color metal) {
    // Shaft end and bit are measured in pixels from the right edge, the bow in parts of the
    // height, so the picture must be well wider than 0.8 h + 14 or no shaft is left.
    const double w = c.width(), h = c.height(), y = h / 2;
    c.rect(h * 0.8, y - 6, w - h * 0.8 - 14, 12);
    c.fillGradientOutlined(y - 6, y + 6, metal.lighter(0.3), metal.darker(0.2), 3);
    const double bit[] = {w - 40, y + 4,  w - 12, y + 4,  w - 12, y + 24, w - 22, y + 24,
                          w - 22, y + 16, w - 30, y + 16, w - 30, y + 24, w - 40, y + 24};
    c.polygon(bit, 8);
    c.fillOutlined(metal, 3);
    c.circle(h * 0.5, y, h * 0.42);
    c.fillGradientOutlined(y - h * 0.42, y + h * 0.42, metal.lighter(0.3), metal.darker(0.25), 3);
    c.circle(h * 0.5, y, h * 0.16);
    c.fill(Color{0, 0, 0, 0});
    // CLEAR erases to transparency, so whatever lies behind the key shows through the bow. OVER
    // must return before the ring, or its stroke would erase too. At h = 100 the hole's radius is
    // 15 and the ring covers 14.5 to 17.5, hiding the cut edge.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.circle(h * 0.5, y, h * 0.15);
    cairo_fill(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    c.circle(h * 0.5, y, h * 0.16);
    c.stroke(palette::ink, 3);
}

// A key in its keyhole, seen from the front: the bow round the centre, which the game turns.
void keyInLock(Canvas& c, Color metal) {
    const double x = c.cx(), y = c.cy(), r = c.height() / 2.0 - 4;
    c.circle(x, y, r * 0.35);
    c.fillOutlined(metal.darker(0.2), 3);
    // The bow reaches 1.3 r to each side though r comes from the height: 100 pixels high gives r =
    // 46 and a bow about 120 wide.
    c.roundRect(x - r * 1.3, y - r * 0.55, r * 2.6, r * 1.1, r * 0.5);
    c.fillGradientOutlined(y - r * 0.55, y + r * 0.55, metal.lighter(0.35), metal.darker(0.2), 3);
    c.circle(x - r * 0.75, y, r * 0.2);
    c.fillOutlined(palette::ink.alpha(0.7), 2);
    c.circle(x + r * 0.75, y, r * 0.2);
    c.fillOutlined(palette::ink.alpha(0.7), 2);
    c.circle(x, y, r * 0.18);
    c.fill(metal.darker(0.35));
}

} // namespace

void addItemArt(PainterSet& set) {
    // n is copied into each closure, since the loop variable is gone by the time a stored painter
    // could run.
    for (int n = 1; n <= 8; ++n)
        set.add("Colour_Boll_1_" + std::to_string(n) + "-ipad.png",
                [n](Canvas& c) { drawBall(c, c.cx(), c.cy(), c.width() / 2.0 - 3, n); });
    set.add("Clue_Objects_3_1-ipad.png", whiteRedBall);
    set.add("Big_Clue_3_1-ipad.png", hexagram);
    set.add("Objects_1_2-ipad.png", nineColourSquare);
    set.add("Tools_1_1-ipad.png", screwdriver);
    set.add("Storn_1_1-ipad.png", stone);
    set.add("Big_Hammer_1_1-ipad.png", hammer);
    // The lying key and the key in its lock share this blue; change both together to keep them
    // matching.
    set.add("Blue_Key_1_1-ipad.png", [](Canvas& c) { key(c, Color::hex(0x4f8fe0)); });
    set.add("Key_1_1-ipad.png", [](Canvas& c) { key(c, palette::brass); });
    set.add("Key_Blue_1_1-ipad.png", [](Canvas& c) { keyInLock(c, Color::hex(0x4f8fe0)); });
    set.add("Key_Yellow_1_2-ipad.png", [](Canvas& c) { keyInLock(c, palette::brass); });
}

} // namespace quorvane::assets
