/*
 * Draws the recurring motifs of the pictures: marks, balls, pattern shapes, tiles, moon phases and
 * digit faces. A number or enum value picks the variant, positions are centres, and nearly all
 * measures are fractions of the given size, so a motif keeps its proportions at any scale. Larger
 * motifs are layered from a Canvas base shape and then smaller ones, with later layers covering
 * earlier ones. Fixed minimum line widths keep outlines visible on small pictures.
 */
#include "motifs.h"

#include <cmath>
#include <string>
#include <vector>

namespace quorvane::assets {

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

// Each case only builds a path; the shared fill and stroke at the end paint it. The outline is 12
// percent of s but at least 1.5, so s of 10 gives 1.5 and s of 50 gives 6.
void drawMark(Canvas& c, Mark mark, double x, double y, double s, Color fill, Color outline) {
    const double lw = std::max(1.5, s * 0.12);
    switch (mark) {
    case Mark::Star: c.starPath(x, y, s * 0.55, s * 0.24, 5); break;
    case Mark::Square: c.roundRect(x - s * 0.38, y - s * 0.38, s * 0.76, s * 0.76, s * 0.06); break;
    // A triangle reaches 0.52s above its centre but only 0.26s below, so it is moved down a little
    // to look centred.
    case Mark::Triangle: c.regular(x, y + s * 0.08, s * 0.52, 3, -90); break;
    case Mark::Ring:
        c.circle(x, y, s * 0.42);
        c.circle(x, y, s * 0.2);
        // Both circles run in the same direction, so the default winding rule would fill the hole
        // as well.
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        break;
    case Mark::Plus: {
        // a is the reach of an arm and b half its thickness: with s of 100 the plus is 100 across
        // with bars 34 thick.
        const double a = s * 0.5, b = s * 0.17;
        const double xy[] = {x - b, y - a, x + b, y - a, x + b, y - b, x + a, y - b, x + a, y + b, x + b, y + b,
                             x + b, y + a, x - b, y + a, x - b, y + b, x - a, y + b, x - a, y - b, x - b, y - b};
        c.polygon(xy, 12);
        break;
    }
    case Mark::Heart: c.heartPath(x, y + s * 0.05, s * 0.42); break;
    case Mark::Diamond: {
        const double xy[] = {x, y - s * 0.55, x + s * 0.38, y, x, y + s * 0.55, x - s * 0.38, y};
        c.polygon(xy, 4);
        break;
    }
    case Mark::Cross: {
        // The cross is a thinner plus turned by 45 degrees. Its points are already transformed
        // when added, so the rotation can be undone before painting.
        c.save();
        c.translate(x, y);
        c.rotate(45);
        const double a = s * 0.5, b = s * 0.15;
        const double xy[] = {-b, -a, b, -a, b, -b, a, -b, a, b, b, b, b, a, -b, a, -b, b, -a, b, -a, -b, -b, -b};
        c.polygon(xy, 12);
        c.restore();
        break;
    }
    }
    c.fillKeep(fill);
    c.stroke(outline, lw);
    // The fill rule stays set in the context, so it is put back for whatever is drawn next.
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
}

// n counts from 1 and wraps after the eighth look, so 1 and 9 give the same one. The reference
// points into a static table and stays valid.
const BallLook& ballLook(int n) {
    static const BallLook looks[] = {
        {"nilo", Color::hex(0x3b2f9e), Mark::Star},      {"blue", Color::hex(0x2f74e0), Mark::Square},
        {"green", Color::hex(0x3fae4a), Mark::Triangle}, {"yellow", Color::hex(0xf5c927), Mark::Ring},
        {"sky", Color::hex(0x6fd3f2), Mark::Plus},       {"pink", Color::hex(0xf59ac4), Mark::Heart},
        {"red", Color::hex(0xe0312b), Mark::Diamond},    {"dark pink", Color::hex(0xb8246e), Mark::Cross},
    };
    return looks[(n - 1) % 8];
}

void drawBall(Canvas& c, double x, double y, double r, int n) {
    const BallLook& look = ballLook(n);
    c.sphere(x, y, r, look.color, std::max(2.0, r * 0.07));
    // The mark is moved slightly right and down, away from the sphere's gloss spot at the upper
    // left.
    drawMark(c, look.mark, x + r * 0.05, y + r * 0.08, r * 0.9, palette::cream, palette::ink.alpha(0.85));
}

void drawPatternShape(Canvas& c, int n, double x, double y, double s, Color color) {
    switch (n) {
    case 1: c.circle(x, y, s * 0.42); break;
    case 2: c.regular(x, y + s * 0.08, s * 0.5, 3, -90); break;
    case 3: c.rect(x - s * 0.36, y - s * 0.36, s * 0.72, s * 0.72); break;
    case 4: c.starPath(x, y + s * 0.03, s * 0.5, s * 0.21, 5); break;
    case 5: {
        const double xy[] = {x, y - s * 0.5, x + s * 0.34, y, x, y + s * 0.5, x - s * 0.34, y};
        c.polygon(xy, 4);
        break;
    }
    // Text paints itself and leaves no shape to fill, so this case returns before the shared fill.
    // It covers every number outside 1 to 5.
    default: c.text("?", x, y, s * 0.8, color.alpha(0.45)); return;
    }
    c.fill(color);
}

namespace {
struct ColourTile {
    Color color;
    Mark mark;
};
const ColourTile& colourTile(int n) {
    static const ColourTile tiles[] = {
        {Color::hex(0xa9a39b), Mark::Ring},
        {Color::hex(0xdb3a34), Mark::Triangle},
        {Color::hex(0xf4c430), Mark::Ring},
        {Color::hex(0x2f6fd6), Mark::Square},
    };
    return tiles[(n - 1) % 4];
}
} // namespace

void drawColourTile(Canvas& c, int n, double x, double y, double s) {
    const ColourTile& t = colourTile(n);
    c.panel(x - s / 2, y - s / 2, s, s, s * 0.16, t.color, std::max(2.0, s * 0.05));
    // Tile 1 shows a question mark in place of the mark in its table entry.
    if (n == 1) {
        c.text("?", x, y, s * 0.6, palette::cream.alpha(0.85));
        return;
    }
    drawMark(c, t.mark, x, y + s * 0.02, s * 0.5, palette::cream, palette::ink.alpha(0.7));
}

// Joins the numbers without separators, keeping leading zeros: 0, 4, 7 becomes "047". An empty
// span gives an empty string.
std::string CodeText(std::span<const int> digits) {
    std::string text;
    for (int d : digits)
        text += std::to_string(d);
    return text;
}

void drawTilePicture(Canvas& c, int n, double x, double y, double s) {
    const double h = s / 2;
    const Color base = n == 1 ? palette::woodLight : palette::cream;
    c.panel(x - h, y - h, s, s, s * 0.1, base, std::max(2.0, s * 0.035));
    switch (n) {
    case 1: // plain: a carved rosette
        c.circle(x, y, s * 0.16);
        c.stroke(palette::woodDark.alpha(0.6), s * 0.03);
        c.circle(x, y, s * 0.05);
        c.fill(palette::woodDark.alpha(0.6));
        break;
    case 2: // sun
        // Twelve rays stand 30 degrees apart. The disc is drawn after them so that it hides their
        // rounded inner ends.
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            c.line(x + std::cos(a) * s * 0.2, y + std::sin(a) * s * 0.2, x + std::cos(a) * s * 0.36,
                   y + std::sin(a) * s * 0.36, Color::hex(0xf08a24), s * 0.05);
        }
        c.circle(x, y, s * 0.19);
        c.fillOutlined(Color::hex(0xf9b43a), s * 0.03);
        break;
    case 3: // leaf
        c.save();
        c.translate(x, y);
        // The leaf is built upright around the origin and leans left, as a negative angle turns
        // anticlockwise. It is also painted before the restore, because the vein uses the same
        // turned axes.
        c.rotate(-35);
        cairo_move_to(c.cr(), 0, -s * 0.36);
        cairo_curve_to(c.cr(), s * 0.3, -s * 0.15, s * 0.24, s * 0.2, 0, s * 0.36);
        cairo_curve_to(c.cr(), -s * 0.24, s * 0.2, -s * 0.3, -s * 0.15, 0, -s * 0.36);
        c.fillOutlined(Color::hex(0x4fa845), s * 0.03);
        c.line(0, -s * 0.3, 0, s * 0.34, Color::hex(0x2c6e2a), s * 0.025);
        c.restore();
        break;
    case 4: // water drop
        // The outline starts at the tip, runs down the right side, across the bottom and back up
        // the left with mirrored control points.
        cairo_move_to(c.cr(), x, y - s * 0.36);
        cairo_curve_to(c.cr(), x + s * 0.1, y - s * 0.18, x + s * 0.28, y, x + s * 0.26, y + s * 0.12);
        cairo_curve_to(c.cr(), x + s * 0.24, y + s * 0.4, x - s * 0.24, y + s * 0.4, x - s * 0.26, y + s * 0.12);
        cairo_curve_to(c.cr(), x - s * 0.28, y, x - s * 0.1, y - s * 0.18, x, y - s * 0.36);
        c.fillOutlined(Color::hex(0x3d8fe0), s * 0.03);
        c.ellipse(x - s * 0.09, y + s * 0.08, s * 0.05, s * 0.09);
        c.fill(Color{1, 1, 1, 0.6});
        break;
    default: // flower
        for (int i = 0; i < 5; ++i) {
            // Petals are 72 degrees apart starting at the top. They overlap their neighbours and
            // reach into the middle, so the centre disc has to come last.
            const double a = -kPi / 2 + i * 2 * kPi / 5;
            c.circle(x + std::cos(a) * s * 0.18, y + std::sin(a) * s * 0.18, s * 0.14);
            c.fillOutlined(Color::hex(0xee6fa5), s * 0.025);
        }
        c.circle(x, y, s * 0.1);
        c.fillOutlined(Color::hex(0xf7d34a), s * 0.025);
        break;
    }
}

void drawMoonPhase(Canvas& c, int n, double x, double y, double r) {
    // Phase angle: 1 waxing crescent ... 4 full ... 7 waning crescent.
    const double p = n * 2 * kPi / 8;
    c.circle(x, y, r);
    c.fill(Color::hex(0x44507a));
    const bool waning = p > kPi;
    // Waning phases use the angle of their waxing twin and are mirrored later: 5 has the shape of
    // 3, at 135 degrees.
    const double q = waning ? 2 * kPi - p : p;
    // The sign decides which way the terminator bulges. For n of 1 it is about 0.71r, towards the
    // lit edge, leaving a crescent; for 2 it is about zero, a half moon; for 3 it is about -0.71r,
    // which gives a gibbous moon.
    const double e = r * std::cos(q); // terminator half-width, signed
    const int steps = 48;
    std::vector<double> xy;
    for (int i = 0; i <= steps; ++i) { // the lit limb
        const double t = -kPi / 2 + kPi * i / steps;
        xy.push_back(r * std::cos(t));
        xy.push_back(r * std::sin(t));
    }
    // Going back from bottom to top closes the outline without crossing itself; walking down again
    // would twist the shape.
    for (int i = steps; i >= 0; --i) { // the terminator back to the top
        const double t = -kPi / 2 + kPi * i / steps;
        xy.push_back(e * std::cos(t));
        xy.push_back(r * std::sin(t));
    }
    // The shape was built around the origin with its lit edge on the right, so negating x before
    // moving it to the centre puts the light on the left.
    for (size_t i = 0; i < xy.size(); i += 2)
        xy[i] = x + (waning ? -xy[i] : xy[i]);
    for (size_t i = 1; i < xy.size(); i += 2)
        xy[i] += y;
    c.polygon(xy.data(), static_cast<int>(xy.size() / 2));
    c.radialGradient(x - r * 0.3, y - r * 0.3, r * 1.4, Color::hex(0xfff8d6), Color::hex(0xf1cf6a));
    cairo_fill(c.cr());
    // The rim is stroked last so that it covers the edges of both the dark disc and the lit part.
    c.circle(x, y, r);
    c.stroke(palette::ink, std::max(1.5, r * 0.06));
}

void drawMoon(Canvas& c, int n, double x, double y, double r, bool badge) {
    // A round blue token carrying the moon.
    c.circle(x, y, r);
    c.radialGradient(x - r * 0.3, y - r * 0.35, r * 1.3, Color::hex(0x6d8ed8), Color::hex(0x1f2c5c));
    cairo_fill_preserve(c.cr());
    c.stroke(palette::ink, std::max(2.0, r * 0.07));
    drawMoonPhase(c, n, x, y - r * 0.08, r * 0.58);
    if (badge) {
        // The badge reaches about 1.08r from the token's centre before its outline, so the picture
        // needs a little room beyond r on the lower right.
        const double bx = x + r * 0.55, by = y + r * 0.55, br = r * 0.3;
        c.circle(bx, by, br);
        c.fillOutlined(palette::cream, std::max(1.5, r * 0.05));
        c.text(std::to_string(n), bx, by, br * 1.35, palette::ink);
    }
}

void drawDigitFace(Canvas& c, int digit, double x, double y, double w, double h, Color face, Color ink, bool serif) {
    c.panel(x - w / 2, y - h / 2, w, h, std::min(w, h) * 0.18, face, std::max(2.0, w * 0.04));
    // Faint rim lines suggest a wheel that turns.
    c.line(x - w * 0.38, y - h * 0.36, x + w * 0.38, y - h * 0.36, ink.alpha(0.15), std::max(1.0, h * 0.02));
    c.line(x - w * 0.38, y + h * 0.36, x + w * 0.38, y + h * 0.36, ink.alpha(0.15), std::max(1.0, h * 0.02));
    // The smaller limit wins, so the digit fits narrow and low faces alike: a 40 by 80 face gives
    // min(38, 49.6), a size of 38.
    c.text(std::to_string(digit), x, y, std::min(w * 0.95, h * 0.62), ink, true, serif);
}

} // namespace quorvane::assets
