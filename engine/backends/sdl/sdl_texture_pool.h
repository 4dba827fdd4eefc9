// SDL textures given back by pictures that are gone, kept for the next picture of the same size.
//
// Making a texture costs more than writing its pixels: SDL clears every byte of a new one, and a
// big one lands on memory the process has not touched yet, each page of it a fault. A released
// texture of the same size, format and access is taken again instead. The pool keeps at most a
// budget of bytes, the oldest going first, and belongs to one SDL renderer: a texture given back
// by another (or once its renderer is gone) is not kept.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

struct SdlRenderContext;

class SdlTexturePool {
public:
    explicit SdlTexturePool(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}
    ~SdlTexturePool();
    SdlTexturePool(const SdlTexturePool&) = delete;
    SdlTexturePool& operator=(const SdlTexturePool&) = delete;

    // A kept texture of this size, format and access, or null when there is none. Its pixels are
    // whatever its last picture left: the caller writes all of them before drawing it.
    SDL_Texture* take(const std::shared_ptr<SdlRenderContext>& context, Uint32 format, int access, int width,
                      int height);
    // Keeps the texture, or destroys it (and the oldest kept) beyond the budget.
    void giveBack(const std::weak_ptr<SdlRenderContext>& owner, SDL_Texture* texture);
    std::size_t keptBytes() const { return keptBytes_; }

private:
    struct Kept {
        SDL_Texture* texture = nullptr;
        Uint32 format = 0;
        int access = 0;
        int width = 0, height = 0;
        std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
    };
    // Drops every kept texture, destroying them while their renderer lives.
    void clear();

    std::size_t budgetBytes_;
    std::size_t keptBytes_ = 0;
    std::weak_ptr<SdlRenderContext> owner_;
    std::vector<Kept> kept_; // oldest first
};

} // namespace engine
