// The inventory bar: the strip, its ten slot frames, the light on a chosen slot, the handle that
// slides the bar away and the pull tab.
#include "painters.h"
#include "scenery.h"

namespace quorvane::assets {

namespace {

// The strip is drawn as wide as the room backdrops, so that it reaches both edges of the window; its
// pattern is laid out for 160 pixels and drawn at 0.7 of that height, as it is shown.
void strip(Canvas& c) {
    constexpr double kLaidOutHeight = 160;
    c.scale(1, c.height() / kLaidOutHeight);
    const double w = c.width(), h = kLaidOutHeight;
    c.rect(0, 10, w, h - 10);
    c.verticalGradient(10, h, palette::woodDark.lighter(0.1), palette::woodDark.darker(0.3));
    cairo_fill(c.cr());
    c.rect(0, 0, w, 18);
    c.verticalGradient(0, 18, palette::brass.lighter(0.35), palette::brass.darker(0.2));
    cairo_fill(c.cr());
    c.line(0, 18, w, 18, palette::ink, 3);
    Rng rng(3);
    for (int i = 0; i < 6; ++i) {
        const double y = 40 + i * 20 + rng.uniform(-3, 3);
        c.line(0, y, w, y + rng.uniform(-5, 5), palette::woodDark.darker(0.3).alpha(0.5), 2);
    }
}

void slotFrame(Canvas& c) {
    const double s = c.width();
    c.roundRect(6, 6, s - 12, s - 12, 22);
    c.fillGradientOutlined(6, s - 6, Color::hex(0x3a2416), Color::hex(0x5a3a24), 5);
    c.roundRect(6, 6, s - 12, s - 12, 22);
    c.stroke(palette::brass, 8);
    c.roundRect(6, 6, s - 12, s - 12, 22);
    c.stroke(palette::ink, 2.5);
}

void tab(Canvas& c, bool down) {
    const double w = c.width(), h = c.height();
    if (down)
        c.roundRect(3, 3, w - 6, h + 20, 18); // rounded at the top, flush with the strip below
    else
        c.roundRect(3, -20, w - 6, h + 17, 18); // rounded at the bottom edge of the screen
    c.fillGradientOutlined(0, h, palette::brass.lighter(0.3), palette::brass.darker(0.25), 3);
    const double y = h / 2 + (down ? 2 : -2), d = down ? 1 : -1;
    const double chevron[] = {w / 2 - 18, y - 7 * d, w / 2, y + 7 * d, w / 2 + 18, y - 7 * d};
    cairo_move_to(c.cr(), chevron[0], chevron[1]);
    cairo_line_to(c.cr(), chevron[2], chevron[3]);
    cairo_line_to(c.cr(), chevron[4], chevron[5]);
    c.stroke(palette::ink, 6);
}

// A soft light round a slot frame (drawn at the frame's size plus a margin): the chosen item's slot.
void slotGlow(Canvas& c) {
    const double s = c.width(), m = (s - 136) / 2; // the frame's picture is 136 wide
    for (int i = 5; i >= 1; --i) {
        c.roundRect(m + 6 - 2 * i, m + 6 - 2 * i, 124 + 4 * i, 124 + 4 * i, 22 + 2 * i);
        c.stroke(Color::hex(0xfff6c0, 0.12), 4);
    }
    c.roundRect(m + 4, m + 4, 128, 128, 24);
    c.stroke(Color::hex(0xfff2a0, 0.95), 7);
    c.roundRect(m + 10, m + 10, 116, 116, 18);
    c.fill(Color::hex(0xfff2a0, 0.22));
}

} // namespace

void addBarArt(PainterSet& set) {
    set.add("Right_Side_Footer_1_1-ipad copy.png", strip);
    set.add("Footer_Objects_1_1-ipad.png", slotFrame);
    set.add("Slot_Glow_1_1-ipad.png", slotGlow);
    set.add("Right_Side_Footer_1_3-ipad.png", [](Canvas& c) { tab(c, true); });
    set.add("Right_Side_Footer_1_2-ipad.png", [](Canvas& c) { tab(c, false); });
}

} // namespace quorvane::assets
