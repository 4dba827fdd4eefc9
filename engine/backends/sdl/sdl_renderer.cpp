#include "sdl_renderer.h"

#include "sdl_window.h"
#include "software_copy.h"
#include "software_triangle.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kFlat = 1e-6f;

// Where an unturned picture lands, in pixels, before any rounding.
SDL_FRect PlacedRect(const Texture& texture, const AffineTransform& toWindow, float scaleX, float scaleY,
                     float heightPoints) {
    auto toPixels = [&](Vec2 p) { return SDL_FPoint{p.x * scaleX, (heightPoints - p.y) * scaleY}; };
    // Content space has y up with (0, 0) at the picture's bottom-left, so the picture's top row
    // (texture v = 0) sits at content y = height.
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const SDL_FPoint bottomLeft = toPixels(toWindow.apply({0, 0}));
    const SDL_FPoint topRight = toPixels(toWindow.apply({w, h}));
    return {std::min(bottomLeft.x, topRight.x), std::min(bottomLeft.y, topRight.y),
            std::fabs(topRight.x - bottomLeft.x), std::fabs(topRight.y - bottomLeft.y)};
}

// The size of the stretched copy an unturned, unmirrored picture placed at `rect` is drawn from;
// false when it is drawn as it is (its own size) or not at all (no pixels). SDL's software renderer
// places a copy at whole pixels, its size truncated.
bool StretchedCopySize(const Texture& texture, const SDL_FRect& rect, int& width, int& height) {
    width = static_cast<int>(rect.w);
    height = static_cast<int>(rect.h);
    return width > 0 && height > 0 && (width != texture.width || height != texture.height);
}

bool IsAxisAligned(const AffineTransform& toWindow) {
    return std::fabs(toWindow.b) < kFlat && std::fabs(toWindow.c) < kFlat;
}

} // namespace

bool SdlRenderer::stretchedSize(const Texture& texture, const AffineTransform& toWindow, Size windowPoints, int& width,
                                int& height) const {
    if (!IsAxisAligned(toWindow) || toWindow.a < 0 || toWindow.d < 0) return false;
    if (windowPoints.width <= 0 || windowPoints.height <= 0) return false;
    const SDL_Point pixels = window_.sizeInPixels();
    const SDL_FRect rect = PlacedRect(texture, toWindow, static_cast<float>(pixels.x) / windowPoints.width,
                                      static_cast<float>(pixels.y) / windowPoints.height, windowPoints.height);
    return StretchedCopySize(texture, rect, width, height);
}

bool SdlRenderer::isPrepared(const Texture& texture, const AffineTransform& toWindow, Size windowPoints) const {
    const auto& context = window_.renderContext();
    if (!context) return true;
    const auto up = SdlPictureCache::uploadOf(texture, context);
    int width = 0, height = 0;
    if (!up || !up->complete || !up->readable || !up->texture ||
        !stretchedSize(texture, toWindow, windowPoints, width, height))
        return true;
    return pictures_.isStretchReady(*up, width, height);
}

std::size_t SdlRenderer::prepareAhead(const Texture& texture, const AffineTransform& toWindow, Size windowPoints,
                                      std::size_t budgetBytes) {
    if (isPrepared(texture, toWindow, windowPoints)) return 0;
    const auto& context = window_.renderContext();
    const auto up = SdlPictureCache::uploadOf(texture, context);
    int width = 0, height = 0;
    // isPrepared said no, so there is a size; but a copy of no size has no rows to write.
    if (!stretchedSize(texture, toWindow, windowPoints, width, height) || width <= 0 || height <= 0) return 0;
    return pictures_.stretchAhead(*up, width, height, context, budgetBytes);
}

bool SdlRenderer::isUploaded(const Texture& texture) const {
    const auto& context = window_.renderContext();
    if (!context) return true;
    const auto up = SdlPictureCache::uploadOf(texture, context);
    return up && up->complete;
}

std::size_t SdlRenderer::uploadAhead(const Texture& texture, std::size_t budgetBytes) {
    const auto& context = window_.renderContext();
    if (!context) return 0;
    return pictures_.uploadAhead(texture, context, budgetBytes);
}

bool SdlRenderer::keepsLastFrame() const {
    const auto& context = window_.renderContext();
    return context && haveFrame_ && !inFrame_ && SDL_strcmp(context->info.name, "software") == 0;
}

void SdlRenderer::beginPartFrame(Size windowPoints, bool clear, const Rect& changed) {
    beginFrame(windowPoints, clear);
    if (!inFrame_) return;
    const SDL_Point pixels = window_.sizeInPixels();
    // Two pixels more on every side: linear filtering reaches a pixel beyond a picture's edge.
    constexpr int kMargin = 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(changed.minX() * scaleX_)) - kMargin);
    const int x1 = std::min(pixels.x, static_cast<int>(std::ceil(changed.maxX() * scaleX_)) + kMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor((heightPoints_ - changed.maxY()) * scaleY_)) - kMargin);
    const int y1 =
        std::min(pixels.y, static_cast<int>(std::ceil((heightPoints_ - changed.minY()) * scaleY_)) + kMargin);
    part_ = true;
    partPixels_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderer::beginFrame(Size windowPoints, bool clear) {
    // What the window shows now, for the next frame drawn in part to be told apart from.
    if (inFrame_ || !haveFrame_) {
        last_.clear();
    } else {
        last_.clear();
        for (const Quad& q : quads_)
            last_.push_back({q.key, q.pixels});
        lastPixels_ = framePixels_;
    }
    quads_.clear();
    part_ = false;
    const auto& context = window_.renderContext();
    inFrame_ = context != nullptr && windowPoints.width > 0 && windowPoints.height > 0;
    if (!inFrame_) return;
    SDL_Point pixels = window_.sizeInPixels();
    framePixels_ = pixels;
    scaleX_ = static_cast<float>(pixels.x) / windowPoints.width;
    scaleY_ = static_cast<float>(pixels.y) / windowPoints.height;
    heightPoints_ = windowPoints.height;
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

void SdlRenderer::clear(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (!part_) {
        SDL_RenderClear(renderer);
        return;
    }
    // SDL_RenderClear ignores the clip rectangle.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &partPixels_);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) {
    if (!inFrame_) return;
    if (opacity <= 0) return;
    const auto& context = window_.renderContext();
    auto up = pictures_.upload(texture, context);
    if (!up->texture) return;

    Quad& quad = quads_.emplace_back();
    quad.texture = std::move(up);
    quad.alpha = static_cast<Uint8>(opacity > 255 ? 255 : opacity);
    auto toPixels = [&](Vec2 p) { return SDL_FPoint{p.x * scaleX_, (heightPoints_ - p.y) * scaleY_}; };

    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    quad.axisAligned = IsAxisAligned(toWindow);
    if (quad.axisAligned) {
        quad.rect = PlacedRect(texture, toWindow, scaleX_, scaleY_, heightPoints_);
        int flip = SDL_FLIP_NONE;
        if (toWindow.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (toWindow.d < 0) flip |= SDL_FLIP_VERTICAL;
        quad.flip = static_cast<SDL_RendererFlip>(flip);
        int copyWidth = 0, copyHeight = 0;
        if (quad.flip == SDL_FLIP_NONE && StretchedCopySize(texture, quad.rect, copyWidth, copyHeight))
            quad.scaled = pictures_.scaledCopy(*quad.texture, copyWidth, copyHeight, context);
    } else {
        const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            quad.vertices[i] = {toPixels(toWindow.apply(corners[i])), {255, 255, 255, quad.alpha}, uv[i]};
        quad.quarterTurn = std::fabs(toWindow.a) < kFlat && std::fabs(toWindow.d) < kFlat;
        if (quad.quarterTurn) {
            // The picture's x axis runs along the screen's y axis and its y axis along x. Unturned,
            // its x axis points right and its up points up; turning clockwise by 90 degrees (screen
            // y down) takes them to down and right, by -90 to up and left.
            const SDL_FPoint centre = toPixels(toWindow.apply({w / 2, h / 2}));
            const float width = w * std::fabs(toWindow.b) * scaleY_, height = h * std::fabs(toWindow.c) * scaleX_;
            quad.rect = {centre.x - width / 2, centre.y - height / 2, width, height};
            const bool xDown = toWindow.b < 0;
            quad.angle = xDown ? 90 : -90;
            const bool upRight = toWindow.c > 0;
            quad.flip = xDown == upRight ? SDL_FLIP_NONE : SDL_FLIP_VERTICAL;
        }
    }
    quad.bounds = quad.rect;
    if (!quad.axisAligned) {
        float x0 = quad.vertices[0].position.x, x1 = x0, y0 = quad.vertices[0].position.y, y1 = y0;
        for (const SDL_Vertex& v : quad.vertices) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        quad.bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    // SDL stretches a copy whose size, truncated to whole pixels, is not the picture's.
    quad.sdlStretched =
        quad.axisAligned && !quad.scaled &&
        (static_cast<int>(quad.rect.w) != texture.width || static_cast<int>(quad.rect.h) != texture.height);
    setPixelKey(quad);
}

void SdlRenderer::setPixelKey(Quad& quad) const {
    PixelKey& k = quad.key;
    k.picture = quad.texture->serial;
    k.alpha = quad.alpha;
    k.flip = quad.flip;
    const auto truncated = [](float v) { return static_cast<int>(v); };
    if (quad.axisAligned) {
        // SDL's software renderer copies to whole pixels, position and size truncated, and what a
        // picture stretched to a size looks like depends on nothing else.
        k.kind = 0;
        k.at[0] = truncated(quad.rect.x), k.at[1] = truncated(quad.rect.y);
        k.at[2] = truncated(quad.rect.w), k.at[3] = truncated(quad.rect.h);
        quad.pixels = {k.at[0], k.at[1], std::max(0, k.at[2]), std::max(0, k.at[3])};
        return;
    }
    if (quad.quarterTurn) {
        // Turned by SDL from its exact rectangle.
        k.kind = 1;
        SDL_memcpy(&k.at[0], &quad.rect, sizeof quad.rect);
        k.at[4] = quad.angle > 0 ? 1 : -1;
    } else {
        // Triangles on corners truncated to whole pixels, as SDL keeps them.
        k.kind = 2;
        for (int i = 0; i < 4; ++i)
            k.at[2 * i] = truncated(quad.vertices[i].position.x),
                     k.at[2 * i + 1] = truncated(quad.vertices[i].position.y);
    }
    // A pixel more on every side than the corners reach.
    const SDL_FRect& b = quad.bounds;
    const int x0 = static_cast<int>(std::floor(b.x)) - 1, y0 = static_cast<int>(std::floor(b.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(b.x + b.w)) + 1, y1 = static_cast<int>(std::ceil(b.y + b.h)) + 1;
    quad.pixels = {x0, y0, x1 - x0, y1 - y0};
}

std::optional<SDL_Rect> SdlRenderer::pixelsChanged() const {
    SDL_Rect changed{};
    bool any = false;
    const auto add = [&](const SDL_Rect& r) {
        if (r.w <= 0 || r.h <= 0) return;
        if (!any)
            changed = r;
        else
            SDL_UnionRect(&changed, &r, &changed);
        any = true;
    };
    const std::size_t n = quads_.size(), m = last_.size();
    if (n == m) {
        for (std::size_t i = 0; i < n; ++i)
            if (!(quads_[i].key == last_[i].key)) add(quads_[i].pixels), add(last_[i].pixels);
    } else {
        std::size_t a = 0, b = 0, a1 = n, b1 = m;
        while (a < a1 && b < b1 && quads_[a].key == last_[b].key)
            ++a, ++b;
        while (a1 > a && b1 > b && quads_[a1 - 1].key == last_[b1 - 1].key)
            --a1, --b1;
        for (std::size_t i = a; i < a1; ++i)
            add(quads_[i].pixels);
        for (std::size_t j = b; j < b1; ++j)
            add(last_[j].pixels);
    }
    if (!any) return std::nullopt;
    return changed;
}

void SdlRenderer::markPart() {
    const SDL_Rect& p = partPixels_;
    const float px0 = static_cast<float>(p.x), px1 = static_cast<float>(p.x + p.w);
    const float py0 = static_cast<float>(p.y), py1 = static_cast<float>(p.y + p.h);
    for (Quad& quad : quads_) {
        // Drawn only where it meets the changed pixels.
        const SDL_FRect& bounds = quad.bounds;
        quad.inPart = !(bounds.x > px1 || bounds.x + bounds.w < px0 || bounds.y > py1 || bounds.y + bounds.h < py0);
        const bool cut = bounds.x < px0 || bounds.x + bounds.w > px1 || bounds.y < py0 || bounds.y + bounds.h > py1;
        // SDL stretches only the clipped part of a stretched copy, sampling the picture a little
        // differently from the whole copy: such a frame is drawn whole after all.
        if (quad.inPart && cut && quad.sdlStretched) {
            part_ = false;
            return;
        }
    }
}

bool SdlRenderer::copyQuad(SDL_Renderer* renderer, const Quad& quad) {
    Upload& up = *quad.texture;
    if (sdlDrawingOnly_ || !up.readable || !quad.axisAligned || quad.flip != SDL_FLIP_NONE) return false;
    SDL_Texture* texture = quad.scaled ? quad.scaled->texture : up.texture;
    const int width = quad.scaled ? quad.scaled->width : up.width;
    const int height = quad.scaled ? quad.scaled->height : up.height;
    // SDL places a copy at whole pixels, position and size truncated; any other size it stretches.
    if (static_cast<int>(quad.rect.w) != width || static_cast<int>(quad.rect.h) != height) return false;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return false;
    SDL_Surface* surface = XrgbSurface(window_.sdlWindow());
    if (!surface) return false;
    // Whatever SDL still has queued lands first.
    SDL_RenderFlush(renderer);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SoftwareTarget target{
        static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, {0, 0, surface->w, surface->h}};
    if (part_ && !SDL_IntersectRect(&target.clip, &partPixels_, &target.clip)) target.clip.w = target.clip.h = 0;
    const SoftwarePicture picture{static_cast<const std::uint32_t*>(pixels), pitch / 4, width, height,
                                  up.format == SDL_PIXELFORMAT_RGB888};
    CopyPicture(picture, static_cast<int>(quad.rect.x), static_cast<int>(quad.rect.y), target, quad.alpha);
    SDL_UnlockTexture(texture);
    return true;
}

void SdlRenderer::drawQuad(SDL_Renderer* renderer, const Quad& quad) {
    if (copyQuad(renderer, quad)) return;
    if (quad.sdlStretched && !sdlDrawingOnly_) ++sdlStretches_;
    SDL_Texture* texture = quad.scaled && !sdlDrawingOnly_ ? quad.scaled->texture : quad.texture->texture;
    if (sdlDrawingOnly_) texture = pictures_.asRgba(*quad.texture);
    // An opaque picture at full opacity replaces what is under it: no blending to pay for. Only
    // for copies: SDL's software triangles without blending read past the picture's last texel.
    SDL_SetTextureBlendMode(texture, quad.axisAligned && quad.texture->opaque && quad.alpha == 255
                                         ? SDL_BLENDMODE_NONE
                                         : SDL_BLENDMODE_BLEND);
    if (quad.axisAligned || quad.quarterTurn) {
        SDL_SetTextureAlphaMod(texture, quad.alpha);
        SDL_RenderCopyExF(renderer, texture, nullptr, &quad.rect, quad.angle, nullptr, quad.flip);
    } else {
        // Vertex alpha alone sets the opacity.
        SDL_SetTextureAlphaMod(texture, 255);
        if (blendTurnedQuad(renderer, quad)) return;
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, quad.vertices, 4, indices, 6);
    }
}

bool SdlRenderer::blendTurnedQuad(SDL_Renderer* renderer, const Quad& quad) {
    const Upload& up = *quad.texture;
    if (sdlDrawingOnly_ || !up.readable) return false;
    // SDL copies a quad whose corners make an upright rectangle as a rectangle instead: corners on
    // two columns and two rows at the most (a square turned by 45 degrees, on three, is triangles).
    const auto onTwoAtMost = [&](auto coordinate) {
        float first = coordinate(quad.vertices[0].position), second = first;
        for (const SDL_Vertex& v : quad.vertices) {
            const float c = coordinate(v.position);
            if (c == first) continue;
            if (second != first && c != second) return false;
            second = c;
        }
        return true;
    };
    if (onTwoAtMost([](SDL_FPoint p) { return p.x; }) && onTwoAtMost([](SDL_FPoint p) { return p.y; })) return false;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return false;
    // Whatever SDL still has queued lands first, on the surface it draws into.
    SDL_RenderFlush(renderer);
    SDL_Surface* surface = XrgbSurface(window_.sdlWindow());
    if (!surface) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(up.texture, nullptr, &pixels, &pitch) != 0) return false;

    SoftwareTarget target{
        static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, {0, 0, surface->w, surface->h}};
    if (part_ && !SDL_IntersectRect(&target.clip, &partPixels_, &target.clip)) target.clip.w = target.clip.h = 0;
    const SoftwarePicture picture{static_cast<const std::uint32_t*>(pixels), pitch / 4, up.width, up.height,
                                  up.format == SDL_PIXELFORMAT_RGB888};
    // As SDL keeps them: corners at whole pixels on a doubled grid, texture coordinates in texels.
    SDL_Point corners[4], texels[4];
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& v = quad.vertices[i];
        corners[i] = {static_cast<int>(v.position.x) * 2, static_cast<int>(v.position.y) * 2};
        texels[i] = {static_cast<int>(v.tex_coord.x * static_cast<float>(up.width)),
                     static_cast<int>(v.tex_coord.y * static_cast<float>(up.height))};
    }
    // The two triangles SDL_RenderGeometry is given, in its order.
    static constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : kTriangles) {
        SDL_Point triangleTexels[3] = {texels[t[0]], texels[t[1]], texels[t[2]]};
        const SDL_Point triangleCorners[3] = {corners[t[0]], corners[t[1]], corners[t[2]]};
        BlendTriangle(picture, triangleTexels, target, triangleCorners, quad.alpha);
    }
    SDL_UnlockTexture(up.texture);
    return true;
}

void SdlRenderer::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    haveFrame_ = true;
    // Drawn now that it is known whether the frame can be drawn in part, and where: where the
    // quads as this renderer places them at whole pixels differ from the last frame's. A frame
    // whose every quad lands on the same pixels draws nothing and shows nothing again.
    SDL_Renderer* renderer = window_.renderContext()->renderer;
    if (part_ && lastPixels_.x == framePixels_.x && lastPixels_.y == framePixels_.y && !last_.empty()) {
        const std::optional<SDL_Rect> changed = pixelsChanged();
        SDL_Rect within{};
        if (!changed || !SDL_IntersectRect(&partPixels_, &*changed, &within)) {
            part_ = false;
            ++unchangedFrames_;
            return;
        }
        partPixels_ = within;
    }
    if (part_) markPart();
    if (part_) SDL_RenderSetClipRect(renderer, &partPixels_);
    std::size_t from = restoreLayer(renderer);
    if (from == 0 && !(mayKeepBackground_ && !quads_.empty() && coversOutput(quads_[0]))) clear(renderer);
    // The quads that stood still since the last frame, from the bottom, go into the layer.
    const std::size_t still = part_ || !layers_ ? 0 : stillQuads();
    if (still >= kLeastLayerQuads && still > from) {
        for (std::size_t i = from; i < still; ++i)
            drawQuad(renderer, quads_[i]);
        saveLayer(renderer, still);
        from = still;
    }
    for (std::size_t i = from; i < quads_.size(); ++i)
        if (!part_ || quads_[i].inPart) drawQuad(renderer, quads_[i]);
    if (part_) {
        part_ = false;
        SDL_RenderSetClipRect(renderer, nullptr);
        // The software renderer's present shows the whole window surface: show only the part.
        SDL_RenderFlush(renderer);
        if (partPixels_.w > 0 && partPixels_.h > 0) SDL_UpdateWindowSurfaceRects(window_.sdlWindow(), &partPixels_, 1);
        ++partFrames_;
        return;
    }
    SDL_RenderPresent(renderer);
}

std::size_t SdlRenderer::stillQuads() const {
    if (lastPixels_.x != framePixels_.x || lastPixels_.y != framePixels_.y) return 0;
    std::size_t n = 0;
    while (n < quads_.size() && n < last_.size() && quads_[n].key == last_[n].key)
        ++n;
    return n;
}

std::size_t SdlRenderer::restoreLayer(SDL_Renderer* renderer) {
    const std::size_t n = layerKeys_.size();
    SDL_Surface* surface = XrgbSurface(window_.sdlWindow());
    bool usable = n > 0 && !sdlDrawingOnly_ && surface && layerSize_.x == surface->w && layerSize_.y == surface->h &&
                  n <= quads_.size();
    for (std::size_t i = 0; usable && i < n; ++i)
        usable = quads_[i].key == layerKeys_[i];
    if (!usable) {
        layerKeys_.clear();
        return 0;
    }
    SDL_Rect area{0, 0, surface->w, surface->h};
    if (part_ && !SDL_IntersectRect(&area, &partPixels_, &area)) return n;
    SDL_RenderFlush(renderer);
    const std::size_t rowBytes = static_cast<std::size_t>(area.w) * 4;
    for (int y = area.y; y < area.y + area.h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                        static_cast<std::ptrdiff_t>(area.x) * 4,
                    layer_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w) + area.x,
                    rowBytes);
    ++layerFrames_;
    return n;
}

void SdlRenderer::saveLayer(SDL_Renderer* renderer, std::size_t quads) {
    SDL_Surface* surface = XrgbSurface(window_.sdlWindow());
    if (!surface || sdlDrawingOnly_) return;
    SDL_RenderFlush(renderer);
    layer_.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(layer_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w),
                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::size_t>(surface->w) * 4);
    layerSize_ = {surface->w, surface->h};
    layerKeys_.clear();
    for (std::size_t i = 0; i < quads; ++i)
        layerKeys_.push_back(quads_[i].key);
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
