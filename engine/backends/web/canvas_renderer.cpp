/*
 * Passes each frame to the page's canvas functions as plain numbers: a begin call, a draw call for
 * each picture that shows, an end call. Beginning a frame fixes the view and backing sizes that
 * drawTexture builds its matrices from, so draws outside a frame are ignored. Page images are
 * known by integer ids, each held by a CanvasImage that the texture's handles keep alive.
 */
#include "canvas_renderer.h"

#include "canvas_geometry.h"
#include "web_window.h"

#include "engine/engine.h"
#include "engine/texture.h"

#include <memory>

// canvas_renderer.js
extern "C" {
int quorvane_canvas_init(const char* selector);
void quorvane_canvas_begin(int width, int height, int clear);
void quorvane_canvas_begin_part(int width, int height, int x, int y, int w, int h, int clear);
void quorvane_canvas_end_part();
int quorvane_canvas_upload(const std::uint8_t* rgba, int width, int height, int opaque);
void quorvane_canvas_release(int image);
void quorvane_canvas_draw(int image, double a, double b, double c, double d, double e, double f, double alpha);
int quorvane_canvas_decode(const char* path, int width, int height);
int quorvane_canvas_opaque(const char* path);
int quorvane_canvas_decoded(int image);
}

namespace engine {
namespace {

// The page's image canvas of one texture, released with the texture.
struct CanvasImage {
    int id;
    explicit CanvasImage(int image) : id(image) {}
    ~CanvasImage() { quorvane_canvas_release(id); }
    // A copy would release the same id a second time when it is destroyed.
    CanvasImage(const CanvasImage&) = delete;
    CanvasImage& operator=(const CanvasImage&) = delete;
};

// Finds the page's image for a texture, or makes one from its pixels. Both handles are untyped, so
// what they hold must be a CanvasImage.
const CanvasImage* uploaded(const Texture& texture) {
    if (texture.hostPicture) return static_cast<const CanvasImage*>(texture.hostPicture.get());
    if (texture.rendererHandle) return static_cast<const CanvasImage*>(texture.rendererHandle.get());
    std::size_t bytes = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
    TextureCache& cache = Engine::get().textures();
    const std::vector<std::uint8_t>& rgba = cache.pixels(texture);
    // A zero side would need 0 bytes and pass the size test, so the sides are tested on their own.
    // A 100 by 50 picture needs 20000 bytes.
    if (texture.width <= 0 || texture.height <= 0 || rgba.size() < bytes) return nullptr;
    int id = quorvane_canvas_upload(rgba.data(), texture.width, texture.height, texture.opaque ? 1 : 0);
    // No handle is stored on failure, so the next draw of this texture tries again.
    if (id < 0) return nullptr;
    // The page holds its own copy now.
    cache.releasePixels(texture);
    auto image = std::make_shared<CanvasImage>(id);
    texture.rendererHandle = image;
    return image.get();
}

} // namespace

CanvasRenderer::CanvasRenderer(const WebWindow& window)
    : window_(window), ready_(quorvane_canvas_init(window.canvasSelector().c_str()) != 0) {}

void CanvasRenderer::beginFrame(Size windowPoints, bool clear) {
    // Settled once for the whole frame, so a setDrawing call in mid-frame takes effect at the next
    // begin.
    inFrame_ = ready_ && drawing_;
    part_ = false;
    if (!inFrame_) return;
    view_ = windowPoints;
    BackingSize backing = backingSizeFor(windowPoints, window_.pixelRatio());
    backingWidth_ = backing.width;
    backingHeight_ = backing.height;
    lastWhole_ = backing;
    quorvane_canvas_begin(backing.width, backing.height, clear ? 1 : 0);
}

// Falls back to a whole frame when the size in points or pixels differs from the last whole one.
// lastWhole_ starts at 0 by 0 and a backing size is at least 1 by 1, so the first frame is whole
// too.
void CanvasRenderer::beginPartFrame(Size windowPoints, bool clear, const Rect& changed) {
    const BackingSize backing = backingSizeFor(windowPoints, window_.pixelRatio());
    // A new pixel ratio (the browser zoomed) gives a new backing store, which starts blank.
    if (!(backing == lastWhole_) || !(windowPoints == view_)) {
        beginFrame(windowPoints, clear);
        return;
    }
    inFrame_ = ready_ && drawing_;
    part_ = false;
    if (!inFrame_) return;
    part_ = true;
    partPixels_ = changedPixelsFor(changed, windowPoints, backing);
    quorvane_canvas_begin_part(backing.width, backing.height, partPixels_.x, partPixels_.y, partPixels_.width,
                               partPixels_.height, clear ? 1 : 0);
}

void CanvasRenderer::drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) {
    if (!inFrame_ || opacity <= 0) return;
    CanvasMatrix m =
        canvasMatrixFor(toWindow, static_cast<float>(texture.height), view_, {backingWidth_, backingHeight_});
    // Tested before uploaded(), so a picture outside the changed pixels costs no upload.
    if (part_ && !drawMeets(m, static_cast<float>(texture.width), static_cast<float>(texture.height), partPixels_))
        return;
    const CanvasImage* image = uploaded(texture);
    if (!image) return;
    double alpha = opacity >= 255 ? 1.0 : opacity / 255.0;
    quorvane_canvas_draw(image->id, m.a, m.b, m.c, m.d, m.e, m.f, alpha);
}

void CanvasRenderer::endFrame() {
    if (part_) quorvane_canvas_end_part();
    if (inFrame_) ++framesDrawn_;
    inFrame_ = false;
    part_ = false;
}

// The shared_ptr<void> still runs CanvasImage's destructor, so dropping the last reference
// releases the page's image.
std::shared_ptr<void> CanvasRenderer::decode(const std::string& path, int width, int height, bool& opaque) {
    opaque = quorvane_canvas_opaque(path.c_str()) != 0;
    return std::make_shared<CanvasImage>(quorvane_canvas_decode(path.c_str(), width, height));
}

bool CanvasRenderer::decoded(const void* picture) {
    return quorvane_canvas_decoded(static_cast<const CanvasImage*>(picture)->id) != 0;
}

bool CanvasRenderer::screenshot(const std::string&, std::string& error) {
    error = "the web build cannot write screenshots; use the browser's own (the test does)";
    return false;
}

} // namespace engine
