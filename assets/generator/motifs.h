// The game's recurring motifs: the eight balls, the dial shapes and colours, the tile pictures, the
// moons and the digits. A clue and the puzzle piece it refers to are drawn by the same function, so
// the clue always looks exactly like the piece the player must find.
#pragma once

#include "canvas.h"

#include <span>
#include <string>

namespace quorvane::assets {

// A white symbol on each ball, so that the eight balls are told apart without relying on colour.
enum class Mark { Star, Square, Triangle, Ring, Plus, Heart, Diamond, Cross };

void drawMark(Canvas& c, Mark mark, double x, double y, double size, Color fill, Color outline);

// The balls are numbered as their pictures: 1 nilo, 2 blue, 3 green, 4 yellow, 5 sky, 6 pink, 7 red,
// 8 dark pink ("Colour_Boll_1_<n>-ipad.png").
struct BallLook {
    const char* name;
    Color color;
    Mark mark;
};
const BallLook& ballLook(int n);
void drawBall(Canvas& c, double x, double y, double r, int n);

// Close-up 5's dial pictures ("Black_Patten_1_<n>"): 1 circle, 2 triangle, 3 square, 4 star, 5 diamond;
// 6 is the blank "?" face that the middle dial shows before it is first turned.
void drawPatternShape(Canvas& c, int n, double x, double y, double size, Color color);

// Close-up 9's colour tiles ("Colour_1_<n>"): 1 blank grey, 2 red, 3 yellow, 4 blue, each with a symbol.
void drawColourTile(Canvas& c, int n, double x, double y, double size);

// Close-up 15's tile pictures ("Picture_Box_Patten_1_<n>"): 1 plain wood, 2 sun, 3 leaf, 4 water drop,
// 5 flower.
void drawTilePicture(Canvas& c, int n, double x, double y, double size);

// A code's digits as one string ("6874"), for the clue pictures that write a lock's answer out.
std::string CodeText(std::span<const int> digits);

// Moon n (1 to 7) in its phase: waxing crescent, first quarter, waxing gibbous, full, waning gibbous,
// last quarter, waning crescent, with its number on a small badge.
void drawMoon(Canvas& c, int n, double x, double y, double r, bool badge = true);
void drawMoonPhase(Canvas& c, int n, double x, double y, double r);

// A digit on a rounded face; digit is 0 to 9.
void drawDigitFace(Canvas& c, int digit, double x, double y, double w, double h, Color face, Color ink, bool serif);

} // namespace quorvane::assets
