// The finale: a dancing figure in a 29-frame loop, and the confetti pieces that rain down.
#include "painters.h"
#include "scenery.h"

#include <cmath>
#include <string>

namespace quorvane::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFigureFrames = 29;

// Frame k of the loop (0 to 28): the figure hops twice and waves its arms once per loop, so the last
// frame leads smoothly back into the first.
void figure(Canvas& c, int k) {
    // Drawn on an 80 by 100 grid and scaled to the picture.
    c.scale(c.width() / 80.0, c.height() / 100.0);
    const double w = 80, h = 100;
    const double t = 2 * kPi * k / kFigureFrames;
    const double hop = std::fabs(std::sin(t)) * 12;
    const double wave = std::sin(t) * 35;
    const double x = w / 2, y = h * 0.56 - hop;
    c.shadow(x, h - 6, 22 - hop * 0.6, 4, 0.3);
    // Legs.
    c.line(x - 9, y + 22, x - 12, h - 8 - hop * 0.3, palette::ink, 5);
    c.line(x + 9, y + 22, x + 12, h - 8 - hop * 0.3, palette::ink, 5);
    // Arms, waving.
    for (int side = -1; side <= 1; side += 2) {
        const double a = (-90 + side * (55 + wave * side)) * kPi / 180;
        c.line(x + side * 20, y - 4, x + side * 20 + std::cos(a) * 22, y - 4 + std::sin(a) * 22, palette::ink, 5);
    }
    // Body: a round party star-child.
    c.circle(x, y, 26);
    c.fillGradientOutlined(y - 26, y + 26, palette::brass.lighter(0.3), Color::hex(0xf08a24), 3);
    c.starPath(x, y - 34, 12, 5, 5);
    c.fillOutlined(palette::rose, 2);
    for (int side = -1; side <= 1; side += 2) {
        c.ellipse(x + side * 9, y - 4, 3.5, 5);
        c.fill(palette::ink);
    }
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), x, y + 5, 10, 0.15, kPi - 0.15);
    c.stroke(palette::ink, 3);
}

// The falling pieces: bright confetti in a dozen shapes and colours.
void piece(Canvas& c, int n) {
    const double s = c.width(), x = s / 2, y = s / 2;
    static const unsigned colours[] = {0xe0312b, 0xf08a24, 0xf5c927, 0x3fae4a, 0x6fd3f2, 0x2f74e0, 0x7d4a78,
                                       0xf59ac4, 0xb8246e, 0x3f9c9a, 0xffffff, 0xe0b84f, 0x8fd3ee};
    const Color color = Color::hex(colours[n % 13]);
    switch (n % 5) {
    case 0: c.starPath(x, y, s * 0.45, s * 0.2, 5); break;
    case 1: c.circle(x, y, s * 0.36); break;
    case 2: c.roundRect(s * 0.12, s * 0.32, s * 0.76, s * 0.36, 3); break;
    case 3: c.heartPath(x, y, s * 0.36); break;
    default: c.regular(x, y, s * 0.42, 4, 0); break;
    }
    c.fillOutlined(color, 2);
}

} // namespace

void addFinaleArt(PainterSet& set) {
    // Frames in the order the loop plays them: 408, 406, ... 354, then 351.
    for (int k = 0; k < kFigureFrames; ++k) {
        const int number = k < kFigureFrames - 1 ? 408 - 2 * k : 351;
        set.add("image " + std::to_string(number) + ".png", [k](Canvas& c) { figure(c, k); });
    }
    for (int n = 0; n <= 12; ++n)
        set.add("b" + std::to_string(n) + ".png", [n](Canvas& c) { piece(c, n); });
}

} // namespace quorvane::assets
