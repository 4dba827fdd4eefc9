// The backdrop each of the game's close-ups shows, filling the window while it is open, written
// out as the tests expect it (not read from the game's close-up table, which they check). A
// close-up added to the table needs its line here; the tests that walk the table name a close-up
// that has none.
#pragma once

#include <string_view>

namespace closeuptest {

struct CloseUpBackdrop {
    int closeup;
    const char* file;
};

inline constexpr CloseUpBackdrop kCloseUpBackdrops[] = {
    {1, "BG_Clue_1_1-ipad.jpg"},    {2, "BG_Clue_2_1-ipad.jpg"},       {3, "BG_Clue_4_1-ipad.jpg"},
    {4, "BG_L_Room_1_1-ipad.jpg"},  {5, "BG_Room_3_3-ipad.jpg"},       {6, "BG_Room_3_1-ipad.jpg"},
    {7, "BG_Room_3_6_1-ipad.jpg"},  {8, "BG_Clue_3_1-ipad.jpg"},       {9, "BG_L_Room_2_4-ipad.jpg"},
    {10, "BG_L_Room_2_3-ipad.jpg"}, {11, "BG_Room_Clue_2_7-ipad.jpg"}, {12, "BG_L_Room_2_3_1-ipad.jpg"},
    {13, "BG_Room_3_4_1-ipad.jpg"}, {14, "BG_Room_3_2-ipad.jpg"},      {15, "BG_Room_3_7_1-ipad.jpg"},
    {16, "BG_Clue_6_1-ipad.jpg"},   {17, "BG_Clue_7_1-ipad.jpg"},      {18, "BG_Room_3_4_11-ipad.jpg"},
    {19, "BG_L_Room_2_6-ipad.jpg"}, {20, "BG_Clue_5_1-ipad.jpg"},      {21, "BG_L_Room_2_5-ipad.jpg"},
    {22, "BG_Exit_1_1-ipad.jpg"},
};

// The backdrop expected of close-up `closeup`, or null when it has no line above.
constexpr const char* BackdropOf(int closeup) {
    for (const CloseUpBackdrop& b : kCloseUpBackdrops)
        if (b.closeup == closeup) return b.file;
    return nullptr;
}

} // namespace closeuptest
