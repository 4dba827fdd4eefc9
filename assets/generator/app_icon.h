// The game's own icon for browsers and home screens (the web page's favicon, its install icons),
// for desktop menus (the hicolor theme's sizes and a scalable one) and for the game's window.
#pragma once

#include <filesystem>

namespace quorvane::assets {

class Canvas;

// The icon on a square canvas. A maskable one fills every pixel and keeps its drawing inside the
// circle a launcher crops it to; the plain one is a rounded square with clear corners.
void paintAppIcon(Canvas& c, bool maskable);

// Writes every icon the web page and the desktop install name into `dir`; 0 on success: the web
// page's files, "hicolor-N.png" for each size N of kDesktopIconSizes and "hicolor.svg".
int writeAppIcons(const std::filesystem::path& dir);

inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

} // namespace quorvane::assets
