// Random play: taps, multi-finger touches, drags and waits across every screen, biased toward the
// places that matter (what is drawn: objects, icons, buttons, the bar handle), reproducible from
// its seed. After every event it checks the game's invariants and stops at the first that fails.
#pragma once

#include "host.h"

#include <cstdint>
#include <string>

namespace quorvane {

struct MonkeyResult {
    bool ok = true;
    long eventsRun = 0;
    std::string message;    // names the seed and the event number when !ok
    int closeupsOpened = 0; // how many of the close-ups the run opened at least once
    int itemsFound = 0;     // items that reached 1 or more at the end
    bool finished = false;  // a walkthrough reached the finale from the state the run left
    int stopSignal = 0;     // the stop signal that ended the run between two events, or 0
};

class Walkthrough;

// With a walkthrough, the run first plays its first `warmupVisits` visits (to start deep in the
// game), and after the random events checks that the game can still be finished from there: by the
// walkthrough, or with `finishByHints` by following the hint card alone. A stop signal
// (stop_signal.h) ends the run between two events, the finishing included.
MonkeyResult RunMonkey(Host& host, long events, std::uint64_t seed, const Walkthrough* walkthrough = nullptr,
                       std::size_t warmupVisits = 0, bool finishByHints = false);

} // namespace quorvane
