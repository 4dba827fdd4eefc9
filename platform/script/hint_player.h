// Plays the game by following nothing but the hint card: open it with the hint button, ask for more
// until it shows the step itself, close it, and make the touch its ring highlights (a drag from the
// ring to the second ring where there are two). Where the card highlights nothing (an animation
// runs, touch is locked) it waits a moment and asks again.
#pragma once

#include "host.h"

#include <string>

namespace quorvane {

// True once the game has been played to its end (the replay after the finale); otherwise
// `error` says where it stuck.
bool FollowHints(Host& host, std::string& error, int mostTouches = 4000);

} // namespace quorvane
