// What the finale tells of a game: how long it has been played and how many hints it took. Kept
// with the saved game (saved_game.h), cleared with a new game.
//
// The time is the game clock's while a room is shown, not while the options pause it, and not
// once the end panel has come: the rooms start and stop the clock, nothing runs every frame.
#pragma once

#include <string>

namespace game {

struct PlayRecord {
    double seconds = 0;    // played before the stretch the clock is running now, if it runs
    int hints = 0;         // hint levels shown, each board finished for the player counting one
    bool finished = false; // the end panel has come: the time stands
};

PlayRecord& Record();
// The time played, the running stretch included.
double PlayedSeconds();
// Both do nothing when already so; starting does nothing once the game is finished.
void StartPlayClock();
void StopPlayClock();
bool PlayClockRunning();
// The end panel has come: the clock stops for good (until a new game).
void FinishPlayClock();
void CountHint();
// "4:05", "1:02:09".
std::string PlayTimeText(double seconds);

} // namespace game
