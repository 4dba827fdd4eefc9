// The pictures the SDL renderer draws from, kept on the renderer's side of SDL: each picture's
// upload, and on the software renderer the stretched copies of it.
//
// A picture is uploaded ahead of drawing where the engine asks (a big one a band of rows at a time,
// over several frames), or else the first time it is drawn, and kept in its Texture's renderer
// handle until the Texture goes; the decoded copy in the texture cache is dropped once all of it is
// up. When the window (and its SDL renderer) is gone a handle frees nothing, and a handle from an
// earlier window is uploaded again. Pictures go up in the format that draws fastest: an opaque one
// in the window's own format; one with alpha in ARGB8888 where the renderer takes it, but RGBA32
// on the software renderer, whose fast ARGB8888 blend rounds otherwise than the blend every
// picture was drawn with.
//
// SDL's software renderer pays for a stretched copy by stretching the picture into a scratch
// surface on every draw. There a picture drawn stretched keeps its stretched copy and is copied
// from it, the copy made with SDL's arithmetic a band of rows at a time, ahead of a new screen
// where the engine asks or else by the drawing. A picture keeps one current copy and a few small
// earlier ones (a picture that pulses through a few sizes is stretched once for each), all within
// one budget of bytes: a new copy first takes the room of earlier ones, the picture's own and then
// the other pictures' (those kept longest ago first), and beyond the budget a picture is drawn
// stretched by SDL as before. Textures let go are pooled for pictures of the same size to come.
//
// It does not place or draw quads, nor decide what a frame shows: the renderer does. It does not
// decode pictures (the texture cache does), and it does not free a picture's upload: that goes
// with the Texture's handle.
#pragma once

#include "sdl_texture_pool.h"
#include "software_stretch.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SdlWindow;
struct SdlRenderContext;
struct Texture;

// True on SDL's software renderer.
bool IsSoftware(const SdlRenderContext& context);
// The software renderer's window surface, where it is one the renderer's own loops draw into.
SDL_Surface* XrgbSurface(SDL_Window* window);

class SdlPictureCache {
public:
    // A picture stretched once to the size it is drawn at, drawn from then on by a plain copy. SDL's
    // software renderer stretches a picture into a scratch surface of the drawn size and copies that
    // with the picture's blending, every time it is drawn; this is that scratch surface, kept.
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        // Made a band of rows at a time where it can be; drawn only once every row is written.
        std::unique_ptr<LinearStretch> stretch;
        int rows = 0;
        bool complete() const { return rows == height; }
        // Made by SDL for it, every byte cleared, rather than taken again from the pool.
        bool madeNew = false;
        std::weak_ptr<SdlRenderContext> owner;
        std::shared_ptr<std::size_t> bytesKept; // the cache's running total, shared with every copy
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

    struct Upload : std::enable_shared_from_this<Upload> {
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
        std::shared_ptr<std::size_t> earlierBytes; // the cache's total of earlier copies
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

    // Bytes of stretched copies kept at most, beyond which a stretched picture is drawn as before.
    static constexpr std::size_t kScaledBytesBudget = 16u << 20;
    // Earlier stretched copies a picture keeps: at most this many, each at most this big.
    static constexpr std::size_t kEarlierCopies = 16;
    static constexpr std::size_t kEarlierCopyBytes = 64u << 10;
    // Bytes of released textures kept for pictures of the same size to come.
    static constexpr std::size_t kPoolBytesBudget = 8u << 20;

    explicit SdlPictureCache(SdlWindow& window) : window_(window) {}

    // This window's upload of the texture, whole or in part; null when it has none yet.
    static std::shared_ptr<Upload> uploadOf(const Texture& texture, const std::shared_ptr<SdlRenderContext>& context);
    // The upload to draw with: started and finished here where need be.
    std::shared_ptr<Upload> upload(const Texture& texture, const std::shared_ptr<SdlRenderContext>& context);
    // Uploads the next rows of the picture, about `budgetBytes` of them; the bytes written.
    std::size_t uploadAhead(const Texture& texture, const std::shared_ptr<SdlRenderContext>& context,
                            std::size_t budgetBytes);
    // The picture stretched to a size, made or kept and finished; null when it cannot be or the
    // budget is spent.
    std::shared_ptr<ScaledCopy> scaledCopy(Upload& up, int width, int height,
                                           const std::shared_ptr<SdlRenderContext>& context);
    // True when drawing the picture at that size needs no more stretching: its copy is whole, or it
    // would be drawn stretched by SDL for want of room.
    bool isStretchReady(const Upload& up, int width, int height) const;
    // Stretches the next rows of the picture's copy of that size, about `budgetBytes` of them; the
    // bytes written.
    std::size_t stretchAhead(Upload& up, int width, int height, const std::shared_ptr<SdlRenderContext>& context,
                             std::size_t budgetBytes);
    // The picture as RGBA32, made the first time it is asked for.
    SDL_Texture* asRgba(Upload& up);

    // Pictures uploaded so far.
    int uploadCount() const { return uploads_; }
    // Stretched copies made, or finished, by the drawing of a frame rather than ahead of it.
    int drawingStretchCount() const { return drawingStretches_; }
    // Bytes of the stretched copies kept, current and earlier ones.
    std::size_t scaledBytes() const { return *scaledBytes_; }
    // Bytes of released textures kept for pictures to come.
    std::size_t pooledBytes() const { return pool_->keptBytes(); }

private:
    // Makes the SDL texture, with no pixels written yet.
    std::shared_ptr<Upload> startUpload(const Texture& texture, const std::shared_ptr<SdlRenderContext>& context);
    // Writes the next rows of the picture, and hands the decoded copy back once all are written.
    std::size_t uploadRows(Upload& upload, const Texture& texture, int rows);
    // A stretched copy of an uploaded picture, its texture made and no row written yet (but for a
    // picture too small to stretch in bands, stretched whole at once); it replaces the picture's
    // last one.
    std::shared_ptr<ScaledCopy> startScaledCopy(Upload& up, int width, int height,
                                                const std::shared_ptr<SdlRenderContext>& context);
    // Makes an earlier whole copy of that size the picture's current one; false when it has none.
    bool takeEarlier(Upload& up, int width, int height);
    // Keeps the current copy among the earlier ones where it is small and whole, or drops it.
    void keepEarlier(Upload& up);
    // Drops earlier copies, `up`'s first, then the other pictures' (those kept longest ago first),
    // until `bytes` more fit the budget.
    void makeRoom(Upload& up, std::size_t bytes);
    // Writes the next rows of a stretched copy; the bytes written.
    std::size_t stretchRows(Upload& up, ScaledCopy& copy, int rows);
    // The whole copy by SDL's own stretch.
    bool stretchWhole(Upload& up, ScaledCopy& copy);
    Uint32 formatFor(const Texture& texture, const SdlRenderContext& context) const;

    SdlWindow& window_;
    int uploads_ = 0;
    int drawingStretches_ = 0;
    std::shared_ptr<std::size_t> scaledBytes_ = std::make_shared<std::size_t>(0);
    // Bytes of every picture's earlier copies (part of the above), and the pictures that keep
    // some, in the order they first kept one since they last had none.
    std::shared_ptr<std::size_t> earlierBytes_ = std::make_shared<std::size_t>(0);
    std::vector<std::weak_ptr<Upload>> withEarlier_;
    std::shared_ptr<SdlTexturePool> pool_ = std::make_shared<SdlTexturePool>(kPoolBytesBudget);
    // Rows converted to a texture's format on their way up, where it cannot be written in place.
    std::vector<std::uint8_t> converted_;
};

} // namespace engine
