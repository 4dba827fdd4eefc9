#include "engine/texture.h"

#include "picture_decoder.h"

#include "engine/log.h"
#include "engine/picture_file.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

// Fills an opaque checkerboard of 8-pixel squares: (0,0) sums to 0 and is magenta, (8,0) sums to 1
// and is black, (8,8) sums to 2 and is magenta again.
std::vector<std::uint8_t> placeholderPixels(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return rgba;
}

// A browser build without threads decodes each picture when it is first drawn.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

std::size_t decodedBytes(const Texture& t) {
    return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
}

} // namespace

// Counting up before returning makes the first serial 1, not 0, and the atomic keeps serials
// distinct across threads.
std::uint64_t Texture::nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

void TextureCache::setDensity(int density) {
    density = std::clamp(density, 1, kMostDensity);
    if (density == density_) return;
    density_ = density;
    // Pictures decoded ahead at the old density would be shown at it: they go with the others,
    // and so do unused ones still waiting for the worker, taken off its queue.
    ahead_.clear();
    aheadBytes_ = 0;
    if (decoder_) {
        collectDecoded();
        for (const auto& [file, texture] : textures_)
            if (texture.use_count() == 2 && texture->state_ == Texture::Pixels::Decoding)
                decoder_->cancel(texture.get());
    }
    removeUnused();
}

bool TextureCache::fileThere(const std::string& file) const {
    const std::string dir = assetDir_.empty() ? "" : assetDir_ + "/";
    for (int d = 1; d <= kMostDensity; ++d) {
        const std::string path = d == 1 ? dir + file : dir + std::to_string(d) + "x/" + file;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return true;
        }
    }
    return false;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;

    auto texture = std::make_shared<Texture>();
    texture->file = file;
    const std::string dir = assetDir_.empty() ? "" : assetDir_ + "/";
    // The wanted density, then the coarser ones, then the finer ones: the first file there is the
    // picture. When none is, the warning names the wanted one.
    PictureCheck check;
    for (int step = 0; step < kMostDensity; ++step) {
        const int d = step < density_ ? density_ - step : step + 1;
        const std::string path = d == 1 ? dir + file : dir + std::to_string(d) + "x/" + file;
        PictureCheck found = CheckPictureFile(path);
        if (step > 0 && found.read.status == FileRead::Status::Missing) continue;
        if (found.read.status == FileRead::Status::Ok && (found.width % d != 0 || found.height % d != 0))
            found.read = {FileRead::Status::Rejected,
                          std::to_string(found.width) + " by " + std::to_string(found.height) +
                              " pixels is no whole number of points at density " + std::to_string(d)};
        check = std::move(found);
        texture->path_ = path;
        texture->density = d;
        if (check.read.status != FileRead::Status::Missing) break;
    }
    const int w = check.width, h = check.height;
    texture->placeholder = check.read.status != FileRead::Status::Ok;
    if (texture->placeholder && firstWarning(file))
        logWarning("texture: cannot read \"%s\" (%s: %s); showing a placeholder", file.c_str(), texture->path_.c_str(),
                   check.read.reason.c_str());
    if (texture->placeholder) {
        texture->density = 1;
        texture->width = texture->height = kPlaceholderSize;
        texture->rgba_ = placeholderPixels(kPlaceholderSize, kPlaceholderSize);
        texture->opaque = true;
        texture->state_ = Texture::Pixels::Decoded;
    } else if (host_) {
        texture->width = w;
        texture->height = h;
        texture->hostPicture = host_->decode(texture->path_, w, h, texture->opaque);
        texture->state_ = Texture::Pixels::Decoding;
    } else {
        texture->width = w;
        texture->height = h;
        if constexpr (kWorkerThread) {
            if (decodeAhead_) {
                if (!decoder_) {
                    decoder_ = std::make_unique<PictureDecoder>();
                    decoder_->hold(held_);
                }
                texture->state_ = Texture::Pixels::Decoding;
                decoder_->enqueue(texture, texture->path_);
            }
        }
    }
    textures_.emplace(file, texture);
    return texture;
}

void TextureCache::decodeAheadOf(const std::vector<std::string>& files) {
    std::vector<std::shared_ptr<Texture>> ahead;
    std::size_t bytes = 0;
    for (const std::string& file : files) {
        if (!decodeAhead_) break;
        auto it = textures_.find(file);
        const bool known = it != textures_.end();
        if (known) {
            // Shown now (held by more than the cache and the list of those ahead): it stays while
            // it is shown; and a file named twice is taken once.
            const long holders = 1 + std::count(ahead_.begin(), ahead_.end(), it->second);
            if (it->second.use_count() > holders || std::find(ahead.begin(), ahead.end(), it->second) != ahead.end())
                continue;
        }
        if (!known && !fileThere(file)) continue;
        std::shared_ptr<Texture> texture = load(file);
        // The first picture is taken whatever its size: a switch to its screen decodes it anyway,
        // while the screen it leaves is still up, so having it already costs no more at the peak.
        // The others share the budget.
        const bool first = ahead.empty();
        if (!first && bytes + decodedBytes(*texture) > kUnusedBudgetBytes) {
            // A picture loaded for this alone is forgotten again.
            if (!known && texture->state_ == Texture::Pixels::Decoding && decoder_->cancel(texture.get()))
                textures_.erase(file);
            continue;
        }
        if (!first) bytes += decodedBytes(*texture);
        touch(*texture);
        ahead.push_back(std::move(texture));
    }
    // Those no longer ahead are unused pictures like any other.
    ahead_.swap(ahead);
    aheadBytes_ = bytes;
}

void TextureCache::applyDecoded(const Texture& texture, std::vector<std::uint8_t> pixels, bool opaque,
                                const std::string& error) {
    ++decodes_;
    auto& t = const_cast<Texture&>(texture);
    if (!error.empty()) {
        if (firstWarning(t.file))
            logWarning("texture: cannot decode \"%s\" (%s); showing a placeholder", t.file.c_str(), error.c_str());
        t.placeholder = true;
        // The placeholder takes the size already reported, so a failed decode leaves width and
        // height as they were.
        t.rgba_ = placeholderPixels(t.width, t.height);
        t.opaque = true;
    } else {
        t.rgba_ = std::move(pixels);
        t.opaque = opaque;
    }
    t.state_ = Texture::Pixels::Decoded;
}

void TextureCache::holdDecodeAhead(bool held) {
    held_ = held;
    if (decoder_) decoder_->hold(held);
}

bool TextureCache::firstWarning(const std::string& file) { return warned_.insert(file).second; }

void TextureCache::collectDecoded() {
    if (!decoder_) return;
    for (PictureDecoder::Result& r : decoder_->takeFinished()) {
        const Texture& t = *r.texture;
        if (t.state_ != Texture::Pixels::Decoding) continue; // decoded meanwhile by a caller that could not wait
        DecodedPicture& p = r.picture;
        // The file may have changed since its header was read; a size that no longer matches is a failure.
        if (p.error.empty() && (p.width != t.width || p.height != t.height)) p.error = "its size changed";
        applyDecoded(t, std::move(p.rgba), p.opaque, p.error);
    }
}

bool TextureCache::decoding(const Texture& texture) {
    if (texture.state_ != Texture::Pixels::Decoding) return false;
    if (texture.hostPicture) {
        // The host's copy: decoded or not, the cache never holds its pixels.
        if (host_ && host_->decoded(texture.hostPicture.get())) texture.state_ = Texture::Pixels::Decoded;
        return texture.state_ == Texture::Pixels::Decoding;
    }
    collectDecoded();
    return texture.state_ == Texture::Pixels::Decoding;
}

bool TextureCache::decodeFirst(const Texture& texture) {
    return texture.state_ == Texture::Pixels::Decoding && !texture.hostPicture && decoder_ &&
           decoder_->moveToFront(&texture);
}

const std::vector<std::uint8_t>& TextureCache::pixels(const Texture& texture) {
    if (texture.hostPicture) return texture.rgba_; // none: the host draws its own copy
    if (texture.state_ == Texture::Pixels::Decoding) {
        // Not started yet: decoding it here beats waiting for the jobs ahead of it.
        if (decoder_->cancel(&texture)) {
            texture.state_ = Texture::Pixels::NotDecoded;
        } else {
            decoder_->waitFor(&texture);
            collectDecoded();
        }
    }
    if (texture.state_ == Texture::Pixels::NotDecoded) {
        DecodedPicture p = decodePictureFile(texture.path_);
        if (p.error.empty() && (p.width != texture.width || p.height != texture.height)) p.error = "its size changed";
        applyDecoded(texture, std::move(p.rgba), p.opaque, p.error);
    }
    return texture.rgba_;
}

std::shared_ptr<Texture> TextureCache::fromPixels(std::string name, int width, int height,
                                                  std::vector<std::uint8_t> rgba) {
    auto texture = std::make_shared<Texture>();
    texture->file = std::move(name);
    texture->width = width;
    texture->height = height;
    // The counter picks bytes 3, 7, 11 and so on, the alpha values; a single one below 255 makes
    // the texture not opaque. This has to run before rgba is moved away.
    texture->opaque = std::all_of(rgba.begin(), rgba.end(),
                                  [i = std::size_t{0}](std::uint8_t v) mutable { return i++ % 4 != 3 || v == 255; });
    texture->rgba_ = std::move(rgba);
    texture->state_ = Texture::Pixels::Decoded;
    return texture;
}

void TextureCache::releasePixels(const Texture& texture) {
    // Placeholders and pictures made in memory have no file to decode again from.
    if (texture.placeholder || texture.path_.empty() || texture.hostPicture ||
        texture.state_ != Texture::Pixels::Decoded)
        return;
    std::vector<std::uint8_t>().swap(texture.rgba_);
    texture.state_ = Texture::Pixels::NotDecoded;
}

void TextureCache::finishDecoding() {
    held_ = false;
    if (!decoder_) return;
    decoder_->waitForAll();
    collectDecoded();
}

void TextureCache::removeUnused() {
    // A count of 1 means the cache holds the last reference.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::trimUnused(std::size_t budgetBytes) {
    // The pictures decoded ahead take their share of the budget first.
    budgetBytes -= std::min(budgetBytes, aheadBytes_);
    std::vector<std::pair<std::uint64_t, std::string>> unused;
    for (const auto& [file, texture] : textures_)
        if (texture.use_count() == 1) unused.emplace_back(texture->lastUse_, file);
    std::sort(unused.begin(), unused.end(), std::greater<>());
    std::size_t kept = 0;
    for (const auto& [lastUse, file] : unused) {
        auto it = textures_.find(file);
        kept += decodedBytes(*it->second);
        if (kept > budgetBytes) textures_.erase(it);
    }
}

void TextureCache::clear() {
    held_ = false;
    ahead_.clear();
    aheadBytes_ = 0;
    if (decoder_) decoder_->waitForAll();
    textures_.clear();
    warned_.clear();
    if (decoder_) decoder_->takeFinished();
}

} // namespace engine
