/*
 * Clears progress through the header's pointer tables, so a variable left out of a table keeps its
 * value.
 */
#include "app/progress.h"

namespace game {

void ReplayReset() {
    for (int* variable : kReplayResetOrder)
        *variable = 0;
}

void ResetAllProgress() {
    for (const ProgressVariable& v : kProgressVariables)
        *v.value = 0;
}

std::string MoonCounterKey(int hole) { return "Tag" + std::to_string(hole); }

} // namespace game
