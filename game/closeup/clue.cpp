/*
 * Turns the picture rows into sprites, in order, and keeps them.
 */
#include "closeup/clue.h"

namespace game {

void Clue::Build() {
    for (const SpriteRow& row : rows_)
        pictures_.push_back(Place(row));
}

} // namespace game
