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

PixelRect changedPixelsFor(const Rect& changed, Size viewSize, BackingSize backing) {
    constexpr int kMargin = 2;
    const double sx = viewSize.width > 0 ? backing.width / static_cast<double>(viewSize.width) : 1;
    const double sy = viewSize.height > 0 ? backing.height / static_cast<double>(viewSize.height) : 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(changed.minX() * sx)) - kMargin);
    const int x1 = std::min(backing.width, static_cast<int>(std::ceil(changed.maxX() * sx)) + kMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor((viewSize.height - changed.maxY()) * sy)) - kMargin);
    const int y1 =
        std::min(backing.height, static_cast<int>(std::ceil((viewSize.height - changed.minY()) * sy)) + kMargin);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool drawMeets(const CanvasMatrix& m, float width, float height, const PixelRect& pixels) {
    if (pixels.empty()) return false;
    const double us[] = {0, width, 0, width}, vs[] = {0, 0, height, height};
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * us[i] + m.c * vs[i] + m.e, y = m.b * us[i] + m.d * vs[i] + m.f;
        x0 = i ? std::min(x0, x) : x, x1 = i ? std::max(x1, x) : x;
        y0 = i ? std::min(y0, y) : y, y1 = i ? std::max(y1, y) : y;
    }
    return x1 > pixels.x && x0 < pixels.x + pixels.width && y1 > pixels.y && y0 < pixels.y + pixels.height;
}

} // namespace engine
