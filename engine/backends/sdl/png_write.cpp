// The PNG encoder, kept private to this library so that it cannot clash with another copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "sdl_renderer.h"

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

} // namespace engine
