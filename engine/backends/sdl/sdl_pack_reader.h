// The pack read through SDL_RWops: what a host whose pack is no folder of files installs (on
// Android, SDL_RWFromFile reads the APK's assets). The opener makes the RWops for a path; by
// default SDL_RWFromFile. The desktop keeps the reader of files, which refuses pipes and devices
// before opening them; this one trusts its opener.
#pragma once

#include "engine/pack_reader.h"

#include <SDL2/SDL_rwops.h>

#include <functional>
#include <string>

namespace engine {

class SdlPackReader : public PackReader {
public:
    using Opener = std::function<SDL_RWops*(const std::string& path)>;
    explicit SdlPackReader(Opener opener = {});
    std::unique_ptr<PackFile> open(const std::string& path, std::size_t limit, FileRead& result) override;

private:
    Opener opener_;
};

} // namespace engine
