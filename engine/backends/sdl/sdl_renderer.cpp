#include "sdl_renderer.h"

#include "sdl_window.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct SdlRenderer::Upload {
    SDL_Texture* texture = nullptr; // null: the upload failed, draw nothing
    bool opaque = false;
    std::weak_ptr<SdlRenderContext> owner;

    Upload() = default;
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;
    ~Upload() {
        // An expired owner has destroyed its textures along with itself.
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    }
};

std::shared_ptr<SdlRenderer::Upload> SdlRenderer::upload(const Texture& texture,
                                                         const std::shared_ptr<SdlRenderContext>& context) {
    // The only handles in a desktop process are this renderer's uploads.
    if (auto mine = std::static_pointer_cast<Upload>(texture.rendererHandle)) {
        if (!mine->owner.owner_before(context) && !context.owner_before(mine->owner) && !mine->owner.expired())
            return mine;
    }
    auto up = std::make_shared<Upload>();
    up->owner = context;
    TextureCache& cache = Engine::get().textures();
    const std::vector<std::uint8_t>& rgba = cache.pixels(texture);
    if (texture.width > 0 && texture.height > 0 &&
        rgba.size() >= static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4) {
        up->texture = SDL_CreateTexture(context->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        texture.width, texture.height);
    }
    if (up->texture) {
        SDL_UpdateTexture(up->texture, nullptr, rgba.data(), texture.width * 4);
        SDL_SetTextureBlendMode(up->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up->texture, SDL_ScaleModeLinear);
        up->opaque = texture.opaque;
        ++uploads_;
        // The renderer has its own copy now.
        cache.releasePixels(texture);
    } else {
        logWarning("sdl: cannot upload \"%s\" (%dx%d): %s; it is not drawn", texture.file.c_str(), texture.width,
                   texture.height, SDL_GetError());
    }
    texture.rendererHandle = up;
    return up;
}

void SdlRenderer::beginFrame(Size windowPoints, bool clear) {
    quads_.clear();
    const auto& context = window_.renderContext();
    inFrame_ = context != nullptr && windowPoints.width > 0 && windowPoints.height > 0;
    if (!inFrame_) return;
    SDL_Point pixels = window_.sizeInPixels();
    scaleX_ = static_cast<float>(pixels.x) / windowPoints.width;
    scaleY_ = static_cast<float>(pixels.y) / windowPoints.height;
    heightPoints_ = windowPoints.height;
    // Cleared when the first quad turns out not to cover every pixel.
    clearPending_ = true;
    mayKeepBackground_ = !clear;
}

bool SdlRenderer::coversOutput(const Quad& quad) const {
    if (!quad.axisAligned || quad.alpha != 255 || !quad.texture->opaque) return false;
    const SDL_Point pixels = window_.sizeInPixels();
    const SDL_FRect& r = quad.rect;
    // Whole pixels as any renderer rounds them: the software one truncates position and size.
    auto covers = [](float at, float size, int span) {
        return at <= 0 && at + size >= static_cast<float>(span) &&
               static_cast<int>(at) + static_cast<int>(size) >= span;
    };
    return covers(r.x, r.w, pixels.x) && covers(r.y, r.h, pixels.y);
}

void SdlRenderer::clear(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void SdlRenderer::drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) {
    if (!inFrame_) return;
    if (opacity <= 0) return;
    const auto& context = window_.renderContext();
    auto up = upload(texture, context);
    if (!up->texture) return;

    Quad& quad = quads_.emplace_back();
    quad.texture = std::move(up);
    quad.alpha = static_cast<Uint8>(opacity > 255 ? 255 : opacity);
    auto toPixels = [&](Vec2 p) { return SDL_FPoint{p.x * scaleX_, (heightPoints_ - p.y) * scaleY_}; };

    // Content space has y up with (0, 0) at the picture's bottom-left, so the picture's top row
    // (texture v = 0) sits at content y = height.
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    constexpr float kFlat = 1e-6f;
    quad.axisAligned = std::fabs(toWindow.b) < kFlat && std::fabs(toWindow.c) < kFlat;
    if (quad.axisAligned) {
        SDL_FPoint bottomLeft = toPixels(toWindow.apply({0, 0}));
        SDL_FPoint topRight = toPixels(toWindow.apply({w, h}));
        quad.rect = {std::min(bottomLeft.x, topRight.x), std::min(bottomLeft.y, topRight.y),
                     std::fabs(topRight.x - bottomLeft.x), std::fabs(topRight.y - bottomLeft.y)};
        int flip = SDL_FLIP_NONE;
        if (toWindow.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (toWindow.d < 0) flip |= SDL_FLIP_VERTICAL;
        quad.flip = static_cast<SDL_RendererFlip>(flip);
    } else {
        const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            quad.vertices[i] = {toPixels(toWindow.apply(corners[i])), {255, 255, 255, quad.alpha}, uv[i]};
    }
    if (clearPending_) {
        clearPending_ = false;
        if (!(mayKeepBackground_ && coversOutput(quad))) clear(context->renderer);
    }
    drawQuad(context->renderer, quad);
}

void SdlRenderer::drawQuad(SDL_Renderer* renderer, const Quad& quad) {
    SDL_Texture* texture = quad.texture->texture;
    // An opaque picture at full opacity replaces what is under it: no blending to pay for. Only
    // for copies: SDL's software triangles without blending read past the picture's last texel.
    SDL_SetTextureBlendMode(texture, quad.axisAligned && quad.texture->opaque && quad.alpha == 255
                                         ? SDL_BLENDMODE_NONE
                                         : SDL_BLENDMODE_BLEND);
    if (quad.axisAligned) {
        SDL_SetTextureAlphaMod(texture, quad.alpha);
        SDL_RenderCopyExF(renderer, texture, nullptr, &quad.rect, 0, nullptr, quad.flip);
    } else {
        // Vertex alpha alone sets the opacity.
        SDL_SetTextureAlphaMod(texture, 255);
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, quad.vertices, 4, indices, 6);
    }
}

void SdlRenderer::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    haveFrame_ = true;
    SDL_Renderer* renderer = window_.renderContext()->renderer;
    if (clearPending_) clear(renderer);
    clearPending_ = false;
    SDL_RenderPresent(renderer);
}

bool SdlRenderer::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& error) {
    const auto& context = window_.renderContext();
    if (!context) {
        error = "there is no window to read";
        return false;
    }
    if (!haveFrame_ || inFrame_) {
        error = "no frame has been drawn yet";
        return false;
    }
    // After a present the back buffer holds nothing reliable: draw the frame into it again.
    SDL_Renderer* renderer = context->renderer;
    clear(renderer);
    for (const Quad& quad : quads_)
        drawQuad(renderer, quad);
    SDL_Point pixels = window_.sizeInPixels();
    width = pixels.x;
    height = pixels.y;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (width <= 0 || height <= 0 ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        error = std::string("cannot read the frame back: ") + SDL_GetError();
        return false;
    }
    // What the window shows is opaque, whatever alpha the back buffer kept.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool SdlRenderer::screenshot(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!readFrame(rgba, width, height, error)) return false;
    if (!writePng(path, width, height, rgba.data())) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace engine
