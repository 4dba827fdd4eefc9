// The progress of one game: process-wide integers that every screen reads and writes.
//
// They start at 0 with the process; AutoSave keeps them saved as they change and restores them at
// the next start. Screens are rebuilt from them at every switch. Item variables read 0 not found, 1 held (icon in the
// bar), 2 used, 3 finished (balls and the pattern only). Only the replay reset moves one back.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// The classes of window that deviceCheck tells apart (the scripted run shows these numbers).
enum WindowClass : int {
    kOtherWindow = 0,
    kWindow960x640 = 4,
    kPhoneWindow = 5, // 320 x 568, 640 x 1136 and their landscape twins
};

// The variables themselves; what each means, its range and how long it lasts are in their rows
// of kProgressVariables below.
inline int deviceCheck = 0;
inline int AlertIndex = 0;
inline int IS_ALERTOPEN = 0;
inline int Index_Replay = 0;
inline int ObjectMove = 0;
inline int PetternShow = 0;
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

// Everything the game knows of one progress variable, in one row: the save, the replay reset,
// the restore and the scripted run's `state` output all read kProgressVariables.
struct ProgressVariable {
    std::string_view name; // its name in the save, in `state` and in scripts
    int* value;
    int highest;    // play gives it 0 to this; kHighestCloseUp: the highest number in the close-up table
    bool saved;     // kept in the saved game (then the replay reset clears it too)
    bool oneVisit;  // lasts one visit of a close-up: a restored game starts it at 0
    int resetPlace; // its place in the replay reset's order, from 1; 0: the reset leaves it alone
    std::string_view meaning;
};

// The range of AlertIndex: the close-up table, which the save reads it from, knows the highest.
inline constexpr int kHighestCloseUp = -1;

// Every progress variable, once, in the order of the `state` output. Columns: name, variable,
// highest value, saved, lasts one visit, place in the replay reset, meaning.
inline constexpr ProgressVariable kProgressVariables[] = {
    {"AlertIndex", &AlertIndex, kHighestCloseUp, true, false, 1, "the open close-up, or the last one opened"},
    {"IS_ALERTOPEN", &IS_ALERTOPEN, 1, true, true, 2, "1 while a close-up is open over a room"},
    {"deviceCheck", &deviceCheck, kPhoneWindow, false, false, 0, "the WindowClass of the window at launch"},
    {"Index_Replay", &Index_Replay, 1, true, false, 26, "1 after the finale: the next play resets the game"},
    {"ObjectMove", &ObjectMove, 1, true, true, 20, "1 once the open close-up's prize has flown to the bar"},
    {"PetternShow", &PetternShow, 1, true, true, 16, "1 while close-up 15's poster is shown enlarged"},
    {"Index_YellowBall", &Index_YellowBall, 3, true, false, 3, "the yellow ball (item)"},
    {"Index_GreenBall", &Index_GreenBall, 3, true, false, 4, "the green ball (item)"},
    {"Index_BlueBall", &Index_BlueBall, 3, true, false, 5, "the blue ball (item)"},
    {"Index_SkyBall", &Index_SkyBall, 3, true, false, 11, "the sky ball (item)"},
    {"Index_RedBall", &Index_RedBall, 3, true, false, 17, "the red ball (item)"},
    {"Index_NiloBall", &Index_NiloBall, 3, true, false, 14, "the indigo ball (item)"},
    {"Index_PinkBall", &Index_PinkBall, 3, true, false, 19, "the pink ball (item)"},
    {"Index_Drark_PinkBall", &Index_Drark_PinkBall, 3, true, false, 18, "the dark pink ball (item)"},
    {"Index_whiteRedBall", &Index_whiteRedBall, 2, true, false, 7, "the white and red ball, a stone piece (item)"},
    {"Index_ShatkonRedYellow", &Index_ShatkonRedYellow, 2, true, false, 8, "the hexagram, a stone piece (item)"},
    {"Index_NavrangSqr", &Index_NavrangSqr, 2, true, false, 10, "the nine-colour square, a stone piece (item)"},
    {"Index_Dismis", &Index_Dismis, 2, true, false, 12, "the screwdriver (item)"},
    {"Index_Pattern", &Index_Pattern, 3, true, false, 15, "the stone, then the tile picture it opens (item)"},
    {"Index_Hammer", &Index_Hammer, 2, true, false, 21, "the hammer (item)"},
    {"Index_BlueKey", &Index_BlueKey, 2, true, false, 23, "the blue key (item)"},
    {"Index_YellowKey", &Index_YellowKey, 1, true, false, 25, "the yellow key (item)"},
    {"Index_3shape", &Index_3shape, 1, true, false, 6, "the three shapes seen: the shape lock accepts them"},
    {"Index_3Color", &Index_3Color, 1, true, false, 9, "the three colours seen: the colour lock accepts them"},
    {"Index_6853", &Index_6853, 1, true, false, 13, "the digit clue seen: the drawer lock accepts it"},
    {"Index_6874", &Index_6874, 1, true, false, 22, "the mirror's code seen: the key box accepts it"},
    {"Index_65", &Index_65, 1, true, false, 24, "the meter read: the two-digit lock accepts it"},
};

namespace progress_detail {
constexpr std::size_t CountSaved() {
    std::size_t n = 0;
    for (const ProgressVariable& v : kProgressVariables)
        n += v.saved ? 1 : 0;
    return n;
}
} // namespace progress_detail

// How many variables the game saves, and the replay reset clears.
inline constexpr std::size_t kSavedVariableCount = progress_detail::CountSaved();

namespace progress_detail {
// The saved rows by their place in the replay reset; false when the places are not 1 to
// kSavedVariableCount once each, or a row is saved without a place or placed without being saved.
constexpr bool InResetOrder(std::array<ProgressVariable, kSavedVariableCount>& out) {
    std::array<bool, kSavedVariableCount> taken{};
    for (const ProgressVariable& v : kProgressVariables) {
        if (v.saved != (v.resetPlace != 0)) return false;
        if (!v.saved) continue;
        if (v.resetPlace < 1 || static_cast<std::size_t>(v.resetPlace) > kSavedVariableCount) return false;
        const std::size_t i = static_cast<std::size_t>(v.resetPlace) - 1;
        if (taken[i]) return false;
        taken[i] = true;
        out[i] = v;
    }
    return true;
}
constexpr std::array<ProgressVariable, kSavedVariableCount> ResetOrder() {
    std::array<ProgressVariable, kSavedVariableCount> out{};
    if (!InResetOrder(out)) throw "every saved variable has its own place in the replay reset";
    return out;
}
} // namespace progress_detail

// The saved variables in the order of the replay reset, which is also the save's order: the reset
// clears exactly what a game saves, with Index_Replay last.
inline constexpr std::array<ProgressVariable, kSavedVariableCount> kSavedVariables = progress_detail::ResetOrder();
using SavedVariable = ProgressVariable;

// Clears a finished game so that play starts a new one.
void ReplayReset();
// Puts every variable, deviceCheck included, back to its process-start value (tests and tools).
void ResetAllProgress();

// The keys of the settings file, which outlive a game (the replay reset leaves them alone).
inline constexpr const char* kKeyFirstRun = "IsFirstAttttttt";
inline constexpr const char* kKeySoundOn = "SoundOn";
inline constexpr int kMoonTagKeys = 11; // "Tag1" ... "Tag11"
// The options' (settings.h, strings.h); a file without them reads as before they were.
inline constexpr const char* kKeyMusicVolume = "MusicVolume";
inline constexpr const char* kKeyEffectsVolume = "EffectsVolume";
inline constexpr const char* kKeyReduceMotion = "ReduceMotion";
inline constexpr const char* kKeyLanguage = "Language";

enum class SettingKind { Integer, Boolean };

// One key of the settings file: its stored name, how it is stored, and what it keeps. An
// optional key means something of its own while it is absent (a default, the system's choice):
// the scripted run's `state` shows it as null until it is written. The fields keep the order its
// rows read best in: the table has a few constexpr rows, and their padding costs nothing.
struct SettingKey { // NOLINT(clang-analyzer-optin.performance.Padding)
    std::string_view name;
    SettingKind kind;
    std::string_view meaning;
    bool optional = false;
};

// Every settings key, once, in the order of the `state` output.
inline constexpr SettingKey kSettingKeys[] = {
    {kKeyFirstRun, SettingKind::Integer, "1 once the title screen has been shown: the sound starts on only then"},
    {kKeySoundOn, SettingKind::Boolean, "the music is on (the effects play either way)"},
    {"Tag1", SettingKind::Integer, "the moon board's turn counter of hole 1: which neighbour is tried first"},
    {"Tag2", SettingKind::Integer, "the moon board's turn counter of hole 2"},
    {"Tag3", SettingKind::Integer, "the moon board's turn counter of hole 3"},
    {"Tag4", SettingKind::Integer, "the moon board's turn counter of hole 4"},
    {"Tag5", SettingKind::Integer, "the moon board's turn counter of hole 5"},
    {"Tag6", SettingKind::Integer, "the moon board's turn counter of hole 6"},
    {"Tag7", SettingKind::Integer, "the moon board's turn counter of hole 7"},
    {"Tag8", SettingKind::Integer, "the moon board's turn counter of hole 8"},
    {"Tag9", SettingKind::Integer, "the moon board's turn counter of hole 9"},
    {"Tag10", SettingKind::Integer, "the moon board's turn counter of hole 10"},
    {"Tag11", SettingKind::Integer, "the moon board's turn counter of hole 11"},
    {kKeyMusicVolume, SettingKind::Integer, "the music's volume in percent, in steps of 10 (absent: 70)", true},
    {kKeyEffectsVolume, SettingKind::Integer, "the effects' volume in percent, in steps of 10 (absent: 80)", true},
    {kKeyReduceMotion, SettingKind::Boolean, "less motion (absent: as the system asks)", true},
    {kKeyLanguage, SettingKind::Integer, "the language picked, its place in the list plus one (absent: the system's)",
     true},
};
// Where the moon board's counters start among kSettingKeys.
inline constexpr std::size_t kFirstMoonCounterKey = 2;
static_assert(std::size(kSettingKeys) >= kFirstMoonCounterKey + kMoonTagKeys);

// The moon board's turn counter of hole `hole` (1 to kMoonTagKeys): "Tag1" ... "Tag11".
std::string MoonCounterKey(int hole);

} // namespace game
