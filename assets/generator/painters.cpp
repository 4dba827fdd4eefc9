/*
 * Keeps the map from file name to painter and fills it by passing one set through each part's
 * registration function.
 */
#include "painters.h"

#include <stdexcept>

namespace quorvane::assets {

void PainterSet::add(std::string name, Painter painter) {
    // The name is copied, not moved, into the map, because the error message still needs it.
    if (!painters_.emplace(name, std::move(painter)).second) throw std::logic_error("two painters for " + name);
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
    addPlaceArt(set);
    addPuzzleArt(set);
    addFinaleArt(set);
    addHintArt(set);
    return set;
}

} // namespace quorvane::assets
