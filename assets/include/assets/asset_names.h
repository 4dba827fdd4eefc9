// The one list of every picture and sound file the game names, with the size each picture is drawn at.
//
// Sizes are in pixels of the 1024 by 768 design space: a sprite shown at scale 1 on a 1024 by 768 window
// covers exactly width by height points, centred on its position. The sizes were chosen so that, at the
// positions and scales the rooms and close-ups use, a tap on a target's own design point reaches that
// target and no earlier or competing one. The generator draws each entry at this size and the tests read
// the same table, so the game's layout tests can rely on it too.
#pragma once

#include <span>
#include <string_view>

namespace quorvane::assets {

enum class AssetKind { Png, Jpg, Mp3 };

struct AssetInfo {
    std::string_view name; // the file name exactly as the game asks for it, spaces included
    int width;             // pixels; 0 for sounds
    int height;            // pixels; 0 for sounds
    AssetKind kind;
};

// Every file of the pack, grouped by the screen that first uses it.
std::span<const AssetInfo> allAssets();

// The backdrops of the title and the rooms and the bar's strip are drawn larger than the design,
// centred on it, and shown at the same uniform scale as everything on them: a window wider or
// taller than 4:3 shows more of the room instead of a stretched one. This covers every window from
// 2.4 : 1 landscape to 10 : 16 upright; a window beyond those gets a dimmed copy behind.
inline constexpr int kBackdropWidth = 1848;
inline constexpr int kBackdropHeight = 1640;

// The entry for a file name, or nullptr when the game does not name such a file.
const AssetInfo* findAsset(std::string_view name);

} // namespace quorvane::assets
