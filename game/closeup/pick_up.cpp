/*
 * Offers the prize as the next tap while it exists and remains unfound.
 */
#include "closeup/pick_up.h"

#include "closeup/ring_alert.h"

namespace game {

PuzzleMove PickUp::NextMove() {
    const RingAlert& f = frame();
    if (!f.itemSprite || f.prizeState() != ItemState::kNotFound) return {};
    return TapOn(*f.itemSprite);
}

} // namespace game
