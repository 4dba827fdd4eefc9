// Draws the engine's textured quads into the window. A quad that is neither rotated nor sheared
// is a plain copy to a rectangle (flipped where its scale is negative), which every SDL renderer
// does fast, the software one included; any other is two triangles through SDL's geometry
// rendering, placed by its exact affine transform. Opacity is the texture's alpha, filtering is
// linear, and window points become pixels by the window's density. An opaque picture at full
// opacity is copied without blending, and a frame whose first quad covers the window is not
// cleared first.
//
// It draws textured quads and nothing else: text and shapes reach it as pictures. It does not keep
// the pictures it draws from: the picture cache (sdl_picture_cache.h) uploads them, ahead where
// the engine asks, and keeps the software renderer's stretched copies. It does not decode pictures,
// pace frames or decide when a frame is drawn (the engine does), and it does not draw a quad its
// own way where SDL's pixels would differ: every shortcut below paints the pixels SDL's calls would.
//
// SDL's software renderer pays for a stretched copy by stretching the picture into a scratch
// surface on every draw, and for a turned quad by testing every pixel of each triangle's bounding
// box and converting every covered pixel in and out of a generic format. There, a picture drawn
// stretched is copied from its stretched copy; and a turned quad is blended straight into the
// window surface by the same rules as SDL's, over the covered pixels only: the same pixels either
// way, at a fraction of the instructions. A plain copy at a picture's own size (or its stretched
// copy's) is drawn by the renderer's own loop, with SDL's arithmetic, four pixels at a time: the
// same pixels.
//
// A frame drawn in part (the software renderer only) is clipped to the pixels that changed, with
// a margin for filtering, and only those are shown again. What changed is found as this renderer
// places each quad, at whole pixels and at the stretched copy's whole size: a frame whose quads
// moved or grew by less than a pixel draws and shows nothing. A picture that pulses through a few
// small sizes keeps a stretched copy of each.
//
// The software renderer also keeps a layer: the window as the quads at the bottom of a frame left
// it, when they stood still since the last frame. A frame that begins with the same quads starts
// from a copy of the layer and draws only what lies over it.
//
// drawTexture() only places a quad; endFrame() draws the frame's quads and presents. They are kept
// until the next frame, so that screenshot() can draw them again into the back buffer and read it
// back, at no cost to ordinary frames.
#pragma once

#include "engine/backend/render_backend.h"
#include "sdl_picture_cache.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SdlWindow;
struct SdlRenderContext;

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SdlWindow& window) : window_(window) {}

    void beginFrame(Size windowPoints, bool clear) override;
    // Only the software renderer: it draws into the window's own pixels, which stay as they are
    // between frames; any other renderer's back buffer holds nothing reliable after a present.
    bool keepsLastFrame() const override;
    bool isUploaded(const Texture& texture) const override;
    std::size_t uploadAhead(const Texture& texture, std::size_t budgetBytes) override;
    // The software renderer: the stretched copy a picture is drawn from, made ahead a band of rows
    // at a time.
    bool isPrepared(const Texture& texture, const AffineTransform& toWindow, Size windowPoints) const override;
    std::size_t prepareAhead(const Texture& texture, const AffineTransform& toWindow, Size windowPoints,
                             std::size_t budgetBytes) override;
    void beginPartFrame(Size windowPoints, bool clear, const Rect& changed) override;
    void drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) override;
    void endFrame() override;
    bool screenshot(const std::string& path, std::string& error) override;

    // The last frame as RGBA pixels, rows from the top, drawn again from its quads.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& error);
    // Pictures uploaded so far by this renderer.
    int uploadCount() const { return pictures_.uploadCount(); }
    // Bytes of released textures kept for pictures to come.
    std::size_t pooledBytes() const { return pictures_.pooledBytes(); }
    // Frames shown in part so far.
    int partFrameCount() const { return partFrames_; }
    // Frames drawn in part whose quads all landed on the pixels of the last frame's: nothing drawn.
    int unchangedFrameCount() const { return unchangedFrames_; }
    // Off: no layer of still quads is kept (benchmarks, for the cost without it).
    void setLayers(bool on) {
        layers_ = on;
        layerKeys_.clear();
    }
    // Frames begun from the layer of still quads.
    int layerFrameCount() const { return layerFrames_; }
    // Quads at the bottom a layer stands for at the least: fewer cost less to draw than to copy.
    static constexpr std::size_t kLeastLayerQuads = 2;
    // Bytes of the stretched copies kept, current and earlier ones.
    std::size_t scaledBytes() const { return pictures_.scaledBytes(); }
    // Quads drawn stretched by SDL from the picture itself, each frame anew, for want of a copy.
    int sdlStretchCount() const { return sdlStretches_; }
    // Stretched copies made, or finished, by the drawing of a frame rather than ahead of it.
    int drawingStretchCount() const { return pictures_.drawingStretchCount(); }
    // Every quad drawn by SDL's own calls, without the stretched copies and the turned quads drawn
    // here: the reference those must match.
    void setSdlDrawingOnly(bool only) { sdlDrawingOnly_ = only; }

    // The picture cache's budgets (sdl_picture_cache.h).
    static constexpr std::size_t kScaledBytesBudget = SdlPictureCache::kScaledBytesBudget;
    static constexpr std::size_t kEarlierCopies = SdlPictureCache::kEarlierCopies;

private:
    using Upload = SdlPictureCache::Upload;
    using ScaledCopy = SdlPictureCache::ScaledCopy;
    // What decides the pixels a quad paints, as this renderer places it: two quads with equal keys
    // over the same pixels paint the same.
    struct PixelKey {
        std::uint64_t picture = 0; // the upload's serial
        int kind = 0;              // 0 a copy, 1 a quarter turn, 2 two triangles
        int flip = 0;
        int alpha = 0;
        int at[8]{};
        bool operator==(const PixelKey&) const = default;
    };
    struct Quad {
        std::shared_ptr<Upload> texture;
        std::shared_ptr<ScaledCopy> scaled; // drawn in place of the picture: stretched to the quad's size
        Uint8 alpha = 255;
        bool axisAligned = false;
        // Turned by a quarter turn: drawn as a turned copy, since SDL's software renderer draws such
        // triangles as a plain copy, unturned.
        bool quarterTurn = false;
        double angle = 0;                      // quarter turn: degrees clockwise on screen
        SDL_FRect rect{};                      // axis-aligned or quarter turn: the unturned rectangle, in pixels
        SDL_RendererFlip flip = SDL_FLIP_NONE; // axis-aligned or quarter turn: mirrored by a negative scale
        SDL_Vertex vertices[4]{};              // otherwise: its corners, in pixels
        bool inPart = true;                    // a frame drawn in part: it meets the changed pixels
        SDL_FRect bounds{};                    // where it lands, in pixels
        bool sdlStretched = false;             // a copy SDL stretches as it draws it
        PixelKey key;
        SDL_Rect pixels{}; // every pixel it may paint
    };

    // True when the picture, drawn where `toWindow` puts it in a window of `windowPoints`, is drawn
    // from a copy stretched to `width` by `height` pixels.
    bool stretchedSize(const Texture& texture, const AffineTransform& toWindow, Size windowPoints, int& width,
                       int& height) const;
    void drawQuad(SDL_Renderer* renderer, const Quad& quad);
    void setPixelKey(Quad& quad) const;
    // The pixels where this frame's quads may paint otherwise than the last frame's; none when
    // every quad lands as it did.
    std::optional<SDL_Rect> pixelsChanged() const;
    // A frame drawn in part: which quads meet the part, or the frame drawn whole after all.
    void markPart();
    // The quads from the bottom that are as they were in the last frame.
    std::size_t stillQuads() const;
    // Where the frame's first quads are the layer's, its pixels copied into the window (the part
    // being drawn of it); the quads it stands for, 0 when it stands for none.
    std::size_t restoreLayer(SDL_Renderer* renderer);
    // The window as its first `quads` quads leave it, kept as the layer.
    void saveLayer(SDL_Renderer* renderer, std::size_t quads);
    // A turned quad blended straight into the software renderer's window surface, as SDL would
    // draw its two triangles; false where that is not the case at hand and SDL must draw it.
    bool blendTurnedQuad(SDL_Renderer* renderer, const Quad& quad);
    // A plain copy at the picture's own size (or its stretched copy's) drawn by the software
    // renderer's own loop into the window surface; false where SDL must draw it.
    bool copyQuad(SDL_Renderer* renderer, const Quad& quad);
    void clear(SDL_Renderer* renderer) const;
    // True when the quad, as this renderer rounds it, paints every pixel of the output opaquely.
    bool coversOutput(const Quad& quad) const;

    SdlWindow& window_;
    SdlPictureCache pictures_{window_};
    float scaleX_ = 1, scaleY_ = 1;
    float heightPoints_ = 0;
    bool inFrame_ = false;
    bool haveFrame_ = false;
    bool mayKeepBackground_ = false;
    // A frame drawn in part: only this rectangle of pixels is drawn and shown again. Such a frame is
    // drawn at its end, once every quad is known, and whole if one of them needs it.
    bool part_ = false;
    SDL_Rect partPixels_{};
    bool sdlDrawingOnly_ = false;
    int partFrames_ = 0;
    int sdlStretches_ = 0;
    // The current (or last) frame, in drawing order, and the one before it.
    std::vector<Quad> quads_;
    struct Shown {
        PixelKey key;
        SDL_Rect pixels;
    };
    std::vector<Shown> last_;
    SDL_Point framePixels_{}, lastPixels_{};
    int unchangedFrames_ = 0;
    // The software renderer's layer: the window's pixels as the quads at the bottom of a frame
    // leave it, quads that stood still from one frame to the next (a close-up's backdrop under a
    // part that moves, the finale's room and panel under the falling pieces). A frame that begins
    // with the same quads starts from a copy of it and draws only the rest.
    std::vector<std::uint32_t> layer_;
    SDL_Point layerSize_{};
    std::vector<PixelKey> layerKeys_;
    int layerFrames_ = 0;
    bool layers_ = true;
};

// Writes RGBA pixels (rows from the top) as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

} // namespace engine
