// Pictures, shared by every sprite that shows them.
//
// Loading a picture reads only its file header: the size is known at once on every backend,
// headless included, and nothing is decoded that is never drawn. Where something draws (a renderer
// is installed) the cache decodes each picture on a worker thread as soon as it is asked for, so a
// screen's set-up never waits for its pictures; a renderer that needs pixels before they are in
// takes them with pixels(), which waits for (or does) the decoding. A renderer drops the decoded
// copy once it has uploaded it, and pixels() decodes it again should it ever be needed.
//
// A file that is missing, is no regular file of at most 32 MiB, or whose header cannot be read or
// gives a size over 8192 by 8192 (picture_file.h) gives a magenta-and-black placeholder of 64 by
// 64 pixels; one whose pixels cannot be decoded after a good header gives the same pattern at the
// header's size. Either says so in one warning naming the file and why, once a run however many
// screens ask for it.
//
// A pack may hold each picture at several densities: "2x/NAME" beside "NAME" has twice the pixels
// each way and is shown at the same size. The cache looks for the density set with setDensity()
// first, then the ones below it, then the ones above, and takes the first one there; a file that
// is there but damaged is not passed over (it gives the placeholder). A texture's width and height
// are its pixels; its size in points is that divided by its density.
//
// Pictures that nothing but the cache holds stay decoded (or uploaded) for a while, within a
// memory budget, so that closing and opening a close-up again does not decode its pictures again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PictureDecoder;

// A host that decodes picture files itself (the browser, off the page's main thread) and draws
// from its own decoded copies: the cache then reads headers only and never holds their pixels.
class PictureHost {
public:
    virtual ~PictureHost() = default;
    // Starts decoding the picture file at `path` (its header says `width` by `height`), and says
    // whether every pixel of it is opaque. What it returns stands for the host's copy and lives as
    // long as the texture.
    virtual std::shared_ptr<void> decode(const std::string& path, int width, int height, bool& opaque) = 0;
    // Whether that copy is ready to draw (a picture the host could not decode is drawn as a
    // placeholder, and ready too).
    virtual bool decoded(const void* picture) = 0;
};

struct Texture {
    std::string file;
    int width = 0; // pixels
    int height = 0;
    // Pixels per point: shown, the picture covers width / density by height / density points.
    int density = 1;
    float pointWidth() const { return static_cast<float>(width) / static_cast<float>(density); }
    float pointHeight() const { return static_cast<float>(height) / static_cast<float>(density); }
    bool placeholder = false;
    // Every pixel's alpha is 255: drawn at full opacity it needs no blending. Known once decoded.
    bool opaque = false;
    // A number of its own, never reused: two frames that show the same serials show the same pictures.
    std::uint64_t serial = nextSerial();
    // Whatever the renderer uploaded for this picture; released with the texture.
    mutable std::shared_ptr<void> rendererHandle;
    // The host's decoded copy, where a PictureHost decodes pictures; released with the texture.
    std::shared_ptr<void> hostPicture;

    static std::uint64_t nextSerial();

private:
    friend class TextureCache;
    // The decoded pixels, width * height * 4 bytes, rows from the top; empty until decoded or once
    // released. Renderers take them through TextureCache::pixels().
    mutable std::vector<std::uint8_t> rgba_;
    enum class Pixels : std::uint8_t { NotDecoded, Decoding, Decoded };
    mutable Pixels state_ = Pixels::NotDecoded;
    mutable std::uint64_t lastUse_ = 0; // the cache's clock, for the budget of unused pictures
    std::string path_;
};

class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;
    // Decoded bytes kept for pictures that no node shows any more.
    static constexpr std::size_t kUnusedBudgetBytes = 8u << 20;
    // The finest density a pack holds pictures at.
    static constexpr int kMostDensity = 3;

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setAssetDirectory(std::string dir) { assetDir_ = std::move(dir); }
    const std::string& assetDirectory() const { return assetDir_; }
    // The density pictures loaded from now on are looked for at first (1 to kMostDensity). A
    // change drops the pictures nothing holds, so that the next screen finds them at the new one.
    void setDensity(int density);
    int density() const { return density_; }
    // Whether the file of picture `file` is there at any density (only its name looked at).
    bool fileThere(const std::string& file) const;
    // On: pictures are decoded on the worker thread as they are loaded. Off (nothing draws): only
    // their headers are read.
    void setDecodeAhead(bool on) { decodeAhead_ = on; }
    // A host that decodes the pictures from files itself (null: the cache decodes them).
    void setPictureHost(PictureHost* host) { host_ = host; }
    bool decodesAhead() const { return decodeAhead_; }
    // Held, the worker decodes only the pictures put first with decodeFirst(): until a window shows
    // its first frame, that frame's pictures are all the worker works on.
    void holdDecodeAhead(bool held);

    std::shared_ptr<Texture> load(const std::string& file);
    // The pictures of the screens the player may go to next, likeliest first: loaded and kept
    // until the next call, so that the worker decodes them behind what the window waits for and
    // such a screen shows without waiting for them. Pictures shown now are left out. The first of
    // the rest is taken whatever its size (its screen's switch decodes it anyway while the old
    // screen is still up); after it, those that fit the budget of unused pictures together, and
    // the pictures kept unused make room for them. Nothing is decoded ahead where nothing draws,
    // and a file not there yet (a page still streaming the pack in) is left for its screen to load:
    // taken now, it would be kept as the placeholder its screen would then show.
    void decodeAheadOf(const std::vector<std::string>& files);
    // Bytes of the pictures decoded ahead, as counted against the budget (the first left out).
    std::size_t aheadBytes() const { return aheadBytes_; }
    bool contains(const std::string& file) const { return textures_.count(file) != 0; }
    std::size_t size() const { return textures_.size(); }
    // Drops every texture that nothing but the cache holds.
    void removeUnused();
    // Drops the textures that nothing but the cache holds, oldest use first, until the rest fit the
    // budget of unused pictures.
    void trimUnused(std::size_t budgetBytes = kUnusedBudgetBytes);
    // A node let a picture go (a sprite shown another one, as an animation steps): the frame's end
    // trims the unused pictures, so that a long animation keeps only its recent frames.
    void pictureLetGo() { letGo_ = true; }
    // Whether a picture was let go since the last call.
    bool takeLetGo() { return std::exchange(letGo_, false); }
    // Drops every texture and forgets which files were warned about.
    void clear();

    // A picture made in memory rather than read from a file (a rasterised text, say): decoded from
    // the start and kept so, since there is no file to decode it again from. Not held by the cache.
    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    // The decoded pixels of a texture, decoding them now (or waiting for the worker) if need be.
    const std::vector<std::uint8_t>& pixels(const Texture& texture);
    // Takes in the pictures the worker has finished since the last call: their pixels, and
    // whether they are opaque.
    void collectDecoded();
    // True while the worker (or the host) is still decoding this texture.
    bool decoding(const Texture& texture);
    // Whether pixels() can decode this texture now, rather than only wait for the host.
    bool canDecodeNow(const Texture& texture) const { return !texture.hostPicture; }
    // Moves the texture ahead of every other picture waiting for the worker; false when it is not
    // waiting (already being decoded, or done).
    bool decodeFirst(const Texture& texture);
    // Frees the decoded copy, once the renderer holds its own.
    void releasePixels(const Texture& texture);
    // Waits until the worker has decoded everything asked of it.
    void finishDecoding();
    // Marks a texture as shown in this frame, for the budget of unused pictures.
    void touch(const Texture& texture) { texture.lastUse_ = ++clock_; }
    // Decodes done so far (worker and waiting ones alike), for tests and benchmarks.
    std::uint64_t decodeCount() const { return decodes_; }

private:
    // True the first time a file is warned about.
    bool firstWarning(const std::string& file);
    void applyDecoded(const Texture& texture, std::vector<std::uint8_t> pixels, bool opaque, const std::string& error);

    std::string assetDir_ = ".";
    int density_ = 1;
    bool decodeAhead_ = false;
    bool held_ = false;
    bool letGo_ = false;
    std::uint64_t clock_ = 0;
    std::uint64_t decodes_ = 0;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::vector<std::shared_ptr<Texture>> ahead_;
    std::size_t aheadBytes_ = 0;
    std::set<std::string> warned_;
    std::unique_ptr<PictureDecoder> decoder_;
    PictureHost* host_ = nullptr;
};

} // namespace engine
