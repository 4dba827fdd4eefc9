// A saved game: the room the player was last in and every progress variable that the replay reset
// clears, as text:
//
//     # Quorvane saved game
//     # save 12
//     version 1
//     room Main_Room
//     int AlertIndex 5
//     int IS_ALERTOPEN 0
//     ...
//
// The version line comes first (after comments); then the room and every variable exactly once,
// in any order. A file is used whole or not at all: an unknown or repeated line, a missing
// variable, a value outside the range that variable ever takes, another version, or a
// combination of values that no play reaches (a hammer without the finished ball board, say)
// makes it unusable.
//
// "# played S" and "# hints N" keep the finale's record (play_record.h): the seconds played and the
// hints taken. They are comments too, so that a game that does not know them reads the file as
// before; a file without them (or with a value that is no count) starts the record at 0.
//
// "# save N" counts the saves of one game: each save is one more than the save it follows, so of
// two runs of the game (two browser tabs) the one that plays on from an older save can tell and
// never writes it over the newer one. To a reader that does not know it, it is a comment; a file
// without it counts as save 0.
#pragma once

#include "app/progress.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

inline constexpr const char* kSavedGameFile = "progress.txt";
inline constexpr int kSavedGameVersion = 1;
// Far beyond any file this game writes; a longer one is not ours.
inline constexpr std::size_t kLongestSavedGame = 16 * 1024;

// The rooms a game resumes in, by their screen names.
inline constexpr std::string_view kSavedRooms[] = {"LeftRoom", "Main_Room", "Right_Room"};

// The largest value play gives a saved variable: its row's, or for the open close-up the highest
// number in the close-up table (so that a close-up added there can be saved open).
int HighestValue(const ProgressVariable& variable);

struct SavedGame {
    std::string_view room = kSavedRooms[0];
    std::array<int, kSavedVariableCount> values{}; // in the order of kSavedVariables
    int playedSeconds = 0;
    int hints = 0;

    // The time played alone is no change worth a save: it goes into the file with the next one.
    friend bool operator==(const SavedGame& a, const SavedGame& b) {
        return a.room == b.room && a.values == b.values && a.hints == b.hints;
    }
};

// The game as it stands, with `room` as the room it resumes in.
SavedGame CaptureGame(std::string_view room);
// Sets every saved variable from `saved`. What lasts only for one visit (an open close-up, a prize
// in flight, an enlarged poster) starts as a fresh visit, and a scene that was cut off before it
// gave its result (the panel's screws, the sliding balls) starts again from its beginning.
void RestoreGame(const SavedGame& saved);
// True when `saved` holds nothing a new game would not: no save is worth keeping.
bool IsNewGame(const SavedGame& saved);

// With the save's count when `counter` is above 0.
std::string SerializeSavedGame(const SavedGame& saved, int counter = 0);
// The count of the save in `text` ("# save N" before the version line), or 0 without one.
int SaveCounterOf(std::string_view text);
// Reads a whole file. Returns an empty string when it is a usable save (then `saved` holds it),
// otherwise why it is not (`saved` is then left alone).
std::string ParseSavedGame(std::string_view text, SavedGame& saved);
// Empty when play can reach `saved`; otherwise the first rule it breaks.
std::string CheckReachable(const SavedGame& saved);

} // namespace game
