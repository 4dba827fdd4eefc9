#include "app_icon.h"

#include "canvas.h"

#include <cairo-svg.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace quorvane::assets {
namespace {

struct IconFile {
    const char* name;
    int size;
    bool maskable;
};

constexpr IconFile kIcons[] = {
    {.name = "icon-192.png", .size = 192, .maskable = false},
    {.name = "icon-512.png", .size = 512, .maskable = false},
    {.name = "icon-maskable-512.png", .size = 512, .maskable = true},
    // iOS rounds the corners itself and shows clear pixels black: a full square.
    {.name = "apple-touch-icon.png", .size = 180, .maskable = true},
    {.name = "favicon-32.png", .size = 32, .maskable = false},
};

} // namespace

// A door ajar under a night sky with the moon, and a brass key before it: the escape.
// A maskable icon is cropped to a circle of 80 % of its side by the launcher.
void paintAppIcon(Canvas& c, bool maskable) {
    const double s = c.width();
    const double inset = maskable ? 0.0 : s * 0.04;
    const double radius = maskable ? 0.0 : s * 0.2;
    c.roundRect(inset, inset, s - 2 * inset, s - 2 * inset, radius);
    cairo_save(c.cr());
    cairo_clip_preserve(c.cr());
    c.verticalGradient(0, s, palette::night.darker(0.35), palette::plum.darker(0.2));
    cairo_fill(c.cr());

    // Everything of the drawing scales about the centre to keep inside the safe circle.
    const double k = maskable ? 0.72 : 0.9;
    c.save();
    c.translate(s / 2, s / 2);
    c.scale(k * s / 512, k * s / 512);
    c.translate(-256, -256);
    c.circle(390, 120, 52);
    c.fill(palette::cream);
    c.circle(412, 104, 44);
    c.fill(palette::night.darker(0.2).mix(palette::plum.darker(0.2), 0.3));

    // The door and its frame, open a hand's width on warm light.
    c.roundRect(150, 130, 212, 330, 16);
    c.fillOutlined(palette::woodDark, 10);
    c.rect(176, 156, 160, 304);
    c.fill(palette::brass.lighter(0.45));
    const double door[] = {176, 156, 300, 176, 300, 440, 176, 460};
    c.polygon(door, 4);
    c.fillOutlined(palette::wood, 8);
    c.circle(280, 310, 12);
    c.fillOutlined(palette::brass, 5);

    // The key, tilted across the door's foot.
    c.save();
    c.translate(250, 400);
    c.rotate(-30);
    c.circle(-70, 0, 38);
    c.fillOutlined(palette::brass, 9);
    c.circle(-70, 0, 15);
    c.fill(palette::wood);
    c.roundRect(-36, -11, 150, 22, 8);
    c.fillOutlined(palette::brass, 9);
    c.rect(82, 8, 16, 30);
    c.fillOutlined(palette::brass, 7);
    c.rect(54, 8, 14, 22);
    c.fillOutlined(palette::brass, 7);
    c.restore();
    c.restore();
    cairo_restore(c.cr());
}

int writeAppIcons(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const IconFile& icon : kIcons) {
        Canvas canvas(icon.size, icon.size);
        paintAppIcon(canvas, icon.maskable);
        canvas.writePng(dir / icon.name);
    }
    for (int size : kDesktopIconSizes) {
        Canvas canvas(size, size);
        paintAppIcon(canvas, false);
        canvas.writePng(dir / ("hicolor-" + std::to_string(size) + ".png"));
    }
    {
        const std::string svg = (dir / "hicolor.svg").string();
        Canvas canvas(cairo_svg_surface_create(svg.c_str(), 512, 512), 512, 512);
        paintAppIcon(canvas, false);
        cairo_surface_finish(canvas.surface());
        if (cairo_surface_status(canvas.surface()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + svg);
    }
    std::printf("quorvane_asset_gen: %zu icons in %s\n", std::size(kIcons) + std::size(kDesktopIconSizes) + 1,
                dir.string().c_str());
    return 0;
}

} // namespace quorvane::assets
