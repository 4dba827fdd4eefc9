#include "painters.h"

#include "assets/asset_names.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane::assets {

void PainterSet::add(std::string name, Painter painter) {
    if (!painters_.emplace(name, std::move(painter)).second)
        throw std::logic_error("two painters for " + name);
}

const Painter* PainterSet::find(std::string_view name) const {
    const auto it = painters_.find(name);
    return it == painters_.end() ? nullptr : &it->second;
}

PainterSet allPainters() {
    PainterSet set;
    addMenuArt(set);
    addRoomArt(set);
    addBarArt(set);
    addItemArt(set);
    addCloseupArt(set);
    addPuzzleArt(set);
    addFinaleArt(set);
    // TEMPORARY: a labelled card for pictures not drawn yet.
    for (const AssetInfo& a : allAssets())
        if (a.kind != AssetKind::Mp3 && !set.find(a.name))
            set.add(std::string(a.name), [name = std::string(a.name)](Canvas& c) {
                c.panel(2, 2, c.width() - 4, c.height() - 4, 8, palette::wood);
                c.text(name, c.cx(), c.cy(), std::max(6.0, c.width() / 20.0), palette::ink, false);
            });
    return set;
}

} // namespace quorvane::assets
