// Decoded pictures, shared by every sprite that shows them.
//
// The cache decodes PNG and JPEG files from the asset directory on every backend, headless
// included, so that every sprite knows its size. A file that is missing or cannot be decoded gives
// a magenta-and-black placeholder of 64 by 64 pixels and one warning naming the file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows from the top
    bool placeholder = false;
    // Whatever the renderer uploaded for this picture; released with the texture.
    mutable std::shared_ptr<void> rendererHandle;
};

class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;

    void setAssetDirectory(std::string dir) { assetDir_ = std::move(dir); }
    const std::string& assetDirectory() const { return assetDir_; }

    std::shared_ptr<Texture> load(const std::string& file);
    bool contains(const std::string& file) const { return textures_.count(file) != 0; }
    std::size_t size() const { return textures_.size(); }
    // Drops every texture that nothing but the cache holds.
    void removeUnused();
    void clear() { textures_.clear(); }

private:
    std::string assetDir_ = ".";
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

} // namespace engine
