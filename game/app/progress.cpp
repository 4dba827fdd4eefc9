#include "app/progress.h"

namespace game {

void ReplayReset() {
    for (const ProgressVariable& v : kSavedVariables)
        *v.value = 0;
}

void ResetAllProgress() {
    for (const ProgressVariable& v : kProgressVariables)
        *v.value = 0;
}

std::string MoonCounterKey(int hole) {
    return std::string(kSettingKeys[kFirstMoonCounterKey + static_cast<std::size_t>(hole) - 1].name);
}

} // namespace game
