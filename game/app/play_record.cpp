/*
 * Keeps the time played as a stored sum plus the stretch running now. Starting only notes the game
 * clock; stopping folds the stretch into the sum. Finishing also blocks later starts until the
 * record is replaced.
 */
#include "app/play_record.h"

#include <engine/engine.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace game {
namespace {

std::optional<double> g_runningSince; // the game clock when the running stretch began

} // namespace

PlayRecord& Record() {
    static PlayRecord record;
    return record;
}

double PlayedSeconds() {
    const double running = g_runningSince ? engine::Engine::get().time() - *g_runningSince : 0;
    return Record().seconds + std::max(0.0, running);
}

void StartPlayClock() {
    if (g_runningSince || Record().finished) return;
    g_runningSince = engine::Engine::get().time();
}

void StopPlayClock() {
    // The sum must be taken before the start is cleared, or the running stretch would be lost.
    Record().seconds = PlayedSeconds();
    g_runningSince.reset();
}

bool PlayClockRunning() { return g_runningSince.has_value(); }

void FinishPlayClock() {
    StopPlayClock();
    Record().finished = true;
}

void CountHint() { ++Record().hints; }

std::string PlayTimeText(double seconds) {
    const long total = std::lround(std::max(0.0, seconds));
    char text[32];
    // 3729 seconds give "1:02:09"; 245 give "4:05".
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

} // namespace game
