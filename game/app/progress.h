// The progress of one game: process-wide integers that every screen reads and writes.
//
// They start at 0 with the process; AutoSave keeps them saved as they change and restores them at
// the next start. Screens are rebuilt from them at every switch. Item variables read 0 not found, 1 held (icon in the
// bar), 2 used, 3 finished (balls and the pattern only). Only the replay reset moves one back.
#pragma once

#include <string>
#include <string_view>

namespace game {

// The classes of window that deviceCheck tells apart (the scripted run shows these numbers).
enum WindowClass : int {
    kOtherWindow = 0,
    kWindow960x640 = 4,
    kPhoneWindow = 5, // 320 x 568, 640 x 1136 and their landscape twins
};

// Screen and close-up control
inline int deviceCheck = 0;  // the WindowClass of the window at launch
inline int AlertIndex = 0;   // the open close-up (1-22), or the last one opened
inline int IS_ALERTOPEN = 0; // 1 while a close-up is open over a room
inline int Index_Replay = 0; // 1 after the finale: the next play resets the game
inline int ObjectMove = 0;   // 1 once the open close-up's prize has flown to the bar
inline int PetternShow = 0;  // 1 while close-up 15's poster is shown enlarged

// Items
inline int Index_YellowBall = 0;
inline int Index_GreenBall = 0;
inline int Index_BlueBall = 0;
inline int Index_SkyBall = 0;
inline int Index_RedBall = 0;
inline int Index_NiloBall = 0;
inline int Index_PinkBall = 0;
inline int Index_Drark_PinkBall = 0;
inline int Index_whiteRedBall = 0;
inline int Index_ShatkonRedYellow = 0;
inline int Index_NavrangSqr = 0;
inline int Index_Dismis = 0;
inline int Index_Pattern = 0;
inline int Index_Hammer = 0;
inline int Index_BlueKey = 0;
inline int Index_YellowKey = 0;

// Clue markers: each lets one lock accept its combination
inline int Index_3shape = 0;
inline int Index_3Color = 0;
inline int Index_6853 = 0;
inline int Index_6874 = 0;
inline int Index_65 = 0;

struct ProgressVariable {
    std::string_view name;
    int* value;
};

// Every progress variable under its own name, for the scripted run and the tests.
inline constexpr ProgressVariable kProgressVariables[] = {
    {"AlertIndex", &AlertIndex},
    {"IS_ALERTOPEN", &IS_ALERTOPEN},
    {"deviceCheck", &deviceCheck},
    {"Index_Replay", &Index_Replay},
    {"ObjectMove", &ObjectMove},
    {"PetternShow", &PetternShow},
    {"Index_YellowBall", &Index_YellowBall},
    {"Index_GreenBall", &Index_GreenBall},
    {"Index_BlueBall", &Index_BlueBall},
    {"Index_SkyBall", &Index_SkyBall},
    {"Index_RedBall", &Index_RedBall},
    {"Index_NiloBall", &Index_NiloBall},
    {"Index_PinkBall", &Index_PinkBall},
    {"Index_Drark_PinkBall", &Index_Drark_PinkBall},
    {"Index_whiteRedBall", &Index_whiteRedBall},
    {"Index_ShatkonRedYellow", &Index_ShatkonRedYellow},
    {"Index_NavrangSqr", &Index_NavrangSqr},
    {"Index_Dismis", &Index_Dismis},
    {"Index_Pattern", &Index_Pattern},
    {"Index_Hammer", &Index_Hammer},
    {"Index_BlueKey", &Index_BlueKey},
    {"Index_YellowKey", &Index_YellowKey},
    {"Index_3shape", &Index_3shape},
    {"Index_3Color", &Index_3Color},
    {"Index_6853", &Index_6853},
    {"Index_6874", &Index_6874},
    {"Index_65", &Index_65},
};

// What the replay reset clears, in the order it clears them: everything but deviceCheck, with
// Index_Replay last.
inline constexpr int* kReplayResetOrder[] = {
    &AlertIndex,      &IS_ALERTOPEN,         &Index_YellowBall,   &Index_GreenBall,
    &Index_BlueBall,  &Index_3shape,         &Index_whiteRedBall, &Index_ShatkonRedYellow,
    &Index_3Color,    &Index_NavrangSqr,     &Index_SkyBall,      &Index_Dismis,
    &Index_6853,      &Index_NiloBall,       &Index_Pattern,      &PetternShow,
    &Index_RedBall,   &Index_Drark_PinkBall, &Index_PinkBall,     &ObjectMove,
    &Index_Hammer,    &Index_6874,           &Index_BlueKey,      &Index_65,
    &Index_YellowKey, &Index_Replay,
};

// Clears a finished game so that play starts a new one.
void ReplayReset();
// Puts every variable, deviceCheck included, back to its process-start value (tests and tools).
void ResetAllProgress();

// Persisted keys
inline constexpr const char* kKeyFirstRun = "IsFirstAttttttt";
inline constexpr const char* kKeySoundOn = "SoundOn";
inline constexpr int kMoonTagKeys = 11; // "Tag1" ... "Tag11"
// The moon board's turn counter of hole `hole` (1 to kMoonTagKeys): "Tag1" ... "Tag11".
std::string MoonCounterKey(int hole);

} // namespace game
