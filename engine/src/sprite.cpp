/*
 * Shows one texture as a node whose content size follows the texture's size in points, or is zero
 * without one.
 */
#include "engine/sprite.h"

#include "engine/backend/render_backend.h"
#include "engine/engine.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setPicture(file);
    return sprite;
}

void Sprite::setPicture(const std::string& file) { setTexture(Engine::get().textures().load(file)); }

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    // Only a real change of texture is reported, and while this sprite still holds the old one.
    if (texture_ && texture_ != texture) Engine::get().textures().pictureLetGo();
    texture_ = std::move(texture);
    if (texture_)
        setContentSize({texture_->pointWidth(), texture_->pointHeight()});
    else
        setContentSize({0, 0});
}

const std::string& Sprite::pictureFile() const {
    // Static because the caller gets a reference that must outlive this call.
    static const std::string none;
    return texture_ ? texture_->file : none;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWindow) {
    if (texture_) renderer.drawTexture(*texture_, PixelsToWindow(*texture_, toWindow), opacity());
}

} // namespace engine
