/*
 * Paints the shared set pieces of the game's scenes, from walls and furniture to panels and
 * buttons, onto a Canvas the caller supplies. Each function works from back to front, so the order
 * of its steps decides what covers what. Larger pieces reuse smaller ones: the room shell and the
 * close-up backdrop both start from the wallpaper, and the enlarged frame is the plain frame under
 * a scale. Nothing is kept between calls; the irregular lines come from an Rng built from the
 * caller's seed.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace quorvane::assets {

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

void drawWallpaper(Canvas& c, double bottom, Color wall, double zoom, double originX) {
    const double w = c.width(), period = 64 * zoom;
    c.rect(0, 0, w, bottom);
    c.verticalGradient(0, bottom, wall.darker(0.1), wall.lighter(0.08));
    cairo_fill(c.cr());
    // Starts at least one period left of the edge, so that a shifted pattern leaves no bare strip:
    // at zoom 1, originX 100 gives 36 - 64 = -28. Within a period of 64 the stripe takes 0 to 22,
    // and the diamonds sit at 43, the middle of what remains.
    for (double x = std::fmod(originX, period) - period; x < w; x += period) {
        c.rect(x, 0, 22 * zoom, bottom);
        c.fill(wall.darker(0.05).alpha(0.5));
        for (double y = 40 * zoom; y < bottom - 20 * zoom; y += 72 * zoom) {
            const double dx = 43 * zoom, d = 7 * zoom;
            const double xy[] = {x + dx, y - d, x + dx + d, y, x + dx, y + d, x + dx - d, y};
            c.polygon(xy, 4);
            c.fill(wall.darker(0.12).alpha(0.55));
        }
    }
}

void drawFloorBoards(Canvas& c, double top, Color floor, double zoom, unsigned seed) {
    const double w = c.width(), h = c.height();
    c.rect(0, top, w, h - top);
    c.verticalGradient(top, h, floor.darker(0.08), floor.lighter(0.05));
    cairo_fill(c.cr());
    Rng rng(seed);
    // Boards grow towards the viewer: the lines lie 28 below the top, then 30, 34, 38 and so on
    // further down, times zoom. Here row is a double, declared together with y.
    for (double y = top + 28 * zoom, row = 0; y < h; y += (30 + row * 4) * zoom, ++row) {
        c.line(0, y, w, y, floor.darker(0.25).alpha(0.6), 2 * zoom);
        // Joints start at a random offset in each row, so they do not line up. How many numbers a
        // row draws depends on the canvas width, so with the same seed another width can move the
        // joints of later rows.
        for (double x = rng.uniform(0, 160) * zoom; x < w; x += (140 + rng.uniform(0, 120)) * zoom)
            c.line(x, y - (28 + row * 4) * zoom, x, y, floor.darker(0.25).alpha(0.45), 1.5 * zoom);
    }
}

void drawRoomShell(Canvas& c, double floorY, Color wall, Color floor, unsigned seed) {
    const double w = c.width(), h = c.height();
    drawWallpaper(c, floorY, wall, 1);
    // Crown moulding and skirting.
    c.rect(0, 0, w, 18);
    c.fill(wall.darker(0.2));
    c.rect(0, floorY - 26, w, 26);
    c.fillGradientOutlined(floorY - 26, floorY, palette::cream, palette::wallShade, 2.5);
    drawFloorBoards(c, floorY, floor, 1, seed);
    // Soft light from the top-left.
    c.rect(0, 0, w, h);
    // The light comes last, to tint wall, mouldings and floor alike; whatever the caller draws
    // afterwards is not tinted.
    c.radialGradient(w * 0.3, h * 0.1, w * 0.9, Color{1, 1, 0.9, 0.18}, Color{0, 0, 0, 0.12});
    cairo_fill(c.cr());
}

void drawWindow(Canvas& c, double x, double y, double w, double h, bool evening) {
    // x, y, w and h describe the glass. The frame reaches 10 further on each side and the sill 14
    // sideways and 22 down, so leave room for them.
    c.roundRect(x - 10, y - 10, w + 20, h + 20, 8);
    c.fillOutlined(palette::cream, 3);
    c.rect(x, y, w, h);
    c.verticalGradient(y, y + h, evening ? Color::hex(0x4a5ea8) : Color::hex(0x8fd0f0),
                       evening ? Color::hex(0xf0a77a) : Color::hex(0xdff4fb));
    // Keeps the path for the stroke below; a plain cairo_fill would clear it.
    cairo_fill_preserve(c.cr());
    c.stroke(palette::ink, 3);
    // Distant hills.
    cairo_move_to(c.cr(), x, y + h * 0.78);
    cairo_curve_to(c.cr(), x + w * 0.3, y + h * 0.6, x + w * 0.6, y + h * 0.85, x + w, y + h * 0.7);
    cairo_line_to(c.cr(), x + w, y + h);
    cairo_line_to(c.cr(), x, y + h);
    c.fill(Color::hex(0x79b26a).alpha(0.85));
    c.line(x + w / 2, y, x + w / 2, y + h, palette::cream, 8);
    c.line(x, y + h / 2, x + w, y + h / 2, palette::cream, 8);
    c.rect(x - 14, y + h + 8, w + 28, 14);
    c.fillOutlined(palette::cream, 2.5);
}

void drawShelf(Canvas& c, double x, double y, double w) {
    c.shadow(x + w / 2, y + 26, w * 0.5, 8, 0.2);
    c.woodBoard(x, y, w, 16, 3, palette::wood, static_cast<unsigned>(x + y));
    c.rect(x + 18, y + 16, 10, 18);
    c.fillOutlined(palette::woodDark, 2);
    c.rect(x + w - 28, y + 16, 10, 18);
    c.fillOutlined(palette::woodDark, 2);
}

void drawTable(Canvas& c, double x, double topY, double w, double h) {
    c.shadow(x + w / 2, topY + h, w * 0.55, 14, 0.25);
    // The legs begin 14 below the top edge and the board, drawn later, is 22 thick, so it hides
    // their upper ends.
    c.rect(x + 16, topY + 14, 16, h - 14);
    c.fillOutlined(palette::woodDark, 2.5);
    c.rect(x + w - 32, topY + 14, 16, h - 14);
    c.fillOutlined(palette::woodDark, 2.5);
    c.woodBoard(x, topY, w, 22, 6, palette::wood, static_cast<unsigned>(x));
}

void drawRug(Canvas& c, double x, double y, double rx, double ry, Color color) {
    c.ellipse(x, y, rx, ry);
    c.fillOutlined(color, 3);
    c.ellipse(x, y, rx * 0.8, ry * 0.75);
    c.stroke(palette::cream.alpha(0.7), 4);
    c.ellipse(x, y, rx * 0.5, ry * 0.45);
    c.fill(color.lighter(0.2));
}

void drawPlant(Canvas& c, double x, double baseY, double s) {
    for (int i = 0; i < 7; ++i) {
        // Seven leaves fan out around straight up, 0.38 radians (about 22 degrees) apart, so the
        // outermost lean about 65 degrees. They turn about a point just below the pot's rim, and
        // the pot is drawn afterwards to cover their feet.
        const double a = -kPi / 2 + (i - 3) * 0.38;
        c.save();
        c.translate(x, baseY - s * 0.45);
        c.rotate(a * 180 / kPi + 90);
        c.ellipse(0, -s * 0.35, s * 0.11, s * 0.36);
        c.fillOutlined(i % 2 ? palette::leaf : palette::leaf.darker(0.15), 2.5);
        c.restore();
    }
    const double xy[] = {x - s * 0.28, baseY - s * 0.48, x + s * 0.28, baseY - s * 0.48, x + s * 0.2,
                         baseY,        x - s * 0.2,      baseY};
    c.polygon(xy, 4);
    c.fillGradientOutlined(baseY - s * 0.48, baseY, palette::rose.lighter(0.2), palette::rose.darker(0.15), 3);
}

void drawLamp(Canvas& c, double x, double ceilingY, double drop) {
    c.line(x, ceilingY, x, ceilingY + drop, palette::ink, 3);
    const double y = ceilingY + drop;
    // The circle has the gradient's own radius, where the glow reaches alpha 0, so no edge shows.
    c.circle(x, y + 50, 90);
    c.radialGradient(x, y + 50, 90, Color{1, 0.95, 0.7, 0.35}, Color{1, 0.95, 0.7, 0});
    cairo_fill(c.cr());
    const double xy[] = {x - 22, y, x + 22, y, x + 52, y + 44, x - 52, y + 44};
    c.polygon(xy, 4);
    c.fillGradientOutlined(y, y + 44, palette::brass.lighter(0.3), palette::brass.darker(0.1), 3);
}

void drawFrame(Canvas& c, double x, double y, double w, double h) {
    c.roundRect(x, y, w, h, 6);
    c.fillGradientOutlined(y, y + h, palette::brass.lighter(0.2), palette::brass.darker(0.2), 3);
    c.rect(x + 10, y + 10, w - 20, h - 20);
    c.fillOutlined(palette::cream, 2);
}

void drawFrameSeenCloser(Canvas& c, double zoom) {
    // Dividing by zoom cancels the scale set below, so the frame still fills the canvas: 400 wide
    // at zoom 2 is laid out as 200.
    const double w = c.width() / zoom, h = c.height() / zoom;
    c.save();
    c.scale(zoom, zoom);
    c.setLineScale(1.25 / zoom);
    c.shadow(w / 2, h - 3, w * 0.46, 3, 0.25);
    drawFrame(c, 2, 2, w - 4, h - 6);
    c.setLineScale(1);
    c.restore();
}

void drawDoor(Canvas& c, double x, double y, double w, double h, double openness) {
    // Frame and dark opening behind.
    c.rect(x - 14, y - 14, w + 28, h + 14);
    c.fillGradientOutlined(y - 14, y + h, palette::woodLight, palette::wood, 3);
    c.rect(x, y, w, h);
    c.verticalGradient(y, y + h, Color::hex(0xfff1c4), Color::hex(0xf5c97a));
    cairo_fill_preserve(c.cr());
    c.stroke(palette::ink, 3);
    // The leaf stays fixed at the left edge and narrows as it opens: openness 0 covers the whole
    // opening, 0.5 leaves 0.625 of w, and 1 leaves a quarter, showing the light fill behind.
    const double dw = w * (1 - 0.75 * openness);
    c.rect(x, y, dw, h);
    c.fillGradientOutlined(y, y + h, palette::woodDark.lighter(0.15), palette::woodDark.darker(0.1), 3);
    // Panels and knob.
    const double inset = dw * 0.14;
    c.roundRect(x + inset, y + h * 0.07, dw - 2 * inset, h * 0.38, 6);
    c.stroke(palette::ink.alpha(0.5), 2.5);
    c.roundRect(x + inset, y + h * 0.52, dw - 2 * inset, h * 0.4, 6);
    c.stroke(palette::ink.alpha(0.5), 2.5);
    // Sized from w, not dw, so the knob does not shrink as the door opens.
    c.circle(x + dw * 0.84, y + h * 0.52, std::max(4.0, w * 0.05));
    c.fillOutlined(palette::brass, 2);
}

// The wallpaper's origin is half a period (32 of 64 units, times zoom) left of the middle, so the
// canvas centre falls on the middle of a period at any width. The seed matters only with a table,
// whose grain lines it shifts.
void drawCloseupBackdrop(Canvas& c, Color wall, unsigned seed, bool table) {
    const double w = c.width(), h = c.height();
    // The pattern centred, so that the wall looks the same however wide the window shows it.
    drawWallpaper(c, h, wall, kCloseupZoom, w / 2 - 32 * kCloseupZoom);
    Rng rng(seed);
    // A pool of light where the object stands.
    c.rect(0, 0, w, h);
    c.radialGradient(w / 2, h * 0.45, w * 0.6, Color{1, 0.98, 0.9, 0.2}, Color{0, 0, 0, 0.15});
    cairo_fill(c.cr());
    if (table) {
        c.rect(0, h - 120, w, 120);
        c.verticalGradient(h - 120, h, palette::wood.lighter(0.1), palette::woodDark);
        cairo_fill(c.cr());
        c.line(0, h - 120, w, h - 120, palette::ink, 3);
        c.line(0, h - 110, w, h - 110, palette::woodLight.alpha(0.7), 3);
        for (int i = 0; i < 5; ++i) {
            const double y = h - 90 + i * 18 + rng.uniform(-3, 3);
            c.line(0, y, w, y + rng.uniform(-6, 6), palette::woodDark.alpha(0.4), 1.5);
        }
    }
    // A thin picture-frame border so every close-up reads as "looking closer".
    c.rect(6, 6, w - 12, h - 12);
    c.stroke(palette::cream.alpha(0.6), 4);
}

void drawItemRest(Canvas& c, double x, double y, double r, Color color) {
    c.shadow(x, y + r * 0.5, r * 1.4, r * 0.45, 0.3);
    // The dish spans y - 0.15 r to y + 0.85 r, the same range as its gradient, so y marks a point
    // near its back rim, not its centre.
    c.ellipse(x, y + r * 0.35, r * 1.25, r * 0.5);
    c.fillGradientOutlined(y - r * 0.15, y + r * 0.85, color.lighter(0.2), color.darker(0.2), 3);
    c.ellipse(x, y + r * 0.3, r * 0.9, r * 0.3);
    c.stroke(palette::cream.alpha(0.5), 2);
}

void drawRoundButton(Canvas& c, Color color, const std::function<void(Canvas&, double)>& icon) {
    // The margin of 3 leaves room for the shadow, which sits 2 lower: on a canvas of 100, r is 47
    // and the shadow ends at 99.
    const double r = std::min(c.width(), c.height()) / 2.0 - 3;
    c.circle(c.cx(), c.cy() + 2, r);
    c.fill(palette::ink.alpha(0.35));
    c.circle(c.cx(), c.cy(), r - 1);
    c.fillGradientOutlined(c.cy() - r, c.cy() + r, color.lighter(0.25), color.darker(0.15), 3);
    c.circle(c.cx(), c.cy(), r - 6);
    c.stroke(palette::cream.alpha(0.55), 2);
    c.ellipse(c.cx() - r * 0.25, c.cy() - r * 0.5, r * 0.45, r * 0.2);
    c.fill(Color{1, 1, 1, 0.3});
    c.save();
    c.translate(c.cx(), c.cy());
    // The icon draws around the origin, now the button's centre, and gets its size as an argument:
    // 51.7 for r = 47.
    icon(c, r * 1.1);
    c.restore();
}

void drawPanel(Canvas& c, bool forText) {
    const double w = c.width(), h = c.height();
    // Shadow and face share the right edge w - 8, but the shadow ends at h - 4 and the face at h -
    // 10, so it shows as a lip of 6 below.
    c.roundRect(8, 12, w - 16, h - 16, 36);
    c.fill(palette::ink.alpha(0.35));
    c.roundRect(6, 6, w - 14, h - 16, 36);
    if (forText)
        c.fillGradientOutlined(6, h - 10, palette::plum.darker(0.1), palette::plum.darker(0.35), 5);
    else
        c.fillGradientOutlined(6, h - 10, palette::plum.lighter(0.25), palette::plum.darker(0.15), 5);
    c.roundRect(22, 22, w - 46, h - 48, 26);
    c.stroke(palette::brass, 3);
}

void drawPillButton(Canvas& c, Color color) {
    const double w = c.width(), h = c.height();
    // A corner radius of half the height makes the ends semicircles; face and shadow share it, so
    // they match.
    c.roundRect(3, 5, w - 6, h - 7, (h - 7) / 2);
    c.fill(palette::ink.alpha(0.35));
    c.roundRect(3, 2, w - 6, h - 7, (h - 7) / 2);
    c.fillGradientOutlined(2, h - 5, color.lighter(0.25), color.darker(0.15), 3);
    c.roundRect(12, 7, w - 24, (h - 7) * 0.35, (h - 7) * 0.17);
    c.fill(Color{1, 1, 1, 0.25});
}

} // namespace quorvane::assets
