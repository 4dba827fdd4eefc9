// A drawing surface for one picture of the pack, with the few shapes the house is built from.
//
// Pictures are drawn with Cairo in their own pixel space (origin top-left, y down). Every helper here
// takes plain numbers and colours so that the art files read as a list of shapes, and every picture of
// the pack shares the same palette, outline weight and lighting (light from the top-left).
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::assets {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static Color hex(unsigned rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    Color mix(Color o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Color darker(double t) const { return mix({0, 0, 0, a}, t); }
    Color alpha(double na) const { return {r, g, b, na}; }
};

// The house palette: warm plaster walls, honey wood, brass fittings, a deep plum outline.
namespace palette {
inline const Color ink = Color::hex(0x3a2633);
inline const Color wall = Color::hex(0xf1dcc0);
inline const Color wallShade = Color::hex(0xd9b996);
inline const Color wood = Color::hex(0xc98a4b);
inline const Color woodDark = Color::hex(0x8c5a2e);
inline const Color woodLight = Color::hex(0xe4b47a);
inline const Color floor = Color::hex(0xa8744a);
inline const Color brass = Color::hex(0xe0b84f);
inline const Color steel = Color::hex(0x9aa7b4);
inline const Color cream = Color::hex(0xfff6e6);
inline const Color teal = Color::hex(0x3f9c9a);
inline const Color plum = Color::hex(0x7d4a78);
inline const Color rose = Color::hex(0xe27d7a);
inline const Color leaf = Color::hex(0x6fae5a);
inline const Color sky = Color::hex(0x8fd3ee);
inline const Color night = Color::hex(0x2b3a67);
inline const Color glass = Color::hex(0xbfe6f0);
} // namespace palette

class Canvas {
public:
    // A picture of width by height design pixels, drawn `density` times finer: the surface holds
    // width * density by height * density pixels and every drawing call still takes design pixels.
    Canvas(int width, int height, int density = 1);
    // Draws on `surface` (a vector one, say), which the canvas takes over.
    Canvas(cairo_surface_t* surface, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int density() const { return density_; }
    double cx() const { return width_ / 2.0; }
    double cy() const { return height_ / 2.0; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Output. The PNG keeps the alpha channel; the JPEG is flattened onto opaque black.
    void writePng(const std::filesystem::path& path) const;
    void writeJpg(const std::filesystem::path& path, int quality = 90) const;

    // State helpers.
    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double degrees);
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
    void source(Color c);
    // Every stroke from now on is this many times as wide as asked (1 to begin with): a piece drawn
    // from another picture at a larger scale keeps the outline weight of the picture it is in.
    void setLineScale(double s) { lineScale_ = s; }
    void verticalGradient(double y0, double y1, Color top, Color bottom);
    void radialGradient(double x, double y, double r, Color inner, Color outer);

    // Paths (they only build the path; fill/stroke below use it).
    void rect(double x, double y, double w, double h) { cairo_rectangle(cr_, x, y, w, h); }
    void roundRect(double x, double y, double w, double h, double r);
    void circle(double x, double y, double r);
    void ellipse(double x, double y, double rx, double ry);
    void polygon(const double* xy, int points);
    void regular(double x, double y, double r, int sides, double startDegrees);
    void starPath(double x, double y, double outer, double inner, int points, double startDegrees = -90);
    void heartPath(double x, double y, double size);
    void moveTo(double x, double y) { cairo_move_to(cr_, x, y); }
    void lineTo(double x, double y) { cairo_line_to(cr_, x, y); }

    // Painting the current path.
    void fill(Color c);
    void fillKeep(Color c);
    void stroke(Color c, double lineWidth);
    void strokeKeep(Color c, double lineWidth);
    void fillOutlined(Color c, double lineWidth = 3.0, Color outline = palette::ink);
    void fillGradientOutlined(double y0, double y1, Color top, Color bottom, double lineWidth = 3.0);
    void line(double x0, double y0, double x1, double y1, Color c, double lineWidth);

    // Composite shapes used all over the house.
    // A raised panel: vertical gradient, outline, a soft highlight along the top edge.
    void panel(double x, double y, double w, double h, double r, Color base, double lineWidth = 3.0);
    // A shiny sphere lit from the top-left.
    void sphere(double x, double y, double r, Color base, double lineWidth = 3.0);
    // A wooden board with a few grain lines.
    void woodBoard(double x, double y, double w, double h, double r, Color base, unsigned seed);
    // Soft elliptical shadow on the floor or a table.
    void shadow(double x, double y, double rx, double ry, double opacity = 0.25);
    // A screw head, slot at the given angle.
    void screwHead(double x, double y, double r, double slotDegrees);

    // Text centred on (x, y) in DejaVu Sans (or DejaVu Serif when serif is true).
    void text(std::string_view s, double x, double y, double size, Color c, bool bold = true, bool serif = false);
    // The same text with a coloured outline for legibility on any background.
    void outlinedText(std::string_view s, double x, double y, double size, Color fill, Color outline,
                      double outlineWidth, bool serif = false);
    double textWidth(std::string_view s, double size, bool bold = true, bool serif = false);

private:
    int width_;
    int height_;
    int density_ = 1;
    double lineScale_ = 1;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Maps design-space points (origin bottom-left, y up) into a picture that the game centres on the
// design point (x, y) at scale 1, so that parts of a picture can be drawn exactly where the game
// places the pieces that go with them.
struct DesignFrame {
    double x, y;          // where the game puts the picture's centre
    double width, height; // the picture's size
    double px(double dx) const { return width / 2 + (dx - x); }
    double py(double dy) const { return height / 2 - (dy - y); }
};

// A small deterministic random source, so that "random" texture is the same on every run.
class Rng {
public:
    explicit Rng(unsigned seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    unsigned next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform(double lo = 0.0, double hi = 1.0) { return lo + (hi - lo) * (next() % 1000000) / 1e6; }

private:
    unsigned state_;
};

} // namespace quorvane::assets
