// The game's own icon for browsers and home screens (the web page's favicon, its install icons).
#pragma once

#include <filesystem>

namespace quorvane::assets {

// Writes every icon the web page names into `dir`; 0 on success.
int writeAppIcons(const std::filesystem::path& dir);

} // namespace quorvane::assets
