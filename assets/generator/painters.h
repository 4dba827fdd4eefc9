// Who draws which picture: every art file registers one painter per file name it draws.
//
// The generator walks the asset table and asks this registry for each picture, so a name in the table
// without a painter (or a painter for a name the game never uses) is an error at generation time.
#pragma once

#include "canvas.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quorvane::assets {

using Painter = std::function<void(Canvas&)>;

class PainterSet {
public:
    void add(std::string name, Painter painter);
    const Painter* find(std::string_view name) const;
    const std::map<std::string, Painter, std::less<>>& all() const { return painters_; }

private:
    std::map<std::string, Painter, std::less<>> painters_;
};

// One registration function per part of the house.
void addMenuArt(PainterSet& set);
void addRoomArt(PainterSet& set);
void addBarArt(PainterSet& set);
void addItemArt(PainterSet& set);
void addCloseupArt(PainterSet& set);
void addPlaceArt(PainterSet& set);
void addPuzzleArt(PainterSet& set);
void addFinaleArt(PainterSet& set);
void addHintArt(PainterSet& set);

PainterSet allPainters();

} // namespace quorvane::assets
