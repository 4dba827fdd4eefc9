// Pieces of the house shared by many pictures: walls, floors, windows, furniture, close-up backdrops and
// the round buttons. Keeping them in one place keeps the three rooms and the 22 close-ups alike.
#pragma once

#include "canvas.h"

#include <functional>

namespace quorvane::assets {

// The rooms' walls and floors, shared by each room and the close-ups opened in it.
namespace roomlook {
inline const Color leftWall = Color::hex(0xf3d3b0);
inline const Color middleWall = Color::hex(0xd6e4c4);
inline const Color rightWall = Color::hex(0xddd0ec);
inline const Color leftFloor = palette::floor;
inline const Color middleFloor = palette::floor.darker(0.05);
inline const Color rightFloor = palette::floor;
} // namespace roomlook

// The wallpaper from the top down to `bottom`: faint stripes with a small diamond motif, `zoom`
// times their size in the rooms, the pattern starting at x = `originX`.
void drawWallpaper(Canvas& c, double bottom, Color wall, double zoom, double originX = 0);
// Floor boards from `top` to the bottom of the canvas, `zoom` times their size in the rooms.
void drawFloorBoards(Canvas& c, double top, Color floor, double zoom, unsigned seed);
// A papered wall down to floorY, a skirting board, and floor boards below it.
void drawRoomShell(Canvas& c, double floorY, Color wall, Color floor, unsigned seed);
void drawWindow(Canvas& c, double x, double y, double w, double h, bool evening);
void drawShelf(Canvas& c, double x, double y, double w);
void drawTable(Canvas& c, double x, double topY, double w, double h);
void drawRug(Canvas& c, double x, double y, double rx, double ry, Color color);
void drawPlant(Canvas& c, double x, double baseY, double size);
void drawLamp(Canvas& c, double x, double ceilingY, double dropLength);
void drawFrame(Canvas& c, double x, double y, double w, double h);
// The same frame filling the canvas, seen `zoom` times closer (its border that many times wider,
// outlines as heavy as the picture's own), with its shadow.
void drawFrameSeenCloser(Canvas& c, double zoom);
void drawDoor(Canvas& c, double x, double y, double w, double h, double openness);

// The backdrop of a close-up: the room's wallpaper seen closer and softly lit, and a table edge
// along the bottom.
void drawCloseupBackdrop(Canvas& c, Color wall, unsigned seed, bool table = true);
// How much closer than the room a close-up shows the room's wallpaper and furniture.
inline constexpr double kCloseupZoom = 2.5;
// A small cushion or felt pad on which a pick-up item lies, centred on (x, y) in a backdrop.
void drawItemRest(Canvas& c, double x, double y, double r, Color color);

// A message panel filling the canvas: a plum card with a shadow and a brass inner frame; `forText`
// deepens the plum so that plain light words (drawn over it by the game) stand at 4.5:1 or more.
void drawPanel(Canvas& c, bool forText = false);

// A round button: coloured disc, outline, gloss; the icon is drawn in a box of the given size at the
// centre with the canvas already translated there.
void drawRoundButton(Canvas& c, Color color, const std::function<void(Canvas&, double size)>& icon);
// A wide pill button, plain: the game writes its words on it.
void drawPillButton(Canvas& c, Color color);

} // namespace quorvane::assets
