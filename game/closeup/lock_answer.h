// How a lock answers a code it does not open for, so that a right code at the wrong time and a
// wrong code never look alike. Set to its code before the step it waits for is done (a clue not
// yet seen, the stone not yet placed), a lock answers at once: the latch will not give ("not yet")
// and the lock gives a short shake. Left at a wrong code the player has set in full, it answers
// with a quiet "no" once the player pauses.
#pragma once

#include "closeup/sprite_row.h"

#include <memory>
#include <span>
#include <vector>

namespace game {

class RingAlert;

class LockAnswer {
public:
    // The pause after the last turn before a wrong code hears its "no".
    static constexpr double kPauseBeforeNo = 1.5;
    // The shake's swing to each side, in design points, and its length.
    static constexpr float kShakeSwing = 9;
    static constexpr double kShakeSeconds = 0.3;

    explicit LockAnswer(RingAlert& frame) : frame_(frame) {}

    // A dial has just turned. `right`: the lock shows its code; `ready`: the step it waits for is
    // done, so a right code opens it; `full`: every dial has been turned in this visit. `parts` are
    // what shakes, all of the lock that is drawn.
    void Turned(bool right, bool ready, bool full, std::span<const SpritePtr> parts);
    // Ends a shake still under way, every part back where it stood: the lock calls this before it
    // moves its parts itself (when it opens).
    void Settle();

private:
    class ShakeAction;
    void Shake(std::span<const SpritePtr> parts);

    RingAlert& frame_;
    std::vector<std::shared_ptr<ShakeAction>> shakes_; // the shake under way, one per part
};

} // namespace game
