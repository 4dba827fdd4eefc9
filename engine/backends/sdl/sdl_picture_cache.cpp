/*
 * Turns decoded pictures into SDL textures and, on the software renderer, keeps copies of them
 * stretched to the size drawn. startUpload makes a picture's texture and uploadRows fills it;
 * uploadAhead spends a budget of bytes on that per call, while upload finishes it at once.
 * Stretched copies need a complete, readable upload and go the same way through startScaledCopy
 * and stretchRows, driven by stretchAhead or scaledCopy. One shared counter holds the bytes of the
 * stretched copies and a second the part held by earlier ones; a copy takes its bytes off the
 * first when it is destroyed, so that total follows ownership.
 */
#include "sdl_picture_cache.h"

#include "sdl_window.h"
#include "software_stretch.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

#include <algorithm>

namespace engine {

namespace {

// SDL_CreateTexture accepts formats the renderer does not list and then converts behind the
// scenes, so formatFor asks here first.
bool RendererTakes(const SdlRenderContext& context, Uint32 format) {
    for (Uint32 i = 0; i < context.info.num_texture_formats; ++i)
        if (context.info.texture_formats[i] == format) return true;
    return false;
}

} // namespace

bool IsSoftware(const SdlRenderContext& context) { return SDL_strcmp(context.info.name, "software") == 0; }

// Null unless the surface is 32-bit XRGB and can be written without locking. The window owns the
// surface, so callers must not free it.
SDL_Surface* XrgbSurface(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) return nullptr;
    return surface;
}

// The format a picture is uploaded in. An opaque one takes the window's own format, so that
// drawing it is a plain copy rather than a conversion of every pixel. One with alpha takes
// ARGB8888, the layout renderers blend fastest, except on the software renderer: there SDL's fast
// blend for that layout rounds differently from the blend it draws RGBA32 pictures with (a level
// off in one case of six), so such pictures stay RGBA32 and the renderer's own copy loop blends
// them, four pixels at a time, with SDL's arithmetic.
Uint32 SdlPictureCache::formatFor(const Texture& texture, const SdlRenderContext& context) const {
    if (IsSoftware(context)) {
        return texture.opaque && XrgbSurface(window_.sdlWindow()) ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32;
    }
    if (texture.opaque) {
        const Uint32 own = SDL_GetWindowPixelFormat(window_.sdlWindow());
        // Both of these formats take four bytes a pixel, which uploadRows counts on when it gives
        // converted rows the length of RGBA ones.
        if ((own == SDL_PIXELFORMAT_RGB888 || own == SDL_PIXELFORMAT_BGR888) && RendererTakes(context, own)) return own;
    }
    return RendererTakes(context, SDL_PIXELFORMAT_ARGB8888) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
}

std::shared_ptr<SdlPictureCache::Upload> SdlPictureCache::uploadOf(const Texture& texture,
                                                                   const std::shared_ptr<SdlRenderContext>& context) {
    // The only handles in a desktop process are this renderer's uploads.
    auto mine = std::static_pointer_cast<Upload>(texture.rendererHandle);
    // When neither owner orders before the other, both share one control block. That block stays
    // allocated while `mine` refers to it, so a later context cannot be mistaken for one that is
    // gone.
    if (mine && !mine->owner.owner_before(context) && !context.owner_before(mine->owner) && !mine->owner.expired())
        return mine;
    return nullptr;
}

std::shared_ptr<SdlPictureCache::Upload>
SdlPictureCache::startUpload(const Texture& texture, const std::shared_ptr<SdlRenderContext>& context) {
    auto up = std::make_shared<Upload>();
    // Counting from 1 leaves 0, the field's initial value, to an upload that was not started here.
    static std::uint64_t uploadsMade = 0;
    up->serial = ++uploadsMade;
    up->owner = context;
    up->pool = pool_;
    up->earlierBytes = earlierBytes_;
    const std::vector<std::uint8_t>& rgba = Engine::get().textures().pixels(texture);
    // Pixels that are missing or too short for the picture's size leave the texture null, so they
    // end in the same branch as a failed SDL_CreateTexture. Multiplying in size_t keeps the
    // product of two ints from overflowing.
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
        // A failed upload counts as complete with a null texture: upload() and uploadAhead() then
        // write no rows to it, and the handle set below keeps the attempt and its warning from
        // being repeated for this context.
        up->complete = true;
        logWarning("sdl: cannot upload \"%s\" (%dx%d): %s; it is not drawn", texture.file.c_str(), texture.width,
                   texture.height, SDL_GetError());
    }
    texture.rendererHandle = up;
    return up;
}

std::size_t SdlPictureCache::uploadRows(Upload& up, const Texture& texture, int rows) {
    TextureCache& cache = Engine::get().textures();
    const std::size_t rowBytes = static_cast<std::size_t>(texture.width) * 4;
    // Clamped to what is left: with 64 of 100 rows up, a request for 50 writes 36.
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
        // A static texture cannot be locked, so its rows are converted in a scratch buffer that is
        // kept between calls.
        converted_.resize(static_cast<std::size_t>(rows) * rowBytes);
        SDL_ConvertPixels(texture.width, rows, SDL_PIXELFORMAT_RGBA32, rgba, static_cast<int>(rowBytes), up.format,
                          converted_.data(), static_cast<int>(rowBytes));
        SDL_UpdateTexture(up.texture, &part, converted_.data(), static_cast<int>(rowBytes));
    }
    up.rows += rows;
    // The decoded pixels are let go only after the last row, since each band reads from them;
    // `rgba` must not be used past this point.
    if (up.rows == texture.height) {
        up.complete = true;
        ++uploads_;
        // The renderer has its own copy now.
        cache.releasePixels(texture);
    }
    return static_cast<std::size_t>(rows) * rowBytes;
}

std::shared_ptr<SdlPictureCache::Upload> SdlPictureCache::upload(const Texture& texture,
                                                                 const std::shared_ptr<SdlRenderContext>& context) {
    auto up = uploadOf(texture, context);
    if (!up) up = startUpload(texture, context);
    // For a picture partly uploaded ahead, this writes only the rows still missing.
    if (!up->complete) uploadRows(*up, texture, texture.height);
    return up;
}

bool SdlPictureCache::takeEarlier(Upload& up, int width, int height) {
    const auto it = std::find_if(up.earlier.begin(), up.earlier.end(), [&](const std::shared_ptr<ScaledCopy>& c) {
        return c->width == width && c->height == height;
    });
    if (it == up.earlier.end()) return false;
    std::shared_ptr<ScaledCopy> found = std::move(*it);
    // The found copy leaves the list before the current one joins it, so a full list goes from 16
    // to 15 and back to 16 with nothing evicted. Its bytes leave the earlier total but stay in
    // scaledBytes_, as the copy lives on.
    up.earlier.erase(it);
    *earlierBytes_ -= found->bytes();
    keepEarlier(up);
    up.scaled = std::move(found);
    return true;
}

void SdlPictureCache::keepEarlier(Upload& up) {
    if (!up.scaled) return;
    // A 128x128 copy is 65536 bytes and just fits the limit. Unfinished copies must stay out,
    // because isStretchReady takes an earlier copy of the right size to be whole.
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
        // The oldest is at the front, so a seventeenth copy pushes out the first.
        if (up.earlier.size() > kEarlierCopies) up.dropEarlier(1);
    }
    up.scaled.reset();
}

// Dropping a copy lowers *scaledBytes_ through its destructor, so the total is tested afresh
// before each drop. Another picture loses all its earlier copies at once, while current copies are
// left alone.
void SdlPictureCache::makeRoom(Upload& up, std::size_t bytes) {
    // The picture's own earlier sizes first, the oldest first.
    while (!up.earlier.empty() && *scaledBytes_ + bytes > kScaledBytesBudget)
        up.dropEarlier(1);
    for (const std::weak_ptr<Upload>& w : withEarlier_) {
        if (*scaledBytes_ + bytes <= kScaledBytesBudget) break;
        if (const auto other = w.lock()) other->dropEarlier(other->earlier.size());
    }
}

std::shared_ptr<SdlPictureCache::ScaledCopy>
SdlPictureCache::startScaledCopy(Upload& up, int width, int height, const std::shared_ptr<SdlRenderContext>& context) {
    if (!up.readable || !up.complete || !up.texture || width <= 0 || height <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Every earlier copy, this picture's and the others', gives way to it.
    const std::size_t mine = up.scaled ? up.scaled->bytes() : 0;
    // What remains after the subtractions is the other pictures' current copies, which nothing
    // here evicts. The amounts taken off are separate parts of the total, so it cannot wrap below
    // zero. With 10 MiB held by others, a 1920x1080 copy of 8294400 bytes is refused, before this
    // picture's own copies are touched.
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
    // Until these are set bytes() is 0, so a copy destroyed by the return above takes nothing off
    // the total. Once they are set, the bytes must be added before any other return, as the
    // destructor will subtract them.
    copy->width = width;
    copy->height = height;
    *scaledBytes_ += bytes;
    // Where bands are not possible the copy is stretched whole now and is complete on return. If
    // that fails the picture is left without a current copy, since keepEarlier has already cleared
    // it.
    if (LinearStretch::possible(up.width, up.height, width, height)) {
        copy->stretch = std::make_unique<LinearStretch>(up.width, up.height, width, height);
    } else if (!stretchWhole(up, *copy)) {
        return nullptr;
    }
    up.scaled = copy;
    return copy;
}

bool SdlPictureCache::stretchWhole(Upload& up, ScaledCopy& copy) {
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool stretched = false;
    if (SDL_LockTexture(up.texture, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(copy.texture, nullptr, &to, &toPitch) == 0) {
            // The surfaces borrow the locked pixels, so SDL stretches straight from one texture
            // into the other. They are freed before the unlock, after which those pointers are no
            // longer valid.
            SDL_Surface* source =
                SDL_CreateRGBSurfaceWithFormatFrom(from, up.width, up.height, 32, fromPitch, up.format);
            SDL_Surface* target =
                SDL_CreateRGBSurfaceWithFormatFrom(to, copy.width, copy.height, 32, toPitch, up.format);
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

// Goes on from copy.rows, so successive calls fill the copy from top to bottom. A result of 0
// means no row was written: none left, no band stretcher, or a lock that failed. scaledCopy relies
// on that to leave its loop.
std::size_t SdlPictureCache::stretchRows(Upload& up, ScaledCopy& copy, int rows) {
    rows = std::min(rows, copy.height - copy.rows);
    if (rows <= 0 || !copy.stretch) return 0;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(up.texture, nullptr, &from, &fromPitch) != 0) return 0;
    if (SDL_LockTexture(copy.texture, nullptr, &to, &toPitch) == 0) {
        // SDL gives pitches in bytes while these pointers step in 32-bit pixels: 2560 bytes are
        // 640 pixels.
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

std::shared_ptr<SdlPictureCache::ScaledCopy>
SdlPictureCache::scaledCopy(Upload& up, int width, int height, const std::shared_ptr<SdlRenderContext>& context) {
    std::shared_ptr<ScaledCopy> copy = up.scaled;
    // A kept earlier copy of this size is swapped in before a new one is started, which spares the
    // stretch.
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

// The sum at the end is the test by which startScaledCopy refuses a size. The two must stay alike,
// or a size that cannot get a copy would be reported as still to be stretched.
bool SdlPictureCache::isStretchReady(const Upload& up, int width, int height) const {
    if (up.scaled && up.scaled->width == width && up.scaled->height == height) return up.scaled->complete();
    for (const auto& c : up.earlier)
        if (c->width == width && c->height == height) return true;
    // Beyond the budget, every earlier copy given way, drawing makes no copy either.
    const std::size_t mine = up.scaled ? up.scaled->bytes() : 0;
    return *scaledBytes_ - mine - *earlierBytes_ +
               static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 >
           kScaledBytesBudget;
}

std::size_t SdlPictureCache::stretchAhead(Upload& up, int width, int height,
                                          const std::shared_ptr<SdlRenderContext>& context, std::size_t budgetBytes) {
    std::size_t written = 0;
    // Only the current copy is looked at here, so ask isStretchReady first: it also finds the size
    // among the earlier ones.
    if (!up.scaled || up.scaled->width != width || up.scaled->height != height) {
        if (!startScaledCopy(up, width, height, context)) return 0;
        // A new texture is cleared by SDL, every byte of it: that counts as writing it once.
        written = up.scaled->madeNew ? up.scaled->bytes() : 1;
        // A texture from the pool counts as 1 byte, which keeps 0 for a call that could do
        // nothing. Stopping here once the budget is spent also keeps the subtraction below from
        // wrapping.
        if (written >= budgetBytes || up.scaled->complete()) return written;
    }
    ScaledCopy& copy = *up.scaled;
    const std::size_t rowBytes = static_cast<std::size_t>(copy.width) * 4;
    // At least one row is asked for however small the budget, so repeated calls reach the end.
    // With 65536 bytes left and a copy 640 pixels wide, a row is 2560 bytes and 25 rows are
    // stretched.
    const int rows = static_cast<int>(std::max<std::size_t>(1, (budgetBytes - written) / rowBytes));
    const std::size_t stretched = stretchRows(up, copy, rows);
    return stretched == 0 ? 0 : written + stretched;
}

std::size_t SdlPictureCache::uploadAhead(const Texture& texture, const std::shared_ptr<SdlRenderContext>& context,
                                         std::size_t budgetBytes) {
    std::size_t written = 0;
    auto up = uploadOf(texture, context);
    if (!up) {
        up = startUpload(texture, context);
        // A new texture is cleared by SDL, every byte of it: that counts as writing it once.
        if (up->madeNew)
            written = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
        // A start that failed or came from the pool still reports at least 1, so 0 is left to mean
        // that the picture was already up.
        if (up->complete || written >= budgetBytes) return std::max<std::size_t>(written, 1);
    }
    if (up->complete) return written;
    const std::size_t rowBytes = static_cast<std::size_t>(texture.width) * 4;
    // For a new 1024x1024 picture and a budget of 1048576, the clearing counts as 4194304 bytes
    // and the first call stops above. Each later call writes 1048576 / 4096 = 256 rows, so four
    // more finish it.
    const int rows = static_cast<int>(std::max<std::size_t>(1, (budgetBytes - written) / rowBytes));
    return written + uploadRows(*up, texture, rows);
}

SDL_Texture* SdlPictureCache::asRgba(Upload& up) {
    // A picture that is not readable has a static texture, which cannot be locked to read it back,
    // so it is returned as it is.
    if (up.format == SDL_PIXELFORMAT_RGBA32 || !up.readable) return up.texture;
    if (up.asRgba) return up.asRgba;
    const auto context = up.owner.lock();
    if (!context) return up.texture;
    // Made once and not refreshed afterwards, so the upload should be complete before this is
    // asked for. The Upload's destructor destroys it; it does not go to the pool.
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

} // namespace engine
