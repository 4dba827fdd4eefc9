/*
 * Returns the progress variables and the play record to their starting values, and names the moon
 * counters.
 */
#include "app/progress.h"

#include "app/play_record.h"

namespace game {

void ReplayReset() {
    for (const ProgressVariable& v : kSavedVariables)
        *v.value = 0;
    // Noted first because stopping clears it; a running clock then starts afresh.
    const bool running = PlayClockRunning();
    StopPlayClock();
    Record() = {};
    if (running) StartPlayClock();
}

void ResetAllProgress() {
    for (const ProgressVariable& v : kProgressVariables)
        *v.value = 0;
    StopPlayClock();
    Record() = {};
}

std::string MoonCounterKey(int hole) {
    // Hole 1 reads index 2, "Tag1".
    return std::string(kSettingKeys[kFirstMoonCounterKey + static_cast<std::size_t>(hole) - 1].name);
}

} // namespace game
