// Drawing with the browser's Canvas 2D: every quad is one drawImage() under the full affine
// transform of its node (setTransform) and its opacity (globalAlpha), on a canvas whose backing
// store has one pixel per device pixel, so pictures stay sharp on high-density screens.
//
// The pictures of the pack are decoded by the browser itself, off the page's main thread, from
// the files as the page wrote them (the renderer is the cache's PictureHost): each is an
// ImageBitmap the page holds as long as the engine's Texture (Texture::hostPicture), and whether
// it is opaque comes from the pack's list. A picture made in memory (a text, a placeholder) is
// uploaded once, on its first draw, into an image canvas that lives as long as the Texture
// (Texture::rendererHandle); an opaque one gets an opaque image canvas, which the browser copies
// without blending. The backing store follows the window's size and pixel ratio at the start of
// every frame, so a resize or a rotation shows at the next frame. A frame that changed in part is
// drawn only inside the changed pixels, as the SDL software renderer does: a still screen whose
// pulsing button moves a few pixels draws that button and what lies under it, not the whole
// screen.
#pragma once

#include "canvas_geometry.h"

#include "engine/backend/render_backend.h"

#include <cstdint>
#include <string>

namespace engine {

class WebWindow;

class CanvasRenderer : public Renderer, public PictureHost {
public:
    explicit CanvasRenderer(const WebWindow& window);

    // False when the page has no canvas with a 2D context.
    bool isReady() const { return ready_; }

    void beginFrame(Size windowPoints, bool clear) override;
    // The canvas keeps its pixels from one frame to the next, so that a frame that changed in part
    // is drawn there only: clipped to the changed pixels, with the pictures that miss them left out.
    bool keepsLastFrame() const override { return ready_ && drawing_; }
    void beginPartFrame(Size windowPoints, bool clear, const Rect& changed) override;
    void drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) override;
    void endFrame() override;
    // Not available: the browser takes screenshots of its pages itself.
    bool screenshot(const std::string& path, std::string& error) override;

    std::shared_ptr<void> decode(const std::string& path, int width, int height, bool& opaque) override;
    bool decoded(const void* picture) override;

    // When several game steps run in one display frame, only the last one's picture is seen; the
    // host switches drawing off for the others.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }

private:
    const WebWindow& window_;
    bool ready_ = false;
    bool drawing_ = true;
    bool inFrame_ = false;
    Size view_;
    int backingWidth_ = 1;
    int backingHeight_ = 1;
    BackingSize lastWhole_{0, 0}; // the backing size of the last frame drawn whole
    bool part_ = false;           // this frame is drawn in part, inside partPixels_
    PixelRect partPixels_;
    std::uint64_t framesDrawn_ = 0;
};

} // namespace engine
