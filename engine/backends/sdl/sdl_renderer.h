// Draws the engine's textured quads into the window with SDL's geometry rendering: each sprite is
// two triangles placed by its exact affine transform, tinted by its opacity as vertex alpha, with
// linear filtering. Window points become pixels by the window's density.
//
// A picture is uploaded the first time it is drawn and kept in its Texture's renderer handle until
// the Texture goes. Handles outlive nothing: when the window (and its SDL renderer) is gone, a
// handle frees nothing, and a handle from an earlier window is uploaded again.
//
// endFrame() presents. The frame's quads are kept until the next one, so that screenshot() can
// draw them again into the back buffer and read it back, at no cost to ordinary frames.
#pragma once

#include "engine/backend/render_backend.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SdlWindow;
struct SdlRenderContext;

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SdlWindow& window) : window_(window) {}

    void beginFrame(Size windowPoints) override;
    void drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) override;
    void endFrame() override;
    bool screenshot(const std::string& path, std::string& error) override;

    // The last frame as RGBA pixels, rows from the top, drawn again from its quads.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& error);
    // Pictures uploaded so far by this renderer.
    int uploadCount() const { return uploads_; }

    struct Upload;

private:
    std::shared_ptr<Upload> upload(const Texture& texture, const std::shared_ptr<SdlRenderContext>& context);
    void drawQuads(SDL_Renderer* renderer);

    SdlWindow& window_;
    float scaleX_ = 1, scaleY_ = 1;
    float heightPoints_ = 0;
    bool inFrame_ = false;
    bool haveFrame_ = false;
    int uploads_ = 0;
    // The current (or last) frame: four vertices per quad, and each quad's texture.
    std::vector<SDL_Vertex> vertices_;
    std::vector<std::shared_ptr<Upload>> quadTextures_;
};

// Writes RGBA pixels (rows from the top) as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

} // namespace engine
