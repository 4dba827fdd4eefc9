#include "sdl_renderer.h"

#include "sdl_window.h"
#include "software_copy.h"
#include "software_stretch.h"
#include "software_triangle.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

bool IsSoftware(const SdlRenderContext& context) { return SDL_strcmp(context.info.name, "software") == 0; }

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

bool RendererTakes(const SdlRenderContext& context, Uint32 format) {
    for (Uint32 i = 0; i < context.info.num_texture_formats; ++i)
        if (context.info.texture_formats[i] == format) return true;
    return false;
}

// The software renderer's window surface, where it is one the renderer's own loops draw into.
SDL_Surface* XrgbSurface(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) return nullptr;
    return surface;
}

} // namespace

// The format a picture is uploaded in. An opaque one takes the window's own format, so that
// drawing it is a plain copy rather than a conversion of every pixel. One with alpha takes
// ARGB8888, the layout renderers blend fastest, except on the software renderer: there SDL's fast
// blend for that layout rounds differently from the blend it draws RGBA32 pictures with (a level
// off in one case of six), so such pictures stay RGBA32 and the renderer's own copy loop blends
// them, four pixels at a time, with SDL's arithmetic.
Uint32 SdlRenderer::formatFor(const Texture& texture, const SdlRenderContext& context) const {
    if (IsSoftware(context)) {
        return texture.opaque && XrgbSurface(window_.sdlWindow()) ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32;
    }
    if (texture.opaque) {
        const Uint32 own = SDL_GetWindowPixelFormat(window_.sdlWindow());
        if ((own == SDL_PIXELFORMAT_RGB888 || own == SDL_PIXELFORMAT_BGR888) && RendererTakes(context, own)) return own;
    }
    return RendererTakes(context, SDL_PIXELFORMAT_ARGB8888) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
}

// A picture stretched once to the size it is drawn at, drawn from then on by a plain copy. SDL's
// software renderer stretches a picture into a scratch surface of the drawn size and copies that
// with the picture's blending, every time it is drawn; this is that scratch surface, kept.
struct SdlRenderer::ScaledCopy {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // Made a band of rows at a time where it can be; drawn only once every row is written.
    std::unique_ptr<LinearStretch> stretch;
    int rows = 0;
    bool complete() const { return rows == height; }
    // Made by SDL for it, every byte cleared, rather than taken again from the pool.
    bool madeNew = false;
    std::weak_ptr<SdlRenderContext> owner;
    std::shared_ptr<std::size_t> bytesKept; // the renderer's running total, shared with every copy
    std::shared_ptr<SdlTexturePool> pool;

    ScaledCopy() = default;
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;
    ~ScaledCopy() {
        pool->giveBack(owner, texture);
        *bytesKept -= bytes();
    }
    std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

struct SdlRenderer::Upload : std::enable_shared_from_this<Upload> {
    SDL_Texture* texture = nullptr; // null: the upload failed, draw nothing
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    // Told apart from every other upload of this process, the ones gone included.
    std::uint64_t serial = 0;
    int width = 0, height = 0;
    bool opaque = false;
    // The picture as RGBA32, for drawing by SDL's calls alone as every picture was once drawn;
    // made only when asked for.
    SDL_Texture* asRgba = nullptr;
    // The software renderer's pictures are made streaming, which there costs nothing more and lets
    // their pixels be read for the stretched copies.
    bool readable = false;
    std::shared_ptr<ScaledCopy> scaled; // the last size it was stretched to, if any
    // Whole copies of small sizes it was stretched to before, the most recent last: a picture that
    // pulses through a few sizes is stretched once for each.
    std::vector<std::shared_ptr<ScaledCopy>> earlier;
    std::shared_ptr<std::size_t> earlierBytes; // the renderer's total of earlier copies
    // Rows from the top written so far; a picture is ready to draw once all are.
    int rows = 0;
    bool complete = false;
    // Made by SDL for it, every byte cleared, rather than taken again from the pool.
    bool madeNew = false;
    std::weak_ptr<SdlRenderContext> owner;
    std::shared_ptr<SdlTexturePool> pool;

    // Drops the `n` earliest of the earlier copies.
    void dropEarlier(std::size_t n) {
        n = std::min(n, earlier.size());
        if (!earlierBytes) return;
        for (std::size_t i = 0; i < n; ++i)
            *earlierBytes -= earlier[i]->bytes();
        earlier.erase(earlier.begin(), earlier.begin() + static_cast<std::ptrdiff_t>(n));
    }

    Upload() = default;
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;
    ~Upload() {
        dropEarlier(earlier.size());
        pool->giveBack(owner, texture);
        if (asRgba && !owner.expired()) SDL_DestroyTexture(asRgba);
    }
};

std::shared_ptr<SdlRenderer::Upload> SdlRenderer::uploadOf(const Texture& texture,
                                                           const std::shared_ptr<SdlRenderContext>& context) {
    // The only handles in a desktop process are this renderer's uploads.
    auto mine = std::static_pointer_cast<Upload>(texture.rendererHandle);
    if (mine && !mine->owner.owner_before(context) && !context.owner_before(mine->owner) && !mine->owner.expired())
        return mine;
    return nullptr;
}

std::shared_ptr<SdlRenderer::Upload> SdlRenderer::startUpload(const Texture& texture,
                                                              const std::shared_ptr<SdlRenderContext>& context) {
    auto up = std::make_shared<Upload>();
    static std::uint64_t uploadsMade = 0;
    up->serial = ++uploadsMade;
    up->owner = context;
    up->pool = pool_;
    up->earlierBytes = earlierBytes_;
    const std::vector<std::uint8_t>& rgba = Engine::get().textures().pixels(texture);
    if (texture.width > 0 && texture.height > 0 &&
        rgba.size() >= static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4) {
        up->readable = IsSoftware(*context);
        up->format = formatFor(texture, *context);
        const int access = up->readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        up->texture = pool_->take(context, up->format, access, texture.width, texture.height);
        if (!up->texture) {
            up->texture = SDL_CreateTexture(context->renderer, up->format, access, texture.width, texture.height);
            up->madeNew = true;
        }
    }
    if (up->texture) {
        up->width = texture.width;
        up->height = texture.height;
        SDL_SetTextureBlendMode(up->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up->texture, SDL_ScaleModeLinear);
        up->opaque = texture.opaque;
    } else {
        up->complete = true;
        logWarning("sdl: cannot upload \"%s\" (%dx%d): %s; it is not drawn", texture.file.c_str(), texture.width,
                   texture.height, SDL_GetError());
    }
    texture.rendererHandle = up;
    return up;
}

std::size_t SdlRenderer::uploadRows(Upload& up, const Texture& texture, int rows) {
    TextureCache& cache = Engine::get().textures();
    const std::size_t rowBytes = static_cast<std::size_t>(texture.width) * 4;
    rows = std::min(rows, texture.height - up.rows);
    const SDL_Rect part{0, up.rows, texture.width, rows};
    const std::uint8_t* rgba = cache.pixels(texture).data() + static_cast<std::size_t>(up.rows) * rowBytes;
    if (up.format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(up.texture, &part, rgba, static_cast<int>(rowBytes));
    } else if (up.readable) {
        // Converted straight into the texture's own pixels.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(up.texture, &part, &pixels, &pitch) == 0) {
            SDL_ConvertPixels(texture.width, rows, SDL_PIXELFORMAT_RGBA32, rgba, static_cast<int>(rowBytes), up.format,
                              pixels, pitch);
            SDL_UnlockTexture(up.texture);
        }
    } else {
        converted_.resize(static_cast<std::size_t>(rows) * rowBytes);
        SDL_ConvertPixels(texture.width, rows, SDL_PIXELFORMAT_RGBA32, rgba, static_cast<int>(rowBytes), up.format,
                          converted_.data(), static_cast<int>(rowBytes));
        SDL_UpdateTexture(up.texture, &part, converted_.data(), static_cast<int>(rowBytes));
    }
    up.rows += rows;
    if (up.rows == texture.height) {
        up.complete = true;
        ++uploads_;
        // The renderer has its own copy now.
        cache.releasePixels(texture);
    }
    return static_cast<std::size_t>(rows) * rowBytes;
}

std::shared_ptr<SdlRenderer::Upload> SdlRenderer::upload(const Texture& texture,
                                                         const std::shared_ptr<SdlRenderContext>& context) {
    auto up = uploadOf(texture, context);
    if (!up) up = startUpload(texture, context);
    if (!up->complete) uploadRows(*up, texture, texture.height);
    return up;
}

bool SdlRenderer::takeEarlier(Upload& up, int width, int height) {
    const auto it = std::find_if(up.earlier.begin(), up.earlier.end(), [&](const std::shared_ptr<ScaledCopy>& c) {
        return c->width == width && c->height == height;
    });
    if (it == up.earlier.end()) return false;
    std::shared_ptr<ScaledCopy> found = std::move(*it);
    up.earlier.erase(it);
    *earlierBytes_ -= found->bytes();
    keepEarlier(up);
    up.scaled = std::move(found);
    return true;
}

void SdlRenderer::keepEarlier(Upload& up) {
    if (!up.scaled) return;
    if (up.scaled->complete() && up.scaled->bytes() <= kEarlierCopyBytes) {
        if (up.earlier.empty()) {
            // Listed once while it keeps any; the list forgets pictures gone or with none left.
            std::erase_if(withEarlier_, [](const std::weak_ptr<Upload>& w) {
                const auto held = w.lock();
                return !held || held->earlier.empty();
            });
            withEarlier_.push_back(up.weak_from_this());
        }
        *earlierBytes_ += up.scaled->bytes();
        up.earlier.push_back(std::move(up.scaled));
        if (up.earlier.size() > kEarlierCopies) up.dropEarlier(1);
    }
    up.scaled.reset();
}

void SdlRenderer::makeRoom(Upload& up, std::size_t bytes) {
    // The picture's own earlier sizes first, the oldest first.
    while (!up.earlier.empty() && *scaledBytes_ + bytes > kScaledBytesBudget)
        up.dropEarlier(1);
    for (const std::weak_ptr<Upload>& w : withEarlier_) {
        if (*scaledBytes_ + bytes <= kScaledBytesBudget) break;
        if (const auto other = w.lock()) other->dropEarlier(other->earlier.size());
    }
}

std::shared_ptr<SdlRenderer::ScaledCopy>
SdlRenderer::startScaledCopy(Upload& up, int width, int height, const std::shared_ptr<SdlRenderContext>& context) {
    if (!up.readable || !up.complete || !up.texture || width <= 0 || height <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Every earlier copy, this picture's and the others', gives way to it.
    const std::size_t mine = up.scaled ? up.scaled->bytes() : 0;
    if (*scaledBytes_ - mine - *earlierBytes_ + bytes > kScaledBytesBudget) return nullptr;
    keepEarlier(up);
    makeRoom(up, bytes);

    auto copy = std::make_shared<ScaledCopy>();
    copy->owner = context;
    copy->bytesKept = scaledBytes_;
    copy->pool = pool_;
    // Every pixel of it is stretched into before it is drawn.
    copy->texture = pool_->take(context, up.format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!copy->texture) {
        copy->texture = SDL_CreateTexture(context->renderer, up.format, SDL_TEXTUREACCESS_STREAMING, width, height);
        copy->madeNew = true;
    }
    if (!copy->texture) return nullptr;
    SDL_SetTextureScaleMode(copy->texture, SDL_ScaleModeLinear);
    copy->width = width;
    copy->height = height;
    *scaledBytes_ += bytes;
    if (LinearStretch::possible(up.width, up.height, width, height)) {
        copy->stretch = std::make_unique<LinearStretch>(up.width, up.height, width, height);
    } else if (!stretchWhole(up, *copy)) {
        return nullptr;
    }
    up.scaled = copy;
    return copy;
}

bool SdlRenderer::stretchWhole(Upload& up, ScaledCopy& copy) {
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool stretched = false;
    if (SDL_LockTexture(up.texture, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(copy.texture, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(from, up.width, up.height, 32, fromPitch, up.format);
            SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(to, copy.width, copy.height, 32, toPitch, up.format);
            // The very stretch SDL makes into its scratch surface for a scaled copy.
            stretched = source && target && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0;
            SDL_FreeSurface(source);
            SDL_FreeSurface(target);
            SDL_UnlockTexture(copy.texture);
        }
        SDL_UnlockTexture(up.texture);
    }
    if (stretched) copy.rows = copy.height;
    return stretched;
}

std::size_t SdlRenderer::stretchRows(Upload& up, ScaledCopy& copy, int rows) {
    rows = std::min(rows, copy.height - copy.rows);
    if (rows <= 0 || !copy.stretch) return 0;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(up.texture, nullptr, &from, &fromPitch) != 0) return 0;
    if (SDL_LockTexture(copy.texture, nullptr, &to, &toPitch) == 0) {
        copy.stretch->rows(static_cast<const std::uint32_t*>(from), fromPitch / 4, static_cast<std::uint32_t*>(to),
                           toPitch / 4, copy.rows, copy.rows + rows);
        copy.rows += rows;
        SDL_UnlockTexture(copy.texture);
    } else {
        rows = 0;
    }
    SDL_UnlockTexture(up.texture);
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(copy.width) * 4;
}

std::shared_ptr<SdlRenderer::ScaledCopy> SdlRenderer::scaledCopy(Upload& up, int width, int height,
                                                                 const std::shared_ptr<SdlRenderContext>& context) {
    std::shared_ptr<ScaledCopy> copy = up.scaled;
    if ((!copy || copy->width != width || copy->height != height) && takeEarlier(up, width, height)) copy = up.scaled;
    if (!copy || copy->width != width || copy->height != height) {
        copy = startScaledCopy(up, width, height, context);
        if (!copy) return nullptr;
    }
    if (copy->complete()) return copy;
    ++drawingStretches_;
    // Begun ahead: the rest in bands, the same arithmetic. Not begun: SDL's own stretch, the faster
    // of the two for a whole picture.
    if (copy->rows == 0) return stretchWhole(up, *copy) ? copy : nullptr;
    while (!copy->complete())
        if (stretchRows(up, *copy, copy->height) == 0) return nullptr;
    return copy;
}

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
    const auto up = uploadOf(texture, context);
    int width = 0, height = 0;
    if (!up || !up->complete || !up->readable || !up->texture ||
        !stretchedSize(texture, toWindow, windowPoints, width, height))
        return true;
    if (up->scaled && up->scaled->width == width && up->scaled->height == height) return up->scaled->complete();
    for (const auto& c : up->earlier)
        if (c->width == width && c->height == height) return true;
    // Beyond the budget, every earlier copy given way, drawing makes no copy either.
    const std::size_t mine = up->scaled ? up->scaled->bytes() : 0;
    return *scaledBytes_ - mine - *earlierBytes_ +
               static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 >
           kScaledBytesBudget;
}

std::size_t SdlRenderer::prepareAhead(const Texture& texture, const AffineTransform& toWindow, Size windowPoints,
                                      std::size_t budgetBytes) {
    if (isPrepared(texture, toWindow, windowPoints)) return 0;
    const auto& context = window_.renderContext();
    const auto up = uploadOf(texture, context);
    int width = 0, height = 0;
    // isPrepared said no, so there is a size; but a copy of no size has no rows to write.
    if (!stretchedSize(texture, toWindow, windowPoints, width, height) || width <= 0 || height <= 0) return 0;
    std::size_t written = 0;
    if (!up->scaled || up->scaled->width != width || up->scaled->height != height) {
        if (!startScaledCopy(*up, width, height, context)) return 0;
        // A new texture is cleared by SDL, every byte of it: that counts as writing it once.
        written = up->scaled->madeNew ? up->scaled->bytes() : 1;
        if (written >= budgetBytes || up->scaled->complete()) return written;
    }
    ScaledCopy& copy = *up->scaled;
    const std::size_t rowBytes = static_cast<std::size_t>(copy.width) * 4;
    const int rows = static_cast<int>(std::max<std::size_t>(1, (budgetBytes - written) / rowBytes));
    const std::size_t stretched = stretchRows(*up, copy, rows);
    return stretched == 0 ? 0 : written + stretched;
}

bool SdlRenderer::isUploaded(const Texture& texture) const {
    const auto& context = window_.renderContext();
    if (!context) return true;
    const auto up = uploadOf(texture, context);
    return up && up->complete;
}

std::size_t SdlRenderer::uploadAhead(const Texture& texture, std::size_t budgetBytes) {
    const auto& context = window_.renderContext();
    if (!context) return 0;
    std::size_t written = 0;
    auto up = uploadOf(texture, context);
    if (!up) {
        up = startUpload(texture, context);
        // A new texture is cleared by SDL, every byte of it: that counts as writing it once.
        if (up->madeNew)
            written = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
        if (up->complete || written >= budgetBytes) return std::max<std::size_t>(written, 1);
    }
    if (up->complete) return written;
    const std::size_t rowBytes = static_cast<std::size_t>(texture.width) * 4;
    const int rows = static_cast<int>(std::max<std::size_t>(1, (budgetBytes - written) / rowBytes));
    return written + uploadRows(*up, texture, rows);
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
    auto up = upload(texture, context);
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
            quad.scaled = scaledCopy(*quad.texture, copyWidth, copyHeight, context);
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
    quad.sdlStretched = quad.axisAligned && !quad.scaled &&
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
            k.at[2 * i] = truncated(quad.vertices[i].position.x), k.at[2 * i + 1] = truncated(quad.vertices[i].position.y);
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

SDL_Texture* SdlRenderer::asRgba(Upload& up) {
    if (up.format == SDL_PIXELFORMAT_RGBA32 || !up.readable) return up.texture;
    if (up.asRgba) return up.asRgba;
    const auto context = up.owner.lock();
    if (!context) return up.texture;
    up.asRgba =
        SDL_CreateTexture(context->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, up.width, up.height);
    if (!up.asRgba) return up.texture;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(up.texture, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(up.asRgba, nullptr, &to, &toPitch) == 0) {
            SDL_ConvertPixels(up.width, up.height, up.format, from, fromPitch, SDL_PIXELFORMAT_RGBA32, to, toPitch);
            SDL_UnlockTexture(up.asRgba);
        }
        SDL_UnlockTexture(up.texture);
    }
    SDL_SetTextureScaleMode(up.asRgba, SDL_ScaleModeLinear);
    return up.asRgba;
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
    if (sdlDrawingOnly_) texture = asRgba(*quad.texture);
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
