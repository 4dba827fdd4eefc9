// The hint button and card, the highlight ring that marks the hinted target, and the moon board's
// arrows that show where a tap sends each moon. The card's words are drawn by the game's engine,
// not here: these are only the shapes behind them.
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

void moreButton(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(3, 3, w - 6, h - 6, (h - 6) / 2);
    c.fillGradientOutlined(3, h - 3, palette::teal.lighter(0.25), palette::teal.darker(0.2), 3);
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

// Points to the right: the game turns it toward the hole the moon would go to.
void moonArrow(Canvas& c) {
    const double w = c.width(), h = c.height();
    const double shape[] = {4,     h * 0.36, w * 0.55, h * 0.36, w * 0.55, 3, w - 3,
                            h / 2, w * 0.55, h - 3,    w * 0.55, h * 0.64, 4, h * 0.64};
    c.polygon(shape, 7);
    c.fillOutlined(Color::hex(0xffd84a), 2.5);
}

} // namespace

void addHintArt(PainterSet& set) {
    set.add("BT_Hint_1_1-ipad.png", hintButton);
    set.add("Hint_Card_1_1-ipad.png", hintCard);
    set.add("BT_Hint_More_1_1-ipad.png", moreButton);
    set.add("BT_Hint_Close_1_1-ipad.png", closeButton);
    set.add("Hint_Shade_1_1-ipad.png", shade);
    set.add("Hint_Ring_1_1-ipad.png", highlightRing);
    set.add("Moon_Arrow_1_1-ipad.png", moonArrow);
}

} // namespace quorvane::assets
