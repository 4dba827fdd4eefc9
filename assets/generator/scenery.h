// Pieces of the house shared by many pictures: walls, floors, windows, furniture, close-up backdrops and
// the round buttons. Keeping them in one place keeps the three rooms and the 22 close-ups alike.
#pragma once

#include "canvas.h"

#include <functional>

namespace quorvane::assets {

// A papered wall down to floorY, a skirting board, and floor boards below it.
void drawRoomShell(Canvas& c, double floorY, Color wall, Color floor, unsigned seed);
void drawWindow(Canvas& c, double x, double y, double w, double h, bool evening);
void drawShelf(Canvas& c, double x, double y, double w);
void drawTable(Canvas& c, double x, double topY, double w, double h);
void drawRug(Canvas& c, double x, double y, double rx, double ry, Color color);
void drawPlant(Canvas& c, double x, double baseY, double size);
void drawLamp(Canvas& c, double x, double ceilingY, double dropLength);
void drawFrame(Canvas& c, double x, double y, double w, double h);
void drawDoor(Canvas& c, double x, double y, double w, double h, double openness);

// The backdrop of a close-up: a softly lit wall in the room's tint, and a table edge along the bottom.
void drawCloseupBackdrop(Canvas& c, Color tint, unsigned seed, bool table = true);
// A small cushion or felt pad on which a pick-up item lies, centred on (x, y) in a backdrop.
void drawItemRest(Canvas& c, double x, double y, double r, Color color);

// A message panel filling the canvas: a plum card with a shadow and a brass inner frame.
void drawPanel(Canvas& c);

// A round button: coloured disc, outline, gloss; the icon is drawn in a box of the given size at the
// centre with the canvas already translated there.
void drawRoundButton(Canvas& c, Color color, const std::function<void(Canvas&, double size)>& icon);
// A wide pill button with an icon on the left and a label.
void drawPillButton(Canvas& c, Color color, const char* label,
                    const std::function<void(Canvas&, double size)>& icon);

} // namespace quorvane::assets
