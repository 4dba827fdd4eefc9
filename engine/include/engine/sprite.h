// A node that shows one picture, loaded by file name through the texture cache. Its content size
// is the picture's size, so its bounding box is the picture scaled, rotated and placed.
#pragma once

#include "engine/node.h"
#include "engine/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create(const std::string& file);

    // Swaps the picture and resizes the content to it.
    void setPicture(const std::string& file);
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& pictureFile() const;

    void draw(Renderer& renderer, const AffineTransform& toWindow) override;
    bool isKind(KindId kind) const override { return kind == kindOf<Sprite>() || Node::isKind(kind); }

private:
    std::shared_ptr<Texture> texture_;
};

// A list of sprites that keeps every member alive, in the order they were added.
using SpriteList = std::vector<std::shared_ptr<Sprite>>;

} // namespace engine
