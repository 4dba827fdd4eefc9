#include "canvas_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

BackingSize backingSizeFor(Size cssSize, double pixelRatio) {
    double ratio = pixelRatio > 0 ? pixelRatio : 1;
    auto pixels = [ratio](float css) { return std::max(1, static_cast<int>(std::lround(css * ratio))); };
    return {pixels(cssSize.width), pixels(cssSize.height)};
}

CanvasMatrix canvasMatrixFor(const AffineTransform& t, float pictureHeight, Size viewSize, BackingSize backing) {
    // Device pixels per point on each axis: the backing store is rounded to whole pixels, so the
    // two may differ slightly from the pixel ratio and from each other.
    double sx = viewSize.width > 0 ? backing.width / static_cast<double>(viewSize.width) : 1;
    double sy = viewSize.height > 0 ? backing.height / static_cast<double>(viewSize.height) : 1;
    double h = pictureHeight;
    // picture (u, v) -> content (u, h - v) -> window (x, y) -> canvas (sx * x, sy * (viewHeight - y))
    CanvasMatrix m;
    m.a = sx * t.a;
    m.b = -sy * t.b;
    m.c = -sx * t.c;
    m.d = sy * t.d;
    m.e = sx * (t.c * h + t.tx);
    m.f = sy * (viewSize.height - t.d * h - t.ty);
    return m;
}

} // namespace engine
