// The hint button and card, the highlight ring that marks the hinted target, and the moon board's
// way marks and reset button. The card's words are drawn by the game's engine, not here: these
// are only the shapes behind them.
#include "painters.h"

#include <cmath>

namespace quorvane::assets {

namespace {

void hintButton(Canvas& c) {
    const double r = c.width() / 2.0 - 4;
    c.shadow(c.cx() + 2, c.cy() + 4, r, r, 0.3);
    c.sphere(c.cx(), c.cy(), r, palette::brass, 3.5);
    // A light bulb: the round glass, its neck and two rays.
    c.circle(c.cx(), c.cy() - 5, r * 0.38);
    c.fillOutlined(palette::cream, 3);
    c.rect(c.cx() - r * 0.18, c.cy() + r * 0.28, r * 0.36, r * 0.22);
    c.fillOutlined(palette::steel, 2.5);
    c.line(c.cx() - r * 0.62, c.cy() - r * 0.55, c.cx() - r * 0.48, c.cy() - r * 0.42, palette::cream, 3);
    c.line(c.cx() + r * 0.62, c.cy() - r * 0.55, c.cx() + r * 0.48, c.cy() - r * 0.42, palette::cream, 3);
}

void hintCard(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 10, w - 12, h - 16, 28);
    c.fill(Color{0, 0, 0, 0.25});
    c.roundRect(4, 4, w - 12, h - 14, 28);
    c.fillGradientOutlined(4, h - 10, palette::cream, palette::wall, 4);
    c.roundRect(16, 16, w - 36, h - 38, 18);
    c.stroke(palette::brass, 3);
}

// Deep enough that its light label stands at 5:1 or more against every part of the gradient.
void moreButton(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(3, 3, w - 6, h - 6, (h - 6) / 2);
    c.fillGradientOutlined(3, h - 3, palette::teal.darker(0.3), palette::teal.darker(0.5), 3);
}

void closeButton(Canvas& c) {
    const double r = c.width() / 2.0 - 3;
    c.circle(c.cx(), c.cy(), r);
    c.fillGradientOutlined(c.cy() - r, c.cy() + r, palette::rose.lighter(0.2), palette::rose.darker(0.25), 3);
    const double d = r * 0.42;
    c.line(c.cx() - d, c.cy() - d, c.cx() + d, c.cy() + d, palette::cream, 6);
    c.line(c.cx() - d, c.cy() + d, c.cx() + d, c.cy() - d, palette::cream, 6);
}

void shade(Canvas& c) {
    c.rect(0, 0, c.width(), c.height());
    c.fill(Color{0.05, 0.03, 0.06, 0.45});
}

void highlightRing(Canvas& c) {
    const double r = c.width() / 2.0 - 10;
    c.circle(c.cx(), c.cy(), r);
    c.stroke(Color::hex(0xfff2a8, 0.35), 18);
    c.circle(c.cx(), c.cy(), r);
    c.stroke(Color::hex(0xffd84a), 7);
    c.circle(c.cx(), c.cy(), r);
    c.stroke(palette::ink, 2);
}

// The moon board's way marks, one for each direction of each path, pointing right: the game turns
// each along its path. Lit: where a moon in the hole it leaves goes on the next tap. Dim: a way the
// hole sends moons on other turns. Blocked: where the hole's turn points while every way is taken.
void moonWay(Canvas& c, int look) {
    const double w = c.width(), h = c.height();
    // The other ways are drawn smaller, so that the lit one stands out among them.
    const double k = look == 2 ? 0.62 : 1.0;
    const double x0 = w / 2 - (w / 2 - 3) * k, x1 = w / 2 + (w / 2 - 3) * k;
    const double y0 = h / 2 - (h / 2 - 3) * k, y1 = h / 2 + (h / 2 - 3) * k;
    const double mid = x0 + (x1 - x0) * 0.45, notch = x0 + (x1 - x0) * 0.3;
    const double shape[] = {x0, y0, mid, y0, x1, h / 2, mid, y1, x0, y1, notch, h / 2};
    c.polygon(shape, 6);
    switch (look) {
    case 1: c.fillOutlined(Color::hex(0xffd84a), 2.5); break;
    case 2: c.fillOutlined(Color::hex(0x9fb4e0, 0.75), 1.5, Color::hex(0x0d1530, 0.9)); break;
    default:
        c.fillKeep(Color::hex(0x0d1530, 0.6));
        c.stroke(Color::hex(0xffd84a), 3);
        break;
    }
}

// Puts the moon board back as it opened: a round button with an arrow turning back.
void moonReset(Canvas& c) {
    const double r = c.width() / 2.0 - 4;
    c.circle(c.cx(), c.cy(), r);
    c.fillOutlined(palette::cream, 3);
    const double a = r * 0.55;
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), c.cx(), c.cy(), a, -0.35 * 3.14159265, 1.25 * 3.14159265);
    c.stroke(palette::ink, r * 0.16);
    // The arrowhead at the arc's start, pointing back along it.
    const double ex = c.cx() + a * std::cos(-0.35 * 3.14159265), ey = c.cy() + a * std::sin(-0.35 * 3.14159265);
    const double head[] = {ex - r * 0.3, ey - r * 0.05, ex + r * 0.22, ey - r * 0.18, ex + r * 0.02, ey + r * 0.3};
    c.polygon(head, 3);
    c.fill(palette::ink);
}

} // namespace

void addHintArt(PainterSet& set) {
    set.add("Moon_Way_1_1-ipad.png", [](Canvas& c) { moonWay(c, 1); });
    set.add("Moon_Way_1_2-ipad.png", [](Canvas& c) { moonWay(c, 2); });
    set.add("Moon_Way_1_3-ipad.png", [](Canvas& c) { moonWay(c, 3); });
    set.add("Moon_Reset_1_1-ipad.png", moonReset);
    set.add("BT_Hint_1_1-ipad.png", hintButton);
    set.add("Hint_Card_1_1-ipad.png", hintCard);
    set.add("BT_Hint_More_1_1-ipad.png", moreButton);
    set.add("BT_Hint_Close_1_1-ipad.png", closeButton);
    set.add("Hint_Shade_1_1-ipad.png", shade);
    set.add("Hint_Ring_1_1-ipad.png", highlightRing);
}

} // namespace quorvane::assets
