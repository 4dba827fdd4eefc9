// The close-ups' backgrounds and their larger puzzles: the ring cut (7), the moon board (11), the lid
// with drop places (14), the tile picture and its poster (15), the screwed panel (16), the ball box
// (17), the mirror (18), the exit door (22), and the end panel.
#include "motifs.h"
#include "painters.h"
#include "scenery.h"

#include <puzzle_data.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace quorvane::assets {

namespace {

// A full turn is 2 * kPi. Cairo's arcs and the std trigonometry below take radians, so steps round
// a circle are written as fractions of it: kPi / 12 gives 24 places, kPi / 6 gives 12.
constexpr double kPi = 3.14159265358979323846;

// A close-up's wall is the wall of the room it is opened from.
const Color kLeftTint = roomlook::leftWall;
const Color kMiddleTint = roomlook::middleWall;
const Color kRightTint = roomlook::rightWall;

// A full-screen frame: design points map straight onto the 1024 by 768 background.
constexpr DesignFrame kScreen{512, 384, 1024, 768};

// ---- Close-up 7: a chain of eleven rings spiralling into the hub; each ring is cut at its piece.

const DesignFrame kRingFrame{puzzle_data::kRingBoxCentre.x, puzzle_data::kRingBoxCentre.y, 520, 520};
// Another name for the puzzle's own points, not a copy, so the drawn chain moves when the puzzle
// data does. Index 0 is the ring numbered 1, and the order of the array is the order of the links.
constexpr const auto& kPiecePoints = puzzle_data::kRingPieces;
// Measured to the middle of the stroke. The ink stroke in ring() is 13 wide, so a ring reaches
// from 17.5 to 30.5 pixels from its point.
constexpr double kRingRadius = 24;

// Takes the zero-based index, so the rings numbered 1, 3, 5 are brass and 2, 4, 6 steel. ring()
// and cutPiece() both ask here, which keeps a clamp in the metal of its ring.
Color ringColor(int i) { return i % 2 ? palette::steel : palette::brass; }

// Draws ring i (0 to 10) at its place in the shared 520 by 520 frame, not centred in its own
// picture, so the ring pictures laid over one another build up the chain. The canvas has to have
// the frame's size, because the positions come from kRingFrame and not from c.width(). The
// direction to the next ring decides where the link runs and where a cut ring gapes.
void ring(Canvas& c, int i, bool cut) {
    const double x = kRingFrame.px(kPiecePoints[i].x), y = kRingFrame.py(kPiecePoints[i].y);
    // The link towards the next ring (or the hub) is part of the ring picture.
    const double nx = i < 10 ? kRingFrame.px(kPiecePoints[i + 1].x) : kRingFrame.px(512);
    // Ring 11 (i = 10) has no successor, so it aims at the hub. The test i < 10 also keeps the
    // index i + 1 at 10 or less, the last ring's point.
    const double ny = i < 10 ? kRingFrame.py(kPiecePoints[i + 1].y) : kRingFrame.py(kRingFrame.y);
    // The link goes down before the ring, so the ring covers its near end. Ink 9 wide under colour
    // 5 wide leaves an edge of 2 pixels on both sides. A cut ring has no link at all, which is
    // what shows the chain as parted there.
    if (!cut) {
        c.line(x, y, nx, ny, palette::ink, 9);
        c.line(x, y, nx, ny, ringColor(i).darker(0.1), 5);
    }
    // A cut leaves out 0.6 radians on both sides of the link's direction, a gap of 1.2 radians or
    // about 69 degrees facing the next ring. Uncut, the arc runs the full 2 * kPi.
    const double start = cut ? 0.6 : 0.0, end = cut ? 2 * kPi - 0.6 : 2 * kPi;
    const double angle = std::atan2(ny - y, nx - x);
    // cairo_arc joins its start to the current point if there is one; a new sub-path prevents that
    // stray line. The same arc is then stroked twice, ink 13 wide and colour 8 wide, which leaves
    // a rim of 2.5 pixels.
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), x, y, kRingRadius, angle + start, angle + end);
    c.stroke(palette::ink, 13);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), x, y, kRingRadius, angle + start, angle + end);
    c.stroke(ringColor(i).lighter(0.1), 8);
    // Three short sparks fly out of the gap. At -0.5, 0 and 0.5 radians from the link's direction
    // they stay within the opening of 0.6 to either side, and they start at radius 30, about where
    // the ring's outer edge lies.
    if (cut) {
        for (int k = -1; k <= 1; ++k) {
            const double a = angle + k * 0.5;
            c.line(x + std::cos(a) * 30, y + std::sin(a) * 30, x + std::cos(a) * 42, y + std::sin(a) * 42,
                   palette::brass.lighter(0.4), 2.5);
        }
    }
    // The ring's number, so the order of the chain can be followed.
    c.text(std::to_string(i + 1), x, y, 14, palette::ink.alpha(cut ? 0.35 : 0.7));
}

// The disc under the chain. Its outline and studs are measured from the canvas, its groove from
// kRingFrame, so the two agree when the picture is 520 by 520, the size of that frame.
void blueCircle(Canvas& c) {
    const double s = c.width(), x = s / 2, y = s / 2;
    c.circle(x, y, s / 2 - 4);
    c.radialGradient(x - 60, y - 80, s * 0.6, Color::hex(0x7fb2ee), Color::hex(0x1f4e9a));
    // The preserving fill keeps the circle as the current path for the outline that follows; a
    // plain cairo_fill would clear it and leave nothing to stroke.
    cairo_fill_preserve(c.cr());
    c.stroke(palette::ink, 4);
    // The spiral groove the chain lies in.
    cairo_move_to(c.cr(), kRingFrame.px(kPiecePoints[0].x), kRingFrame.py(kPiecePoints[0].y));
    // The loop begins with the first point again, which adds a segment of no length and changes
    // nothing. The groove then runs on from the last ring to the middle of the disc, and at 22
    // wide it stays narrower than the rings lying in it.
    for (const auto& p : kPiecePoints)
        cairo_line_to(c.cr(), kRingFrame.px(p.x), kRingFrame.py(p.y));
    cairo_line_to(c.cr(), x, y);
    c.stroke(Color::hex(0x163a75), 22);
    // Studs every 15 degrees, 12 pixels inside the outline: the outline's radius is s / 2 - 4 and
    // theirs s / 2 - 16.
    for (int i = 0; i < 24; ++i) {
        const double a = i * kPi / 12;
        c.circle(x + std::cos(a) * (s / 2 - 16), y + std::sin(a) * (s / 2 - 16), 3);
        c.fill(palette::cream.alpha(0.6));
    }
}

// Drawn from the back forwards: shadow, board, recess, screws. The board ends at h - 14, which
// leaves the strip below it for the shadow.
void puzzleBox(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 12, w * 0.46, 14, 0.35);
    c.woodBoard(6, 6, w - 12, h - 20, 30, palette::woodDark.lighter(0.15), 77);
    // The recess starts at 40 and is h - 88 high, so it ends at h - 48. The gradient on the next
    // line takes those same two heights; change them together, or the shading no longer spans the
    // shape.
    c.roundRect(40, 40, w - 80, h - 88, 20);
    c.fillGradientOutlined(40, h - 48, palette::woodDark.darker(0.3), palette::woodDark.darker(0.1), 3);
    // The lower screws sit at h - 34 because they are measured from the board's foot at h - 14,
    // not from the edge of the picture. That puts them 20 pixels inside the wood, close to the 18
    // at the top.
    for (double sx : {24.0, w - 24})
        for (double sy : {24.0, h - 34})
            c.screwHead(sx, sy, 8, 45);
}

void connector(Canvas& c) {
    const double s = c.width(), x = s / 2, y = s / 2;
    // An octagon's corners are 45 degrees apart; turning it by half of that, 22.5, lays flat sides
    // at the top, bottom, left and right.
    c.regular(x, y, s * 0.36, 8, 22.5);
    c.fillGradientOutlined(y - s * 0.36, y + s * 0.36, palette::brass.lighter(0.3), palette::brass.darker(0.25), 3);
    c.circle(x, y, s * 0.16);
    c.fillOutlined(palette::rose.darker(0.2), 3);
    c.circle(x - s * 0.05, y - s * 0.05, s * 0.05);
    c.fill(Color{1, 1, 1, 0.6});
}

// The cut pieces lie over the rings at opacity 0; as pictures they are small wire clamps.
void cutPiece(Canvas& c, int i) {
    // The bar spans the picture's width and the upright line marks its middle. The canvas is this
    // one clamp, so unlike ring() it needs no place in the ring frame.
    const double s = c.width(), x = s / 2, y = s / 2;
    c.roundRect(6, y - 10, s - 12, 20, 8);
    c.fillOutlined(ringColor(i).lighter(0.2), 3);
    c.line(x, y - 16, x, y + 16, palette::ink, 3);
}

void pinConnector(Canvas& c) {
    const double w = c.width(), h = c.height();
    // A corner radius of half the bar's height turns both ends into half circles. The brass disc
    // at the right has that same radius, h / 2 - 6.
    c.roundRect(4, 6, w - 8, h - 12, (h - 12) / 2);
    c.fillGradientOutlined(6, h - 6, palette::steel.lighter(0.3), palette::steel.darker(0.2), 3);
    c.circle(w - 20, h / 2, h / 2 - 6);
    c.fillOutlined(palette::brass, 2.5);
}

// A pair of cutters in three layers: lower jaw, pivot, upper jaw.
void handTool(Canvas& c, int part) {
    // Part 0 is the lower jaw, 1 the pivot and 2 the upper jaw. All three are drawn about the
    // centre of a picture, so pictures of one size laid on the same spot share their pivot.
    const double s = c.width(), x = s / 2, y = s / 2;
    c.save();
    c.translate(x, y);
    // The turn comes after the move to the centre, so the jaws swing about the pivot and not about
    // the picture's corner. Opposite turns of 20 and -20 make the two identical shapes cross like
    // scissors.
    c.rotate(part == 0 ? 20 : part == 2 ? -20 : 0);
    if (part == 1) {
        c.circle(0, 0, 22);
        c.fillOutlined(palette::steel, 3);
        c.circle(0, 0, 8);
        c.fill(palette::ink);
    } else {
        // Within one layer the handle reaches 0.42 of the side downwards from the pivot and the
        // blade 0.36 upwards. The blade is drawn second and covers the handle's top end.
        c.roundRect(-14, 0, 28, s * 0.42, 12);
        c.fillGradientOutlined(0, s * 0.42, palette::rose, palette::rose.darker(0.3), 3);
        const double jaw[] = {-12, 0, 12, 0, 6, -s * 0.32, -2, -s * 0.36};
        c.polygon(jaw, 4);
        c.fillOutlined(palette::steel, 3);
    }
    c.restore();
}

// ---- Close-up 11: the moon board, drawn from the puzzle's own hole points, paths and goals.

const DesignFrame kMoonFrame{puzzle_data::kMoonBoardCentre.x, puzzle_data::kMoonBoardCentre.y, 800, 520};
// The board's night sky without holes or paths, which moonPanel() draws as a picture of its own.
// The fixed seed makes the stars part of the design: another seed, or another draw from the
// generator before the loop, scatters them anew. They keep 30 pixels from the edges.
void moonBase(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.46, 14, 0.35);
    c.roundRect(6, 6, w - 12, h - 18, 40);
    c.fillGradientOutlined(6, h - 12, Color::hex(0x2e4a8c), Color::hex(0x16254d), 4);
    Rng rng(11);
    for (int i = 0; i < 70; ++i) {
        c.circle(rng.uniform(30, w - 30), rng.uniform(30, h - 30), rng.uniform(0.8, 2.2));
        c.fill(Color{1, 1, 0.9, rng.uniform(0.3, 0.8)});
    }
}

// Where a goal hole's number stands, in design units: 54 from the hole's centre, in the first of
// a few directions that keeps clear of the hole's paths and of every other hole and path.
struct MoonBadge {
    double x, y;
};
double distanceToSegment(double px, double py, puzzle_data::Point a, puzzle_data::Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}
MoonBadge moonBadge(int h) {
    const auto& holes = puzzle_data::kMoonHoles;
    const puzzle_data::Point p = holes[static_cast<std::size_t>(h - 1)].point;
    constexpr double kDistance = 54, kClearOfHoles = 68, kClearOfPaths = 26, kClearOfOwnPaths = 0.6;
    auto clear = [&](double degrees) {
        const double a = degrees * 3.14159265 / 180;
        const double x = p.x + kDistance * std::cos(a), y = p.y + kDistance * std::sin(a);
        // The analyzer takes the captured reference to the constant table for an unset pointer.
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
        for (std::size_t o = 0; o < holes.size(); ++o) {
            const puzzle_data::MoonHole& other = holes[o];
            if (static_cast<int>(o) + 1 != h && std::hypot(x - other.point.x, y - other.point.y) < kClearOfHoles)
                return false;
            for (int i = 0; i < other.pathCount; ++i) {
                const puzzle_data::Point q =
                    holes[static_cast<std::size_t>(other.paths[static_cast<std::size_t>(i)] - 1)].point;
                if (static_cast<int>(o) + 1 == h) {
                    // Well away from the directions the hole's own paths leave in.
                    const double d = std::remainder(std::atan2(q.y - p.y, q.x - p.x) - a, 2 * 3.14159265);
                    if (std::abs(d) < kClearOfOwnPaths) return false;
                } else if (other.paths[static_cast<std::size_t>(i)] != h &&
                           distanceToSegment(x, y, other.point, q) < kClearOfPaths) {
                    return false;
                }
            }
        }
        return true;
    };
    double degrees = 45;
    for (double candidate : {45.0, 120.0, 135.0, -60.0, 90.0, -120.0})
        if (clear(candidate)) {
            degrees = candidate;
            break;
        }
    const double a = degrees * 3.14159265 / 180;
    return {p.x + kDistance * std::cos(a), p.y + kDistance * std::sin(a)};
}

void moonPanel(Canvas& c) {
    const DesignFrame& f = kMoonFrame;
    const auto& holes = puzzle_data::kMoonHoles;
    // Each path once, from its lower-numbered end.
    for (std::size_t h = 0; h < holes.size(); ++h) {
        for (int i = 0; i < holes[h].pathCount; ++i) {
            const int to = holes[h].paths[static_cast<std::size_t>(i)];
            if (to <= static_cast<int>(h) + 1) continue;
            const puzzle_data::Point a = holes[h].point, b = holes[static_cast<std::size_t>(to - 1)].point;
            c.line(f.px(a.x), f.py(a.y), f.px(b.x), f.py(b.y), Color::hex(0x0d1530), 30);
            c.line(f.px(a.x), f.py(a.y), f.px(b.x), f.py(b.y), Color::hex(0x34508f), 20);
        }
    }
    for (int h = 1; h <= static_cast<int>(holes.size()); ++h) {
        const puzzle_data::Point p = holes[static_cast<std::size_t>(h - 1)].point;
        const double x = f.px(p.x), y = f.py(p.y);
        int moon = 0;
        for (const puzzle_data::Moon& m : puzzle_data::kMoons)
            if (m.goalHole == h) moon = m.picture;
        c.circle(x, y, 50);
        c.fillOutlined(moon ? palette::brass : palette::steel.darker(0.2), 3);
        c.circle(x, y, 42);
        c.fill(Color::hex(0x0b1026));
        if (moon) {
            // The hole shows, faintly, the moon that belongs in it, and its number on the rim.
            c.save();
            cairo_push_group(c.cr());
            drawMoonPhase(c, moon, x, y, 24);
            cairo_pop_group_to_source(c.cr());
            cairo_paint_with_alpha(c.cr(), 0.45);
            c.restore();
            // The number sits on the rim, up and to the right where that is clear of every path
            // (the game lays its way marks along the paths) and of the other holes.
            const MoonBadge badge = moonBadge(h);
            const double bx = f.px(badge.x), by = f.py(badge.y);
            c.circle(bx, by, 16);
            c.fillOutlined(palette::cream, 2.5);
            c.text(std::to_string(moon), bx, by, 20, palette::ink);
        }
    }
}

// ---- Close-up 14: the board and its lid with three shaped places.

const DesignFrame kLidFrame{puzzle_data::kLidCentre.x, puzzle_data::kLidCentre.y, 320, 460};
// It has the same centre as the lid's frame and is 100 larger both ways, so the board shows 50
// pixels beyond the lid on every side. A design point lies 50 further right and 50 further down in
// the board's picture than in the lid's.
const DesignFrame kBoardFrame{puzzle_data::kLidCentre.x, puzzle_data::kLidCentre.y, 420, 560};

// The hollow is placed by the puzzle's own seat point, and its ellipse lies 10 pixels lower, under
// the middle of the stone. The stone is not part of this picture.
void lidBoard(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.46, 12, 0.35);
    c.woodBoard(6, 6, w - 12, h - 18, 24, palette::wood, 14);
    // The stone's resting place, covered until the lid rises.
    const double sx = kBoardFrame.px(puzzle_data::kLidStoneSeat.x), sy = kBoardFrame.py(puzzle_data::kLidStoneSeat.y);
    c.ellipse(sx, sy + 10, 52, 26);
    c.fillOutlined(Color::hex(0x4a2c18), 3);
}

void lidCover(Canvas& c) {
    const DesignFrame& f = kLidFrame;
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 20);
    c.fillGradientOutlined(4, h - 4, palette::plum.lighter(0.25), palette::plum.darker(0.2), 4);
    c.roundRect(18, 18, w - 36, h - 36, 12);
    c.stroke(palette::brass, 3);
    // Outlines of the three pieces: the white-red ball at the top, the nine-colour square in the middle,
    // the hexagram at the bottom.
    const double bx = f.px(puzzle_data::kLidBallSeat.x), by = f.py(puzzle_data::kLidBallSeat.y);
    c.circle(bx, by, 42);
    c.fillOutlined(palette::ink.alpha(0.45), 3, palette::brass);
    const double qx = f.px(puzzle_data::kLidSquareSeat.x), qy = f.py(puzzle_data::kLidSquareSeat.y);
    c.roundRect(qx - 50, qy - 50, 100, 100, 10);
    c.fillOutlined(palette::ink.alpha(0.45), 3, palette::brass);
    const double hx = f.px(puzzle_data::kLidHexagramSeat.x), hy = f.py(puzzle_data::kLidHexagramSeat.y);
    c.regular(hx, hy, 46, 3, -90);
    c.regular(hx, hy, 46, 3, 90);
    c.fillOutlined(palette::ink.alpha(0.45), 3, palette::brass);
}

// ---- Close-up 15: the picture box, its wooden tray and the poster of the answer.

void pictureBox(Canvas& c) {
    // This frame serves one picture and therefore stays local. The ball's hollow is two discs, 56
    // and 46 in radius, which leaves a dark lip of 10 pixels.
    const DesignFrame f{puzzle_data::kPictureBoxCentre.x, puzzle_data::kPictureBoxCentre.y, 600, 600};
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.46, 14, 0.35);
    c.woodBoard(6, 6, w - 12, h - 18, 26, palette::woodDark.lighter(0.1), 15);
    const double bx = f.px(puzzle_data::kPictureBoxBallSeat.x), by = f.py(puzzle_data::kPictureBoxBallSeat.y);
    c.circle(bx, by, 56);
    c.fillOutlined(Color::hex(0x3a1d10), 3);
    c.circle(bx, by, 46);
    c.fill(Color::hex(0x8c2f4a));
}

// The tray is shown at 1.05 times the tiles' scale, so its seats are 100 / 1.05 picture pixels apart.
// It is no larger than the grid needs, so that the close button beside it covers no part of it.
void woodenTray(Canvas& c) {
    // Distances from the puzzle data are divided by this so that they come out right once the tray
    // is enlarged on screen. Seats 100 apart are drawn about 95.2 apart, and as they are 92 wide,
    // a strip of wood about 3 pixels wide stays between them.
    constexpr double kShown = 1.05;
    const double w = c.width(), h = c.height();
    c.woodBoard(4, 4, w - 8, h - 8, 20, palette::wood, 16);
    const auto& centre = puzzle_data::kTileTrayCentre;
    for (int tile = 0; tile < puzzle_data::kTileRows * puzzle_data::kTileColumns; ++tile) {
        const puzzle_data::Point seat = puzzle_data::TileSeat(tile);
        // The vertical offset is subtracted because the design's y grows upwards and the picture's
        // downwards; adding it would turn the tray upside down.
        const double x = w / 2 + (seat.x - centre.x) / kShown, y = h / 2 - (seat.y - centre.y) / kShown;
        c.roundRect(x - 46, y - 46, 92, 92, 8);
        c.fill(palette::woodDark.alpha(0.55));
    }
}

void poster(Canvas& c) {
    const double s = c.width();
    c.roundRect(4, 4, s - 8, s - 8, 18);
    c.fillGradientOutlined(4, s - 4, palette::cream, palette::wall, 6);
    c.roundRect(18, 18, s - 36, s - 36, 10);
    c.stroke(palette::brass, 5);
    const double cell = 96, x0 = s / 2 - 2 * (cell + 4), y0 = 96 + cell / 2;
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            drawTilePicture(c, puzzle_data::kTileAnswer[static_cast<std::size_t>(r * puzzle_data::kTileColumns + k)],
                            x0 + k * (cell + 4), y0 + r * (cell + 4), cell);
}

// ---- Close-up 16: the panel held by four screws over the dark-pink ball.

const DesignFrame kPanelBoxFrame{puzzle_data::kPanelCentre.x, puzzle_data::kPanelCentre.y, 560, 460};
// Centred like the box but 80 narrower and 60 lower, so a design point lies 40 further right and
// 30 further down in the box's picture than in the lid's.
const DesignFrame kPanelLidFrame{puzzle_data::kPanelCentre.x, puzzle_data::kPanelCentre.y, 480, 400};

// The steel box with its dark recess, seen once the lid is off. The ball is not drawn here; the
// flat ellipse 30 pixels below its seat is the shadow it rests on.
void panelBox(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.46, 12, 0.35);
    c.roundRect(6, 6, w - 12, h - 18, 20);
    c.fillGradientOutlined(6, h - 12, palette::steel.lighter(0.1), palette::steel.darker(0.35), 4);
    c.roundRect(40, 36, w - 80, h - 84, 12);
    c.fillGradientOutlined(36, h - 48, Color::hex(0x2b2f38), Color::hex(0x454b57), 3);
    const double bx = kPanelBoxFrame.px(puzzle_data::kPanelBallSeat.x),
                 by = kPanelBoxFrame.py(puzzle_data::kPanelBallSeat.y);
    c.ellipse(bx, by + 30, 50, 14);
    c.fill(palette::ink.alpha(0.5));
}

void panelLid(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 16);
    c.fillGradientOutlined(4, h - 4, palette::teal.lighter(0.2), palette::teal.darker(0.25), 4);
    for (int i = 0; i < 6; ++i)
        c.line(60, 110 + i * 34, w - 60, 110 + i * 34, palette::teal.darker(0.35), 5);
    for (const auto& s : puzzle_data::kPanelScrews) {
        c.circle(kPanelLidFrame.px(s.x), kPanelLidFrame.py(s.y), 26);
        c.fillOutlined(palette::teal.darker(0.4), 2.5);
    }
}

// The handle seen end-on, with every measure but the outer margin and line widths a share of the
// side. Eight grooves, 45 degrees apart, run from 0.22 to 0.42 of the side, outside the steel disc
// of 0.16 that carries the slot.
void screwdriverEnd(Canvas& c) {
    const double s = c.width(), x = s / 2, y = s / 2;
    c.circle(x, y, s / 2 - 4);
    c.fillGradientOutlined(4, s - 4, palette::rose.lighter(0.2), palette::rose.darker(0.3), 3);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        c.line(x + std::cos(a) * s * 0.22, y + std::sin(a) * s * 0.22, x + std::cos(a) * s * 0.42,
               y + std::sin(a) * s * 0.42, palette::rose.darker(0.4), 4);
    }
    c.circle(x, y, s * 0.16);
    c.fillOutlined(palette::steel, 3);
    c.line(x - s * 0.1, y, x + s * 0.1, y, palette::ink, 4);
}

// ---- Close-up 17: the ball box. The lid marks each socket with the ball that belongs there.

const DesignFrame kBallLidFrame{puzzle_data::kBallBoardCentre.x, puzzle_data::kBallBoardCentre.y, 560, 560};
// The lid marks the ball points of the sockets; the last is the centre.
constexpr const auto& kSockets = puzzle_data::kSocketPoints;
// Runs alongside kSockets for the ring's sockets 0 to 7: entry k is the picture number of the ball
// that belongs in socket k. The lid never reads an entry for the centre, socket 8.
constexpr const auto& kSocketBall = puzzle_data::kSocketBallPicture;

// The opening, 220 by 180, is centred on the canvas and not placed by a puzzle point. ballLid()
// paints the lid over it as a separate picture.
void ballBox(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.46, 14, 0.35);
    c.woodBoard(6, 6, w - 12, h - 18, 40, palette::woodDark.lighter(0.1), 17);
    const double hx = w / 2, hy = h / 2;
    c.roundRect(hx - 110, hy - 90, 220, 180, 20);
    c.fillOutlined(Color::hex(0x3a1d10), 3);
}

// Sockets 0 to 7 form the ring and 8 is the centre. Tracks are drawn before sockets, so that the
// holes cut into them, and the small marker balls come last, on top of the spokes.
void ballLid(Canvas& c) {
    const DesignFrame& f = kBallLidFrame;
    const double w = c.width(), h = c.height();
    c.circle(w / 2, h / 2, w / 2 - 4);
    c.fillGradientOutlined(4, h - 4, palette::cream, palette::wallShade, 4);
    const double cx = f.px(kSockets[8].x), cy = f.py(kSockets[8].y);
    // The ring track and the spokes to the centre.
    cairo_move_to(c.cr(), f.px(kSockets[0].x), f.py(kSockets[0].y));
    // At k = 8 the remainder brings the line back to socket 0, which closes the ring.
    for (int k = 1; k <= 8; ++k)
        cairo_line_to(c.cr(), f.px(kSockets[k % 8].x), f.py(kSockets[k % 8].y));
    c.stroke(palette::woodDark.alpha(0.5), 26);
    for (int k = 0; k < 8; ++k)
        c.line(f.px(kSockets[k].x), f.py(kSockets[k].y), cx, cy, palette::woodDark.alpha(0.35), 20);
    for (int k = 0; k < 9; ++k) {
        const double x = f.px(kSockets[k].x), y = f.py(kSockets[k].y);
        // The disc of 52 shows as a band 10 pixels wide round the hole of 42, in the colour of the
        // ball that belongs there. The centre wants no ball of its own and stays plain.
        if (k < 8) {
            const BallLook& look = ballLook(kSocketBall[k]);
            c.circle(x, y, 52);
            c.fillOutlined(look.color, 3);
        }
        c.circle(x, y, 42);
        c.fillOutlined(Color::hex(0x2a1a10), 3);
    }
    // A small ball beside each socket, on the way to the centre, shows which one it wants.
    for (int k = 0; k < 8; ++k) {
        const double x = f.px(kSockets[k].x), y = f.py(kSockets[k].y);
        // Dividing by the distance gives a step of length 1 towards the centre, and 78 such steps
        // place the marker. With its radius of 19 it covers 59 to 97 pixels from the socket's
        // middle, clear of the coloured band that ends at 52. The loop stops before the centre,
        // where the distance would be 0.
        const double d = std::hypot(cx - x, cy - y);
        drawBall(c, x + 78 * (cx - x) / d, y + 78 * (cy - y) / d, 19, kSocketBall[k]);
    }
}

// ---- Close-up 18: the mirror breaks in 17 frames and uncovers the code 6 8 7 4 painted behind it.

const DesignFrame kMirrorFrame{puzzle_data::kMirrorCentre.x, puzzle_data::kMirrorCentre.y, 420, 560};
// Picture 1 is the whole glass and 2 to 18 are the seventeen steps of breaking. The count also
// sets the pace: mirrorFrame() spreads the break over it, so more frames make a finer animation,
// not a longer list of stages.
constexpr int kMirrorFrames = 18;

// One crack as a bent line. The first point is where the hammer strikes, and the order matters
// because mirrorFrame() draws a growing number of segments from the front.
struct Crack {
    std::vector<std::array<double, 2>> points;
};

// Builds the same fourteen cracks at every call, since the generator starts from the same seed.
// mirrorFrame() calls it anew for each picture and depends on that: with other numbers the cracks
// would jump about between frames instead of growing.
std::vector<Crack> mirrorCracks() {
    Rng rng(18);
    const double ix = kMirrorFrame.px(puzzle_data::kMirrorStrike.x), iy = kMirrorFrame.py(puzzle_data::kMirrorStrike.y);
    std::vector<Crack> cracks;
    for (int i = 0; i < 14; ++i) {
        Crack crack;
        // Fourteen directions about 26 degrees apart, each shifted by up to 0.15 radians (about 9
        // degrees), so that the star looks uneven but no two neighbours swap places at the start.
        double a = i * 2 * kPi / 14 + rng.uniform(-0.15, 0.15), x = ix, y = iy;
        crack.points.push_back({x, y});
        // Every step bends the heading a little and goes on by 30 to 60 pixels. Seven steps make a
        // crack 210 to 420 long; parts that leave the glass are clipped off later.
        for (int k = 0; k < 7; ++k) {
            a += rng.uniform(-0.35, 0.35);
            const double step = rng.uniform(30, 60);
            x += std::cos(a) * step;
            y += std::sin(a) * step;
            crack.points.push_back({x, y});
        }
        cracks.push_back(crack);
    }
    return cracks;
}

void mirrorFrame(Canvas& c, int frame) {
    const double w = c.width(), h = c.height();
    const double gx = 36, gy = 36, gw = w - 72, gh = h - 72;
    c.shadow(w / 2, h - 8, w * 0.44, 10, 0.3);
    c.roundRect(6, 6, w - 12, h - 12, 60);
    c.fillGradientOutlined(6, h - 6, palette::brass.lighter(0.25), palette::brass.darker(0.3), 5);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        c.circle(w / 2 + std::cos(a) * (w / 2 - 20), h / 2 + std::sin(a) * (h / 2 - 20), 5);
        c.fill(palette::brass.darker(0.35));
    }
    // The backing board with the code, in the middle of its area.
    const auto& code = puzzle_data::kMirrorCodeArea;
    c.roundRect(gx, gy, gw, gh, 40);
    c.fillGradientOutlined(gy, gy + gh, Color::hex(0x5b4636), Color::hex(0x3b2c22), 3);
    c.outlinedText(CodeText(puzzle_data::kMirrorCode), kMirrorFrame.px(code.centre.x), kMirrorFrame.py(code.centre.y),
                   96, palette::cream, palette::rose.darker(0.3), 8, true);

    // The glass: whole at first, then a hole grows from where the hammer strikes to the middle.
    const double progress = (frame - 1.0) / (kMirrorFrames - 1); // 0 whole ... 1 broken
    const double holeT = std::max(0.0, (progress - 0.45) / 0.55);
    const double ix = kMirrorFrame.px(puzzle_data::kMirrorStrike.x), iy = kMirrorFrame.py(puzzle_data::kMirrorStrike.y);
    const double hx = ix + (w / 2 - ix) * holeT, hy = iy + (h / 2 - iy) * holeT;
    c.save();
    c.roundRect(gx, gy, gw, gh, 40);
    cairo_clip(c.cr());
    c.rect(gx, gy, gw, gh);
    if (holeT > 0) {
        Rng rng(180);
        const double radius = 30 + 210 * holeT;
        std::vector<double> hole;
        for (int k = 0; k < 16; ++k) {
            const double a = -k * 2 * kPi / 16;
            const double r = radius * rng.uniform(0.7, 1.15);
            hole.push_back(hx + std::cos(a) * r * 1.0);
            hole.push_back(hy + std::sin(a) * r * 1.15);
        }
        c.polygon(hole.data(), 16);
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    }
    // What is left of the glass is also where the cracks may run. The silvered glass is opaque: the
    // code shows only where the glass has gone.
    cairo_clip_preserve(c.cr());
    c.verticalGradient(gy, gy + gh, Color::hex(0xd6eef5), Color::hex(0x9cc6d6));
    cairo_fill(c.cr());
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
    // The shine stays in the top corner, clear of the code's area.
    if (frame == 1) {
        c.line(gx + 34, gy + 44, gx + 110, gy + 150, Color{1, 1, 1, 0.7}, 10);
        c.line(gx + 64, gy + 36, gx + 104, gy + 92, Color{1, 1, 1, 0.5}, 5);
    }
    // Cracks lengthen frame by frame.
    const auto cracks = mirrorCracks();
    const double reach = std::min(1.0, progress * 1.6);
    for (const Crack& crack : cracks) {
        const int segments = static_cast<int>(std::ceil(reach * (crack.points.size() - 1)));
        if (segments <= 0) continue;
        cairo_move_to(c.cr(), crack.points[0][0], crack.points[0][1]);
        for (int k = 1; k <= segments; ++k)
            cairo_line_to(c.cr(), crack.points[k][0], crack.points[k][1]);
        c.stroke(Color{1, 1, 1, 0.9}, 2.5);
    }
    for (double r : {40.0, 90.0, 150.0})
        if (reach * 200 > r) {
            c.circle(ix, iy, r);
            c.stroke(Color{1, 1, 1, 0.5}, 1.5);
        }
    c.restore();
    // Falling shards in the middle frames.
    if (frame > 8 && frame < kMirrorFrames) {
        Rng rng(static_cast<unsigned>(frame));
        for (int i = 0; i < 6; ++i) {
            const double x = rng.uniform(gx + 40, gx + gw - 40), y = gy + gh * rng.uniform(0.5, 1.0);
            const double tri[] = {
                x, y, x + rng.uniform(10, 24), y + rng.uniform(-8, 8), x + rng.uniform(0, 14), y + rng.uniform(14, 28)};
            c.polygon(tri, 3);
            c.fillOutlined(palette::glass, 1.5, Color{1, 1, 1, 0.9});
        }
    }
}

// ---- Close-up 22: the exit door in its frame, shut and open; the door stands on the floor.

const DesignFrame kDoorFrame{puzzle_data::kExitDoorCentre.x, puzzle_data::kExitDoorCentre.y, 488, 674};
constexpr double kDoorInFrame = 34; // the frame's width round the door, which stands on its foot

void exitDoor(Canvas& c, bool open) {
    c.rect(0, 0, c.width(), c.height() + 10);
    c.fillGradientOutlined(0, c.height(), palette::cream, palette::wallShade, 4);
    c.save();
    c.translate(kDoorInFrame, kDoorInFrame);
    const double w = c.width() - 2 * kDoorInFrame, h = c.height() - kDoorInFrame;
    c.rect(0, 0, w, h);
    c.verticalGradient(0, h, palette::woodLight, palette::wood);
    cairo_fill_preserve(c.cr());
    c.stroke(palette::ink, 4);
    const double ox = 26, oy = 26, ow = w - 52, oh = h - 26;
    if (open) {
        // Daylight and the garden outside.
        c.rect(ox, oy, ow, oh);
        c.verticalGradient(oy, oy + oh, Color::hex(0x9fd8f5), Color::hex(0xfff2c4));
        cairo_fill(c.cr());
        cairo_move_to(c.cr(), ox, oy + oh * 0.7);
        cairo_curve_to(c.cr(), ox + ow * 0.4, oy + oh * 0.6, ox + ow * 0.7, oy + oh * 0.75, ox + ow, oy + oh * 0.65);
        cairo_line_to(c.cr(), ox + ow, oy + oh);
        cairo_line_to(c.cr(), ox, oy + oh);
        c.fill(palette::leaf);
        c.circle(ox + ow * 0.75, oy + oh * 0.2, 34);
        c.fill(Color::hex(0xfff3a8));
        // The door leaf swung inwards, seen edge-on at the left.
        const double leaf[] = {ox, oy, ox + 70, oy + 30, ox + 70, oy + oh - 10, ox, oy + oh};
        c.polygon(leaf, 4);
        c.fillGradientOutlined(oy, oy + oh, palette::woodDark.lighter(0.15), palette::woodDark.darker(0.2), 3);
        c.rect(ox, oy, ow, oh);
        c.stroke(palette::ink, 3);
        c.restore();
        return;
    }
    // The leaf is the dark wood of the door the middle room shows.
    c.rect(ox, oy, ow, oh);
    c.fillGradientOutlined(oy, oy + oh, palette::woodDark.lighter(0.15), palette::woodDark.darker(0.1), 3);
    for (int i = 0; i < 2; ++i) {
        c.roundRect(ox + 34, oy + 34 + i * (oh / 2), ow - 68, oh / 2 - 68, 14);
        c.stroke(palette::ink.alpha(0.5), 4);
    }
    const double kx = kDoorFrame.px(puzzle_data::kExitDoorKeyhole.x) - kDoorInFrame,
                 ky = kDoorFrame.py(puzzle_data::kExitDoorKeyhole.y) - kDoorInFrame;
    c.roundRect(kx - 30, ky - 60, 60, 120, 22);
    c.fillGradientOutlined(ky - 60, ky + 60, palette::brass.lighter(0.25), palette::brass.darker(0.25), 3);
    c.circle(kx, ky - 6, 9);
    c.fill(palette::ink);
    const double slot[] = {kx - 4, ky - 2, kx + 4, ky - 2, kx + 7, ky + 22, kx - 7, ky + 22};
    c.polygon(slot, 4);
    c.fill(palette::ink);
    c.circle(kx - 40, ky + 90, 14);
    c.fillOutlined(palette::brass, 3);
    c.restore();
}

// ---- The end panel.

// Its words (the title, the time played, the hints used) are the game's, above the buttons.
void endPanel(Canvas& c) {
    const double w = c.width();
    drawPanel(c);
    for (int i = 0; i < 3; ++i) {
        c.starPath(w / 2 - 70 + i * 70, 114 - (i == 1 ? 6 : 0), 22, 9, 5);
        c.fillOutlined(palette::brass.lighter(0.2), 3);
    }
}

// ---- Backgrounds.

using Extra = void (*)(Canvas&);

// The frame of a picture that the game centres on `centre`, at the picture's own size.
DesignFrame FrameOf(puzzle_data::Point centre, const Canvas& c) {
    // Taking the size from the canvas means that one design unit is one pixel, and the lock bodies
    // need no size constants of their own that could differ from the picture's.
    return {centre.x, centre.y, static_cast<double>(c.width()), static_cast<double>(c.height())};
}

// The locks' bodies are pictures of their own, scaled and centred like the wheels, drawers and keys
// on them (the backgrounds behind them stretch with the window), and each stands clear of the bar.

// Close-up 13: four wheel windows stepping up to the right over the drawer.
void drawerLockBody(Canvas& c) {
    const DesignFrame f = FrameOf(puzzle_data::kDrawerLockCentre, c);
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 12, w * 0.46, 12, 0.3);
    c.roundRect(10, 6, w - 20, h - 22, 30);
    c.fillGradientOutlined(6, h - 16, palette::woodDark.lighter(0.15), palette::woodDark.darker(0.15), 4);
    // The windows, 92 by 112, are centred on the points the puzzle keeps for its wheels, hence the
    // offsets of 46 and 56. The wheels are separate pictures, and a change of the data moves their
    // windows with them.
    for (const auto& wheel : puzzle_data::kDrawerLockWheels) {
        c.roundRect(f.px(wheel.x) - 46, f.py(wheel.y) - 56, 92, 112, 12);
        c.fillOutlined(palette::ink.alpha(0.8), 3, palette::brass);
    }
    // Half sizes again: 150 and 80 either side of the drawer's centre make it 300 by 160, and the
    // handle is centred on the same point.
    const auto& drawer = puzzle_data::kDrawerCentre;
    c.roundRect(f.px(drawer.x) - 150, f.py(drawer.y) - 80, 300, 160, 14);
    c.fillGradientOutlined(f.py(drawer.y) - 80, f.py(drawer.y) + 80, palette::wood, palette::woodDark, 3);
    c.roundRect(f.px(drawer.x) - 40, f.py(drawer.y) - 12, 80, 24, 10);
    c.fillOutlined(palette::brass, 3);
}

// Close-up 19: four wheel windows climbing a stair beside the box the blue key lies in.
void stairLockBody(Canvas& c) {
    const DesignFrame f = FrameOf(puzzle_data::kStairLockCentre, c);
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.44, 12, 0.3);
    c.roundRect(10, 6, w - 20, h - 22, 30);
    c.fillGradientOutlined(6, h - 16, palette::teal.lighter(0.1), palette::teal.darker(0.3), 4);
    // Built like the drawer lock but with smaller windows, 64 by 80, for wheels that stand on a
    // stair. The heights of the steps come entirely from the puzzle's wheel points.
    for (const auto& wheel : puzzle_data::kStairLockWheels) {
        c.roundRect(f.px(wheel.x) - 32, f.py(wheel.y) - 40, 64, 80, 10);
        c.fillOutlined(palette::ink.alpha(0.8), 3, palette::brass);
    }
    const auto& box = puzzle_data::kStairLockBoxCentre;
    c.roundRect(f.px(box.x) - 120, f.py(box.y) - 85, 240, 170, 12);
    c.fillGradientOutlined(f.py(box.y) - 85, f.py(box.y) + 85, palette::plum.lighter(0.1), palette::plum.darker(0.3),
                           3.5);
    c.circle(f.px(box.x), f.py(box.y), 12);
    c.fillOutlined(palette::brass, 3);
}

// Close-up 21: the box shut; its open picture (Clue_Objects_1_4) fades in over it.
void twoDigitLockBody(Canvas& c) {
    const DesignFrame f = FrameOf(puzzle_data::kTwoDigitBoxCentre, c);
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 16, 230, 18, 0.35);
    // Unlike the other lock bodies, this one has a fixed size of 400 by 360 in the middle of the
    // canvas, so a larger picture gives it more clear margin and not a larger box.
    c.roundRect(w / 2 - 200, h / 2 - 180, 400, 360, 22);
    c.fillGradientOutlined(h / 2 - 180, h / 2 + 180, palette::teal.lighter(0.15), palette::teal.darker(0.3), 4);
    for (const auto& wheel : puzzle_data::kTwoDigitLockWheels) {
        c.roundRect(f.px(wheel.x) - 58, f.py(wheel.y) - 72, 116, 144, 14);
        c.fillOutlined(palette::ink.alpha(0.8), 3, palette::brass);
    }
    // The small door is centred on the seat of the key, so the key lies in the middle of it when
    // the open picture has faded in.
    const auto& key = puzzle_data::kTwoDigitKeySeat;
    c.roundRect(f.px(key.x) - 150, f.py(key.y) - 70, 300, 140, 14);
    c.fillGradientOutlined(f.py(key.y) - 70, f.py(key.y) + 70, palette::teal.lighter(0.05), palette::teal.darker(0.2),
                           3);
    c.circle(f.px(key.x), f.py(key.y), 14);
    c.fillOutlined(palette::brass, 3);
}

// Close-up 20: the meter's housing; under the cover, an unlocked keyhole with a green light.
void meterHousing(Canvas& c) {
    const DesignFrame f = FrameOf(puzzle_data::kMeterBoxCentre, c);
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.46, 12, 0.3);
    c.roundRect(10, 6, w - 20, h - 22, 40);
    c.fillGradientOutlined(6, h - 16, palette::steel.lighter(0.15), palette::steel.darker(0.3), 4);
    // The keyhole is placed by its own point, the green light by the cover's centre, 49 pixels
    // below it. Moving the cover in the puzzle data therefore moves the light but not the keyhole.
    const auto& key = puzzle_data::kMeterKeyhole;
    c.circle(f.px(key.x), f.py(key.y), 34);
    c.fillOutlined(palette::brass, 3);
    c.circle(f.px(key.x), f.py(key.y), 10);
    c.fill(palette::ink);
    c.circle(f.px(puzzle_data::kMeterCoverCentre.x), f.py(puzzle_data::kMeterCoverCentre.y) + 49, 8);
    c.fillOutlined(palette::leaf, 2);
}

// The floor the door stands on; the door and its frame are a picture of their own.
void doorWall(Canvas& c) {
    // The floor begins exactly at the height of the door's foot, taken from the puzzle data, so
    // the door neither floats nor sinks. The strip is the full 1024 wide and 64 high.
    c.rect(0, kScreen.py(puzzle_data::kExitDoorFoot.y), 1024, 64);
    c.fill(palette::floor);
}

// The floor the green ball's rug lies on, the skirting of the middle room's wall along the top.
void middleFloor(Canvas& c) {
    const double w = c.width(), top = 26 * kCloseupZoom;
    drawFloorBoards(c, top, roomlook::middleFloor, kCloseupZoom, 2);
    c.rect(0, 0, w, top);
    c.fillGradientOutlined(0, top, palette::cream, palette::wallShade, 3);
    c.rect(0, 0, w, c.height());
    c.radialGradient(w / 2, c.height() * 0.45, w * 0.6, Color{1, 0.98, 0.9, 0.12}, Color{0, 0, 0, 0.15});
    cairo_fill(c.cr());
}

struct Background {
    const char* name;
    Color tint;
    Extra extra;
    // Pick-ups and clues show the room's wall to the edge: their furniture is a picture of its own.
    bool table = true;
};

void addBackgrounds(PainterSet& set) {
    static const Background backgrounds[] = {
        {"BG_Clue_1_1-ipad.jpg", kMiddleTint, nullptr, false},
        {"BG_Clue_2_1-ipad.jpg", kMiddleTint, middleFloor, false},
        {"BG_Clue_4_1-ipad.jpg", kMiddleTint, nullptr, false},
        {"BG_L_Room_1_1-ipad.jpg", kLeftTint, nullptr, false},
        {"BG_Room_3_3-ipad.jpg", kRightTint, nullptr},
        {"BG_Room_3_1-ipad.jpg", kRightTint, nullptr, false},
        {"BG_Room_3_6_1-ipad.jpg", kRightTint, nullptr},
        {"BG_Clue_3_1-ipad.jpg", kMiddleTint, nullptr, false},
        {"BG_L_Room_2_4-ipad.jpg", kLeftTint, nullptr},
        {"BG_L_Room_2_3-ipad.jpg", kLeftTint, nullptr, false},
        {"BG_Room_Clue_2_7-ipad.jpg", kLeftTint, nullptr},
        {"BG_L_Room_2_3_1-ipad.jpg", kLeftTint, nullptr, false},
        {"BG_Room_3_4_1-ipad.jpg", kRightTint, nullptr},
        {"BG_Room_3_2-ipad.jpg", kRightTint, nullptr},
        {"BG_Room_3_7_1-ipad.jpg", kRightTint, nullptr},
        {"BG_Clue_6_1-ipad.jpg", kMiddleTint, nullptr},
        {"BG_Clue_7_1-ipad.jpg", kMiddleTint, nullptr},
        {"BG_Room_3_4_11-ipad.jpg", kRightTint, nullptr},
        {"BG_L_Room_2_6-ipad.jpg", kLeftTint, nullptr},
        {"BG_Clue_5_1-ipad.jpg", kMiddleTint, nullptr},
        {"BG_L_Room_2_5-ipad.jpg", kLeftTint, nullptr},
        {"BG_Exit_1_1-ipad.jpg", kMiddleTint, doorWall},
    };
    unsigned seed = 100;
    for (const Background& b : backgrounds) {
        set.add(b.name, [b, seed](Canvas& c) {
            drawCloseupBackdrop(c, b.tint, seed, b.table);
            if (b.extra) b.extra(c);
        });
        ++seed;
    }
}

} // namespace

void addCloseupArt(PainterSet& set) {
    addBackgrounds(set);
    set.add("Alert_1_2-ipad.png", endPanel);
    set.add("Lock_3_4_1-ipad.png", drawerLockBody);
    set.add("Lock_2_6-ipad.png", stairLockBody);
    set.add("Lock_2_5-ipad.png", twoDigitLockBody);
    set.add("Meter_Box_1_1-ipad.png", meterHousing);

    set.add("Pazzle_Box_1_1-ipad.png", puzzleBox);
    set.add("Blue_Circle_3_6_1-ipad.png", blueCircle);
    for (int i = 0; i < 11; ++i) {
        const std::string n = std::to_string(i + 1);
        set.add("Circle_Ring_" + n + "_1-ipad.png", [i](Canvas& c) { ring(c, i, false); });
        set.add("Circle_Ring_" + n + "_2-ipad.png", [i](Canvas& c) { ring(c, i, true); });
        set.add("Cut_Obj_1_" + n + "-ipad.png", [i](Canvas& c) { cutPiece(c, i); });
    }
    set.add("Middle_Connector_1_1-ipad.png", connector);
    set.add("Pin_Connector_1_1-ipad.png", pinConnector);
    set.add("Hand_Tool_Lower_1_1-ipad.png", [](Canvas& c) { handTool(c, 0); });
    set.add("Hand_Tool_Middle_1_1-ipad.png", [](Canvas& c) { handTool(c, 1); });
    set.add("Hand_Tool_Upper_1_1-ipad.png", [](Canvas& c) { handTool(c, 2); });

    set.add("Blue_Objects_1_5-ipad.png", moonBase);
    set.add("Blue_Objects_1_6-ipad.png", moonPanel);
    for (int n = 1; n <= 7; ++n)
        set.add("Moon_1_" + std::to_string(n) + "-ipad.png",
                [n](Canvas& c) { drawMoon(c, n, c.cx(), c.cy(), c.width() / 2.0 - 3); });
    set.add("BlackBall.png", [](Canvas& c) {
        c.circle(c.cx(), c.cy(), c.width() / 2.0 - 2);
        c.fill(Color::hex(0x14101a));
    });

    // The ball board: the light on the socket a ball goes to, and the note about rolling.
    set.add("Socket_Glow_1_1-ipad.png", [](Canvas& c) {
        const double r = c.width() / 2.0 - 12;
        for (int i = 5; i >= 1; --i) {
            c.circle(c.cx(), c.cy(), r + 1.6 * i);
            c.stroke(Color::hex(0xf4fbff, 0.16), 4);
        }
        c.circle(c.cx(), c.cy(), r);
        c.stroke(Color::hex(0xffffff), 7);
        c.circle(c.cx(), c.cy(), r - 6);
        c.stroke(Color::hex(0x3fd0ff), 4);
    });
    set.add("Ball_Note_1_1-ipad.png", [](Canvas& c) {
        const double w = c.width(), h = c.height();
        c.roundRect(4, 6, w - 8, h - 10, 18);
        c.fill(Color{0, 0, 0, 0.25});
        c.roundRect(3, 3, w - 8, h - 10, 18);
        c.fillGradientOutlined(3, h - 7, palette::cream, palette::cream.darker(0.08), 3);
        c.roundRect(11, 11, w - 24, h - 26, 12);
        c.stroke(palette::brass, 2.5);
    });

    set.add("Clue_3_2_5-ipad.png", lidBoard);
    set.add("Clue_3_2_6-ipad copy.png", lidCover);
    set.add("50_50 copy.png", [](Canvas& c) {
        c.roundRect(2, 2, c.width() - 4, c.height() - 4, 6);
        c.fillOutlined(palette::cream, 2);
    });

    set.add("Shape_Box_2_1-ipad.png", pictureBox);
    set.add("Pazzle_Wooden_1_1-ipad.png", woodenTray);
    for (int n = 1; n <= 5; ++n)
        set.add("Picture_Box_Patten_1_" + std::to_string(n) + "-ipad.png",
                [n](Canvas& c) { drawTilePicture(c, n, c.cx(), c.cy(), c.width() - 4); });
    set.add("Picture_Poster_1_1-ipad.png", poster);

    set.add("Big_Board_Box_1_1-ipad.png", panelBox);
    set.add("Big_Board_Box_1_2-ipad.png", panelLid);
    set.add("Screw_1_1-ipad.png", [](Canvas& c) { c.screwHead(c.cx(), c.cy(), c.width() / 2.0 - 3, 35); });
    set.add("Screw_Driver_1_2-ipad.png", screwdriverEnd);

    set.add("Big_Box_1_1-ipad.png", ballBox);
    set.add("Big_Box_2_1-ipad.png", ballLid);

    for (int k = 1; k <= kMirrorFrames; ++k)
        set.add("Animation_Miorr_1_" + std::to_string(k) + "-ipad.png", [k](Canvas& c) { mirrorFrame(c, k); });

    set.add("Exit_Door_1_2-ipad.png", [](Canvas& c) { exitDoor(c, false); });
    set.add("Exit_Door_1_1-ipad.png", [](Canvas& c) { exitDoor(c, true); });
}

} // namespace quorvane::assets
