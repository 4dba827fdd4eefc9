#include "engine/texture.h"

#include "engine/log.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <vector>

namespace engine {
namespace {

std::shared_ptr<Texture> makePlaceholder(const std::string& file) {
    auto t = std::make_shared<Texture>();
    t->file = file;
    t->width = t->height = TextureCache::kPlaceholderSize;
    t->placeholder = true;
    t->rgba.resize(static_cast<std::size_t>(t->width * t->height * 4));
    for (int y = 0; y < t->height; ++y) {
        for (int x = 0; x < t->width; ++x) {
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = &t->rgba[static_cast<std::size_t>((y * t->width + x) * 4)];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return t;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace

std::shared_ptr<Texture> TextureCache::load(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;

    std::shared_ptr<Texture> texture;
    std::vector<unsigned char> bytes;
    std::string path = assetDir_.empty() ? file : assetDir_ + "/" + file;
    if (!readFile(path, bytes)) {
        logWarning("texture: cannot read \"%s\" (%s); showing a placeholder", file.c_str(), path.c_str());
        texture = makePlaceholder(file);
    } else {
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels =
            stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        if (!pixels || w <= 0 || h <= 0) {
            logWarning("texture: cannot decode \"%s\" (%s); showing a placeholder", file.c_str(),
                       stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
            if (pixels) stbi_image_free(pixels);
            texture = makePlaceholder(file);
        } else {
            texture = std::make_shared<Texture>();
            texture->file = file;
            texture->width = w;
            texture->height = h;
            texture->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            stbi_image_free(pixels);
        }
    }
    textures_.emplace(file, texture);
    return texture;
}

void TextureCache::removeUnused() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace engine
