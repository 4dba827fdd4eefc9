/*
 * Draws shapes on a Cairo surface in design pixels and saves the result as PNG or JPEG. The path
 * methods add to the context's current path without painting it; fill and stroke then consume that
 * path, while their Keep forms leave it for a second pass. Composite shapes chain these steps and
 * so expect no leftover path on entry, or it would be painted with them. Colours and gradients are
 * set as the context's current source, which each painting call replaces just before it paints.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <stb/stb_image_write.h>

namespace quorvane::assets {

namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double degrees) { return degrees * kPi / 180.0; }
} // namespace

// The cairo_scale call lets callers ignore density: at density 2, a 100 by 50 picture has a 200 by
// 100 surface, and design point (100, 50) lands on its far corner. Line widths and text grow by
// the same factor.
Canvas::Canvas(int width, int height, int density)
    : width_(width), height_(height), density_(density),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * density, height * density)),
      cr_(cairo_create(surface_)) {
    cairo_scale(cr_, density, density);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Applies no scale and leaves density_ at 1, so units here are the surface's own. The caller's
// reference to the surface passes to the canvas, whose destructor drops it.
Canvas::Canvas(cairo_surface_t* surface, int width, int height)
    : width_(width), height_(height), surface_(surface), cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::writePng(const std::filesystem::path& path) const {
    // Flushing completes pending drawing before the pixels are read.
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.string().c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
}

// Reads pixels through Cairo's image-surface calls, so it needs a canvas whose surface is an
// image.
void Canvas::writeJpg(const std::filesystem::path& path, int quality) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
    // Cairo stores premultiplied BGRA words; over black, premultiplied colour is the visible colour.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, not width * 4, because Cairo may pad them.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // The word is in native byte order with alpha on top, so shifts work on either
            // endianness: 0xff3a2633 gives red 0x3a, green 0x26, blue 0x33.
            const uint32_t p = row[x];
            unsigned char* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = (p >> 16) & 0xff;
            out[1] = (p >> 8) & 0xff;
            out[2] = p & 0xff;
        }
    }
    if (!stbi_write_jpg(path.string().c_str(), width, height, 3, rgb.data(), quality))
        throw std::runtime_error("cannot write " + path.string());
}

void Canvas::rotate(double degrees) { cairo_rotate(cr_, rad(degrees)); }

void Canvas::source(Color c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Canvas::verticalGradient(double y0, double y1, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    // The context holds its own reference after cairo_set_source, so only the local one is
    // released here.
    cairo_pattern_destroy(p);
}

// Beyond r the gradient continues in the outer colour, so a larger path is still painted there.
void Canvas::radialGradient(double x, double y, double r, Color inner, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap: an 8 by 40 box asked
    // for radius 10 gets 4.
    r = std::min({r, w / 2, h / 2});
    // Starting a new sub-path stops the first arc from being joined by a line to an earlier
    // current point. Cairo draws the straight sides itself, linking each arc to the next.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, rad(-90), 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, rad(90));
    cairo_arc(cr_, x + r, y + h - r, r, rad(90), rad(180));
    cairo_arc(cr_, x + r, y + r, r, rad(180), rad(270));
    cairo_close_path(cr_);
}

void Canvas::circle(double x, double y, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

// Builds a unit circle under a scaled matrix, then restores the matrix before anything is painted,
// so a later stroke has even width all round. Neither radius may be zero, as Cairo rejects a
// matrix it can't invert.
void Canvas::ellipse(double x, double y, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Canvas::polygon(const double* xy, int points) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points; ++i)
        cairo_line_to(cr_, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr_);
}

// With y down, angles run clockwise from the right. Three sides from -90 degrees put corners at
// -90, 30 and 150, a triangle pointing up; starting at 90 points it down.
void Canvas::regular(double x, double y, double r, int sides, double startDegrees) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < sides; ++i) {
        const double a = rad(startDegrees + 360.0 * i / sides);
        cairo_line_to(cr_, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr_);
}

void Canvas::starPath(double x, double y, double outer, double inner, int points, double startDegrees) {
    cairo_new_sub_path(cr_);
    // Even corners use the outer radius and odd ones the inner. Five points make ten corners 36
    // degrees apart, from an outer tip at -90 to an inner corner at -54.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = rad(startDegrees + 180.0 * i / points);
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr_, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr_);
}

void Canvas::heartPath(double x, double y, double s) {
    // A heart of height about 2s centred on (x, y).
    cairo_new_sub_path(cr_);
    // Starts at the bottom tip; the first curve climbs the left side to the notch at y - 0.45 * s,
    // and the second mirrors it back down the right.
    cairo_move_to(cr_, x, y + s);
    cairo_curve_to(cr_, x - 1.6 * s, y + 0.1 * s, x - 1.1 * s, y - 1.2 * s, x, y - 0.45 * s);
    cairo_curve_to(cr_, x + 1.1 * s, y - 1.2 * s, x + 1.6 * s, y + 0.1 * s, x, y + s);
    cairo_close_path(cr_);
}

void Canvas::fill(Color c) {
    source(c);
    cairo_fill(cr_);
}

void Canvas::fillKeep(Color c) {
    source(c);
    cairo_fill_preserve(cr_);
}

void Canvas::stroke(Color c, double lineWidth) {
    source(c);
    cairo_set_line_width(cr_, lineWidth * lineScale_);
    cairo_stroke(cr_);
}

void Canvas::strokeKeep(Color c, double lineWidth) {
    source(c);
    cairo_set_line_width(cr_, lineWidth * lineScale_);
    cairo_stroke_preserve(cr_);
}

// The outline goes on last because a stroke straddles the edge, and a later fill would hide its
// inner half.
void Canvas::fillOutlined(Color c, double lineWidth, Color outline) {
    fillKeep(c);
    stroke(outline, lineWidth);
}

void Canvas::fillGradientOutlined(double y0, double y1, Color top, Color bottom, double lineWidth) {
    verticalGradient(y0, y1, top, bottom);
    cairo_fill_preserve(cr_);
    stroke(palette::ink, lineWidth);
}

void Canvas::line(double x0, double y0, double x1, double y1, Color c, double lineWidth) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    stroke(c, lineWidth);
}

void Canvas::panel(double x, double y, double w, double h, double r, Color base, double lineWidth) {
    roundRect(x, y, w, h, r);
    fillGradientOutlined(y, y + h, base.lighter(0.18), base.darker(0.12), lineWidth);
    // Highlight along the top edge.
    const double inset = lineWidth + std::min(w, h) * 0.04;
    roundRect(x + inset, y + inset, w - 2 * inset, std::max(2.0, h * 0.28), std::max(0.0, r - inset));
    verticalGradient(y + inset, y + inset + h * 0.28, Color{1, 1, 1, 0.35}, Color{1, 1, 1, 0.0});
    cairo_fill(cr_);
}

void Canvas::sphere(double x, double y, double r, Color base, double lineWidth) {
    circle(x, y, r);
    // The bright inner circle sits up and left, about 0.53 r from the centre with radius 0.1 r, so
    // it stays within the outer circle and the gradient covers the whole ball. The stops are
    // opaque whatever base's alpha.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    const Color hi = base.lighter(0.45), lo = base.darker(0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
    stroke(palette::ink, lineWidth);
    ellipse(x - r * 0.38, y - r * 0.45, r * 0.28, r * 0.16);
    fill({1, 1, 1, 0.7});
}

void Canvas::woodBoard(double x, double y, double w, double h, double r, Color base, unsigned seed) {
    roundRect(x, y, w, h, r);
    fillGradientOutlined(y, y + h, base.lighter(0.12), base.darker(0.1), 3.0);
    // A clip can only be narrowed, so it is set between save and restore; otherwise later drawing
    // would stay confined to this board.
    save();
    roundRect(x + 3, y + 3, w - 6, h - 6, std::max(0.0, r - 3));
    cairo_clip(cr_);
    Rng rng(seed);
    // About one grain line per 14 units of height, and at least three: a height of 100 gives 7.
    // Each starts near the middle of its own band, shifted by up to 3.
    const int lines = std::max(3, static_cast<int>(h / 14));
    for (int i = 0; i < lines; ++i) {
        const double gy = y + h * (i + 0.5) / lines + rng.uniform(-3, 3);
        cairo_move_to(cr_, x, gy);
        cairo_curve_to(cr_, x + w * 0.3, gy + rng.uniform(-4, 4), x + w * 0.7, gy + rng.uniform(-4, 4), x + w,
                       gy + rng.uniform(-3, 3));
        stroke(base.darker(0.25).alpha(0.35), 1.5);
    }
    restore();
}

void Canvas::shadow(double x, double y, double rx, double ry, double opacity) {
    save();
    translate(x, y);
    // Squashing y turns the round gradient and arc into an ellipse together: rx 30 and ry 6 scale
    // y by 0.2. rx must not be zero.
    scale(1.0, ry / rx);
    radialGradient(0, 0, rx, Color{0, 0, 0, opacity}, Color{0, 0, 0, 0});
    cairo_arc(cr_, 0, 0, rx, 0, 2 * kPi);
    cairo_fill(cr_);
    restore();
}

void Canvas::screwHead(double x, double y, double r, double slotDegrees) {
    circle(x, y, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.95, 0.97);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.55, 0.6);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
    stroke(palette::ink, std::max(1.5, r * 0.12));
    // The slot runs 0.7 r to both sides of the centre, so it stops short of the rim.
    const double a = rad(slotDegrees), dx = std::cos(a) * r * 0.7, dy = std::sin(a) * r * 0.7;
    line(x - dx, y - dy, x + dx, y + dy, palette::ink, std::max(1.5, r * 0.22));
}

namespace {
void selectFont(cairo_t* cr, double size, bool bold, bool serif) {
    cairo_select_font_face(cr, serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}
} // namespace

void Canvas::text(std::string_view s, double x, double y, double size, Color c, bool bold, bool serif) {
    // A string_view need not end in a null character, which Cairo's text calls require, hence the
    // copy.
    const std::string str(s);
    selectFont(cr_, size, bold, serif);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    // Centres the inked box, not the baseline or advance. With height 15 and y_bearing -15, text
    // at y = 50 has its baseline at 57.5. Strings with descenders therefore sit on a different
    // baseline from those without.
    cairo_move_to(cr_, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    source(c);
    cairo_show_text(cr_, str.c_str());
}

void Canvas::outlinedText(std::string_view s, double x, double y, double size, Color fill, Color outline,
                          double outlineWidth, bool serif) {
    const std::string str(s);
    selectFont(cr_, size, true, serif);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    cairo_move_to(cr_, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_text_path(cr_, str.c_str());
    source(outline);
    cairo_set_line_width(cr_, outlineWidth);
    // The fill follows and covers the stroke's inner half, so about half of outlineWidth shows
    // outside the letters.
    cairo_stroke_preserve(cr_);
    source(fill);
    cairo_fill(cr_);
}

// Measures ink, not advance, so spaces at either end add nothing. It also leaves the chosen font
// selected in the context.
double Canvas::textWidth(std::string_view s, double size, bool bold, bool serif) {
    const std::string str(s);
    selectFont(cr_, size, bold, serif);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    return e.width;
}

} // namespace quorvane::assets
