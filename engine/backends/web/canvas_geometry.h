// The arithmetic between the engine's window points and a browser canvas, kept apart from the
// browser so that it can be tested anywhere.
//
// Window points have their origin at the bottom-left, y up; one point is one CSS pixel. The
// canvas draws in device pixels with its origin at the top-left, y down. A picture's pixel rows
// run from the top, while the engine places its rectangle (0,0)-(width,height) with y up, so
// row 0 lies at content y = height.
#pragma once

#include "engine/geometry.h"

namespace engine {

// The canvas's backing store for a page area of `cssSize` CSS pixels at `pixelRatio` device
// pixels each: whole pixels, at least one each way.
struct BackingSize {
    int width = 1;
    int height = 1;
    friend bool operator==(const BackingSize&, const BackingSize&) = default;
};
BackingSize backingSizeFor(Size cssSize, double pixelRatio);

// The six numbers of CanvasRenderingContext2D.setTransform(a, b, c, d, e, f), which maps a
// picture's pixel (u, v) to the canvas pixel (a*u + c*v + e, b*u + d*v + f).
struct CanvasMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// The matrix that draws a picture `pictureHeight` pixels high where `toWindow` puts it, on a
// canvas showing `viewSize` points in `backing` pixels.
CanvasMatrix canvasMatrixFor(const AffineTransform& toWindow, float pictureHeight, Size viewSize, BackingSize backing);

// A rectangle of canvas pixels, origin top-left; empty when either side is 0.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The canvas pixels that a change of the window points `changed` may touch: whole pixels, two more
// on every side (smoothing reaches a pixel beyond a picture's edge), inside the canvas.
PixelRect changedPixelsFor(const Rect& changed, Size viewSize, BackingSize backing);

// Whether a picture `width` by `height` pixels drawn by `m` (canvasMatrixFor) reaches into `pixels`.
bool drawMeets(const CanvasMatrix& m, float width, float height, const PixelRect& pixels);

} // namespace engine
