/*
 * Recycles SDL textures for one renderer at a time: giveBack() stores them, take() hands over an
 * exact match. A texture from a different live renderer empties the pool and changes its owner.
 * keptBytes_ must follow every change to kept_.
 */
#include "sdl_texture_pool.h"

#include <algorithm>

namespace engine {

namespace {

bool Same(const std::weak_ptr<SdlRenderContext>& a, const std::weak_ptr<SdlRenderContext>& b) {
    // Compares control blocks, so it works on expired pointers too.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

SdlTexturePool::~SdlTexturePool() { clear(); }

void SdlTexturePool::clear() {
    if (!owner_.expired())
        for (const Kept& k : kept_)
            SDL_DestroyTexture(k.texture);
    kept_.clear();
    keptBytes_ = 0;
}

SDL_Texture* SdlTexturePool::take(const std::shared_ptr<SdlRenderContext>& context, Uint32 format, int access,
                                  int width, int height) {
    if (owner_.expired() || !Same(owner_, context)) return nullptr;
    const auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) {
        return k.format == format && k.access == access && k.width == width && k.height == height;
    });
    if (it == kept_.end()) return nullptr;
    SDL_Texture* texture = it->texture;
    keptBytes_ -= it->bytes();
    kept_.erase(it);
    return texture;
}

void SdlTexturePool::giveBack(const std::weak_ptr<SdlRenderContext>& owner, SDL_Texture* texture) {
    // An expired renderer has destroyed its textures along with itself.
    if (!texture || owner.expired()) return;
    if (!Same(owner_, owner)) {
        // Must precede the new owner_: clear() asks the old one whether its handles may still be
        // destroyed.
        clear();
        owner_ = owner;
    }
    Kept k{.texture = texture};
    if (SDL_QueryTexture(texture, &k.format, &k.access, &k.width, &k.height) != 0 || k.bytes() > budgetBytes_) {
        SDL_DestroyTexture(texture);
        return;
    }
    kept_.push_back(k);
    keptBytes_ += k.bytes();
    // The newest fits alone, so it survives: with budget 100 and 60 and 30 kept, adding 50 makes
    // 140; dropping 60 leaves 80.
    while (keptBytes_ > budgetBytes_) {
        SDL_DestroyTexture(kept_.front().texture);
        keptBytes_ -= kept_.front().bytes();
        kept_.erase(kept_.begin());
    }
}

} // namespace engine
