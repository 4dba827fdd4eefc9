// What a platform provides for drawing. The engine walks the running scene and hands over one
// textured quad per visible sprite or button: the picture's pixel rectangle (0,0)-(width,height)
// mapped to window points by `toWindow`, with an opacity 0 to 255.
//
// The engine calls beginFrame() only for a frame that looks different from the last one: a
// renderer's window keeps showing the last frame otherwise. `clear` false means the first quad
// covers the whole window with an opaque picture, so the renderer may skip clearing (where its
// own rounding leaves no pixel uncovered). A picture whose Texture::opaque is set, drawn at full
// opacity, needs no blending.
#pragma once

#include "engine/geometry.h"
#include "engine/texture.h"

#include <cstddef>
#include <string>

namespace engine {

// The transform that maps a picture's pixels where `pointsToWindow` maps its points: a picture
// of density 2 is drawn at half the scale of its points.
inline AffineTransform PixelsToWindow(const Texture& texture, const AffineTransform& pointsToWindow) {
    if (texture.density == 1) return pointsToWindow;
    const float s = 1.0f / static_cast<float>(texture.density);
    const AffineTransform& m = pointsToWindow;
    return {m.a * s, m.b * s, m.c * s, m.d * s, m.tx, m.ty};
}

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Size windowPoints, bool clear) = 0;
    // A renderer whose window still shows the last frame it drew, pixel for pixel, can draw a
    // frame in part: beginPartFrame() then gets every quad of the frame, but only `changed` (in
    // window points) needs drawing again; the rest of the window already shows the same pixels.
    virtual bool keepsLastFrame() const { return false; }
    // Uploads a picture ahead of drawing it, so that the engine can spread a new screen's uploads
    // over several frames: about `budgetBytes` of it, a big picture in pieces over several calls
    // (at least one piece a call), and says how many bytes it wrote. isUploaded() is true once the
    // picture is ready to draw whole (a renderer that needs no upload always is); drawing a picture
    // uploaded in part finishes its upload first.
    virtual bool isUploaded(const Texture&) const { return true; }
    virtual std::size_t uploadAhead(const Texture&, std::size_t budgetBytes) {
        (void)budgetBytes;
        return 0;
    }
    // Makes ahead of drawing what a renderer makes the first time it draws a picture where
    // `toWindow` puts it in a window of `windowPoints` (the SDL software renderer: the copy of it
    // stretched to its drawn size), in pieces of about `budgetBytes` like uploadAhead(), on an
    // uploaded picture. isPrepared() is true once nothing is left to make; drawing makes whatever
    // is.
    virtual bool isPrepared(const Texture&, const AffineTransform& toWindow, Size windowPoints) const {
        (void)toWindow;
        (void)windowPoints;
        return true;
    }
    virtual std::size_t prepareAhead(const Texture&, const AffineTransform& toWindow, Size windowPoints,
                                     std::size_t budgetBytes) {
        (void)toWindow;
        (void)windowPoints;
        (void)budgetBytes;
        return 0;
    }
    virtual void beginPartFrame(Size windowPoints, bool clear, const Rect& changed) {
        (void)changed;
        beginFrame(windowPoints, clear);
    }
    virtual void drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) = 0;
    virtual void endFrame() = 0;
    // Writes the last frame to a PNG file; false with a reason in `error` when it cannot.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

} // namespace engine
