/*
 * Opens a pack as an SDL_RWops stream and wraps it for reading and skipping. The opener makes the
 * stream, open() learns its size and checks it against the limit, and only a stream that passes
 * goes to an RwFile, which closes it when destroyed. A refusal closes the stream at once and says
 * why in `result`.
 */
#include "sdl_pack_reader.h"

#include <SDL2/SDL_error.h>

namespace engine {
namespace {

class RwFile : public PackFile {
public:
    RwFile(SDL_RWops* rw, std::size_t size) : rw_(rw), size_(size) {}
    ~RwFile() override { SDL_RWclose(rw_); }
    std::size_t size() const override { return size_; }
    long read(void* into, std::size_t n) override {
        if (n == 0) return 0;
        const std::size_t got = SDL_RWread(rw_, into, 1, n);
        // SDL_RWread gives 0 at the end and on an error alike; an error leaves its message.
        return static_cast<long>(got);
    }
    bool skip(long n) override { return SDL_RWseek(rw_, n, RW_SEEK_CUR) >= 0; }

private:
    SDL_RWops* rw_;
    std::size_t size_;
};

} // namespace

SdlPackReader::SdlPackReader(Opener opener)
    : opener_(opener ? std::move(opener) : [](const std::string& path) { return SDL_RWFromFile(path.c_str(), "rb"); }) {
}

std::unique_ptr<PackFile> SdlPackReader::open(const std::string& path, std::size_t limit, FileRead& result) {
    // An old message left in SDL would otherwise be reported as the reason this path failed to
    // open.
    SDL_ClearError();
    SDL_RWops* rw = opener_(path);
    if (!rw) {
        const char* why = SDL_GetError();
        result = {FileRead::Status::Missing, why && *why ? why : "no such file"};
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        result = {FileRead::Status::Unreadable, "its size cannot be told"};
        SDL_RWclose(rw);
        return nullptr;
    }
    // Negative sizes are gone by now, so the cast keeps the value; a pack of exactly `limit` bytes
    // passes.
    if (static_cast<unsigned long long>(size) > limit) {
        result = {FileRead::Status::Rejected,
                  "it holds " + std::to_string(size) + " bytes, more than the " + SizeText(limit) + " allowed"};
        SDL_RWclose(rw);
        return nullptr;
    }
    result = {};
    return std::make_unique<RwFile>(rw, static_cast<std::size_t>(size));
}

} // namespace engine
