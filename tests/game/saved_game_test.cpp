// The saved game's text: what is written reads back the same, and every kind of damaged, foreign
// or impossible file is refused whole, with a reason.
#include "app/progress.h"
#include "app/saved_game.h"
#include "closeup/closeup_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using game::SavedGame;

// Finds the name's place in kSavedVariables and returns the value at the same index, because
// saved.values runs parallel to that table. The result is a reference, so tests assign through it.
int& In(SavedGame& saved, std::string_view name) {
    for (std::size_t i = 0; i < game::kSavedVariables.size(); ++i)
        if (game::kSavedVariables[i].name == name) return saved.values[i];
    // A misspelt name fails the test without stopping it, since ADD_FAILURE is not fatal. The
    // caller still needs an int to write to, and the static gives it one that outlives the call,
    // where a plain local would leave a dangling reference.
    ADD_FAILURE() << "no saved variable " << name;
    static int none = 0;
    return none;
}

// A game in the middle: the first clues seen, a few items held or used, the moon board solved.
SavedGame MiddleOfTheGame() {
    // Variables not set here stay at 0. The whole state has to be one CheckReachable accepts,
    // because other tests expect ParseSavedGame to take it and then spoil one thing at a time.
    // Changing a value here therefore changes the ground under the damage and reachability cases.
    SavedGame saved;
    saved.room = "Main_Room";
    In(saved, "AlertIndex") = 16;
    In(saved, "Index_3shape") = 1;
    In(saved, "Index_6853") = 1;
    In(saved, "Index_whiteRedBall") = 1;
    In(saved, "Index_NiloBall") = 1;
    In(saved, "Index_SkyBall") = 2;
    In(saved, "Index_Dismis") = 1;
    return saved;
}

// Changes only the first match. A missing piece of text is reported as a failure, because
// otherwise a case could go on with an undamaged file and test nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SavedGameText, WhatIsWrittenReadsBackTheSame) {
    const SavedGame saved = MiddleOfTheGame();
    const std::string text = game::SerializeSavedGame(saved);
    // Searching backwards from position 0 can match only at position 0, so this is a "starts with"
    // check. It pins the header, the version, the room and the first variable as exact text.
    EXPECT_EQ(text.rfind("# Quorvane saved game\nversion 1\nroom Main_Room\nint AlertIndex 16\n", 0), 0u) << text;
    SavedGame read;
    EXPECT_EQ(game::ParseSavedGame(text, read), "");
    EXPECT_EQ(read, saved);
    // Line order, comments, blank lines and Windows line ends do not matter.
    std::string shuffled =
        "# a note\n\nversion 1\r\nint Index_SkyBall 2\n" + Replace(text, "int Index_SkyBall 2\n", "");
    // Takes out the original header and version line, since the new version line is already at the
    // top. Index_SkyBall now stands before the room line, which is allowed. The version line has
    // no such freedom: only comments and blank lines may come before it.
    shuffled = Replace(shuffled, "# Quorvane saved game\nversion 1\n", "");
    SavedGame again;
    EXPECT_EQ(game::ParseSavedGame(shuffled, again), "") << shuffled;
    EXPECT_EQ(again, saved);
}

// The save's lines come from the progress table in the replay reset's order; files already written
// keep that order, and what each variable may hold.
TEST(SavedGameText, TheVariablesAreWrittenInTheReplayResetOrderWithTheirRanges) {
    SavedGame saved;
    saved.room = "LeftRoom";
    std::string expected = "# Quorvane saved game\nversion 1\nroom LeftRoom\n";
    // The open close-up's bound is the table's highest close-up number, whatever the table holds.
    const std::pair<const char*, int> lines[] = {
        {"AlertIndex", game::HighestCloseUpNumber()},
        {"IS_ALERTOPEN", 1},
        {"Index_YellowBall", 3},
        {"Index_GreenBall", 3},
        {"Index_BlueBall", 3},
        {"Index_3shape", 1},
        {"Index_whiteRedBall", 2},
        {"Index_ShatkonRedYellow", 2},
        {"Index_3Color", 1},
        {"Index_NavrangSqr", 2},
        {"Index_SkyBall", 3},
        {"Index_Dismis", 2},
        {"Index_6853", 1},
        {"Index_NiloBall", 3},
        {"Index_Pattern", 3},
        {"PetternShow", 1},
        {"Index_RedBall", 3},
        {"Index_Drark_PinkBall", 3},
        {"Index_PinkBall", 3},
        {"ObjectMove", 1},
        {"Index_Hammer", 2},
        {"Index_6874", 1},
        {"Index_BlueKey", 2},
        {"Index_65", 1},
        {"Index_YellowKey", 1},
        {"Index_Replay", 1},
    };
    // This has to be an ASSERT, because the loop below indexes both tables by the same i and
    // unequal lengths would read past the end of one. A variable added to the table stops the test
    // here until it is listed above.
    ASSERT_EQ(std::size(lines), game::kSavedVariables.size());
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_EQ(game::kSavedVariables[i].name, lines[i].first);
        EXPECT_EQ(game::HighestValue(game::kSavedVariables[i]), lines[i].second) << lines[i].first;
        expected += std::string("int ") + lines[i].first + " 0\n";
    }
    // Comparing the whole text also shows what is left out: with no save count given and no time
    // or hints recorded, the file holds no comment line besides the header.
    EXPECT_EQ(game::SerializeSavedGame(saved), expected);
}

TEST(SavedGameText, TheSaveCountIsACommentToAReaderThatDoesNotKnowIt) {
    const SavedGame saved = MiddleOfTheGame();
    const std::string counted = game::SerializeSavedGame(saved, 12);
    // The count goes between the header and the version line, and everything else stays byte for
    // byte the same.
    EXPECT_EQ(counted, Replace(game::SerializeSavedGame(saved), "\nversion 1\n", "\n# save 12\nversion 1\n"));
    SavedGame read;
    EXPECT_EQ(game::ParseSavedGame(counted, read), "");
    EXPECT_EQ(read, saved);
    struct Case {
        const char* text;
        int counter;
    };
    // A result of 0 stands for "no count". It covers a missing line, one that comes after the
    // version line, a word, a negative number and a number too large for an int.
    const Case cases[] = {
        {"# Quorvane saved game\n# save 12\nversion 1\n", 12},
        {"# Quorvane saved game\r\n# save 3\r\nversion 1\r\n", 3},
        {"# Quorvane saved game\nversion 1\nroom LeftRoom\n", 0}, // written before saves were counted
        {"version 1\n# save 12\n", 0},                            // not before the version line: not ours
        {"# save twelve\nversion 1\n", 0},
        {"# save -4\nversion 1\n", 0},
        {"# save 99999999999999\nversion 1\n", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::SaveCounterOf(c.text), c.counter) << c.text;
}

// The finale's record rides along as comments: a game that does not know them reads the file as
// before, and a file without them (or with a value that is no count) starts the record at 0.
TEST(SavedGameText, TheTimePlayedAndTheHintsUsedAreCommentsThatReadBack) {
    SavedGame saved = MiddleOfTheGame();
    saved.playedSeconds = 754;
    saved.hints = 3;
    const std::string text = game::SerializeSavedGame(saved, 5);
    // Both sides carry save count 5, so the two new comment lines are the only difference, and
    // their order after the count is fixed too.
    EXPECT_EQ(text, Replace(game::SerializeSavedGame(MiddleOfTheGame(), 5), "# save 5\n",
                            "# save 5\n# played 754\n# hints 3\n"));
    SavedGame read;
    ASSERT_EQ(game::ParseSavedGame(text, read), "");
    EXPECT_EQ(read.playedSeconds, 754);
    EXPECT_EQ(read.hints, 3);
    EXPECT_EQ(game::SaveCounterOf(text), 5);
    // Without them: as before they were.
    SavedGame old;
    ASSERT_EQ(game::ParseSavedGame(game::SerializeSavedGame(MiddleOfTheGame()), old), "");
    EXPECT_EQ(old.playedSeconds, 0);
    EXPECT_EQ(old.hints, 0);
    // A bad value in these comments does not refuse the file, unlike a bad value on an int line.
    // Parsing still succeeds and the record stays at 0.
    for (const char* bad : {"# played soon\n", "# played -5\n", "# hints 99999999999999\n"}) {
        SavedGame odd;
        ASSERT_EQ(game::ParseSavedGame(Replace(game::SerializeSavedGame(MiddleOfTheGame()), "version 1\n",
                                               std::string(bad) + "version 1\n"),
                                       odd),
                  "")
            << bad;
        EXPECT_EQ(odd.playedSeconds, 0) << bad;
        EXPECT_EQ(odd.hints, 0) << bad;
    }
    // The seconds alone are no change worth a save; a hint is.
    SavedGame later = saved;
    // Equality of saved games leaves playedSeconds out, so 754 and 814 seconds compare equal. This
    // is also why the time read back is checked by itself above, as comparing whole games would
    // not notice it.
    later.playedSeconds += 60;
    EXPECT_EQ(later, saved);
    later.hints += 1;
    EXPECT_NE(later, saved);
}

TEST(SavedGameText, EveryKindOfBadFileIsRefusedWholeAndLeavesTheGameAlone) {
    const std::string good = game::SerializeSavedGame(MiddleOfTheGame());
    struct Case {
        const char* what;
        std::string text;
        const char* reason; // part of the message
    };
    // Each case does one kind of damage to a good file. Cutting 3 characters removes " 0" and the
    // newline, so the last line has no end; cutting before Index_Hammer leaves whole lines, and
    // only the check for missing variables catches it. A repeated variable is refused even when
    // both lines say 2. The 20000 '#' characters form a legal comment, so only the length limit
    // stops them. The NUL case passes its length, 18 characters plus the NUL and the 9, because a
    // plain C string would end at the NUL.
    const Case cases[] = {
        {"empty", "", "no version line"},
        {"only comments", "# Quorvane saved game\n", "no version line"},
        {"garbage", "\x7f\x45LF\x02\x01\x01 binary\n", "a version line must come first"},
        {"the settings file", "# Quorvane settings\nint IsFirstAttttttt 1\nbool SoundOn true\n",
         "a version line must come first"},
        {"another version", Replace(good, "version 1", "version 2"), "it is version 2"},
        {"a version that is no number", Replace(good, "version 1", "version one"), "a version line must come first"},
        {"cut in the middle of a line", good.substr(0, good.size() - 3), "last line is cut off"},
        {"cut at the end of a line", good.substr(0, good.find("int Index_Hammer")), "Index_Hammer is missing"},
        {"no room", Replace(good, "room Main_Room\n", ""), "names no room"},
        {"an unknown room", Replace(good, "room Main_Room", "room Attic"), "no room \"Attic\""},
        {"two rooms", Replace(good, "room Main_Room\n", "room Main_Room\nroom LeftRoom\n"), "one room line"},
        {"an unknown variable", good + "int Index_Ladder 1\n", "no variable \"Index_Ladder\""},
        {"a variable twice", good + "int Index_SkyBall 2\n", "Index_SkyBall appears twice"},
        {"a value out of range", Replace(good, "int Index_Hammer 0", "int Index_Hammer 3"), "Index_Hammer cannot be 3"},
        {"a negative value", Replace(good, "int Index_SkyBall 2", "int Index_SkyBall -1"), "cannot be -1"},
        {"a value that is no number", Replace(good, "int Index_SkyBall 2", "int Index_SkyBall 2x"), "cannot be 2x"},
        {"a value far too large", Replace(good, "int Index_SkyBall 2", "int Index_SkyBall 99999999999"),
         "cannot be 99999999999"},
        {"two spaces", Replace(good, "int Index_SkyBall 2", "int  Index_SkyBall 2"), "not a line of a saved game"},
        {"a bool line", Replace(good, "int IS_ALERTOPEN 0", "bool IS_ALERTOPEN false"), "not a line"},
        {"a trailing word", Replace(good, "int Index_SkyBall 2", "int Index_SkyBall 2 3"), "not a line"},
        {"deviceCheck, which is not saved", good + "int deviceCheck 5\n", "no variable \"deviceCheck\""},
        {"far too long", good + std::string(20000, '#') + "\n", "longer than any saved game"},
        // What the file says is quoted escaped: no escape sequence reaches a terminal, and a NUL
        // does not cut the message to a value that is allowed.
        {"a room with an escape sequence", Replace(good, "room Main_Room", "room \x1b]0;owned\x07"),
         "no room \"\\x1b]0;owned\\x07\""},
        {"a NUL in a value",
         Replace(good, "int Index_Hammer 0",
                 std::string("int Index_Hammer 0\0"
                             "9",
                             20)),
         "Index_Hammer cannot be 0\\x00"},
        {"a version in Latin-1", Replace(good, "version 1", "version \xe9"), "a version line must come first"},
        {"a variable with a backslash", good + "int Index\\x41 1\n", "no variable \"Index\\x5cx41\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame saved;
        // This room differs from the one in the damaged files, so a parser that stored the room
        // before finding the fault would fail the comparison with the copy below.
        saved.room = "Right_Room";
        const SavedGame before = saved;
        const std::string why = game::ParseSavedGame(c.text, saved);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(saved, before);
    }
}

TEST(SavedGameText, StatesThatNoPlayReachesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> set;
    };
    // These changes are laid over MiddleOfTheGame, and each value is within its own variable's
    // range, so only the combination is wrong. The balls reach 3 together or not at all: one alone
    // is refused, and so are seven while Index_Drark_PinkBall is still 0. Any reason passes here,
    // so keep the rest of a new case's state reachable.
    const Case cases[] = {
        {"a lock's item without its clue", {{"Index_3shape", 0}}},
        {"the blue key without the mirror's code", {{"Index_BlueKey", 1}}},
        {"the yellow key without the meter's reading", {{"Index_YellowKey", 1}}},
        {"the stone before the three lid pieces are in", {{"Index_Pattern", 1}}},
        {"the red ball before the tile picture is solved",
         {{"Index_RedBall", 1},
          {"Index_Pattern", 2},
          {"Index_whiteRedBall", 2},
          {"Index_ShatkonRedYellow", 2},
          {"Index_3Color", 1},
          {"Index_NavrangSqr", 2}}},
        {"the dark pink ball with the panel still screwed", {{"Index_Drark_PinkBall", 1}}},
        {"one ball finished alone", {{"Index_GreenBall", 3}}},
        {"seven balls finished and one still out",
         {{"Index_YellowBall", 3},
          {"Index_GreenBall", 3},
          {"Index_BlueBall", 3},
          {"Index_SkyBall", 3},
          {"Index_RedBall", 3},
          {"Index_NiloBall", 3},
          {"Index_PinkBall", 3}}},
        {"the hammer before the board is finished", {{"Index_Hammer", 1}}},
        {"the mirror's code with the hammer unused", {{"Index_6874", 1}}},
        {"the meter's reading with the key never turned", {{"Index_65", 1}}},
        {"a finished game without the yellow key", {{"Index_Replay", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame saved = MiddleOfTheGame();
        for (const auto& [name, value] : c.set)
            In(saved, name) = value;
        // Asked directly first, then through the file. SerializeSavedGame writes an impossible
        // state as it stands, and ParseSavedGame is what refuses it.
        EXPECT_NE(game::CheckReachable(saved), "");
        SavedGame read;
        EXPECT_NE(game::ParseSavedGame(game::SerializeSavedGame(saved), read), "");
    }
    // The end of the game itself is reachable.
    SavedGame end = MiddleOfTheGame();
    // Guards against a check that is too strict and would turn away a finished game. Everything
    // goes to its highest value, then the close-up is closed again; ObjectMove and PetternShow may
    // stay at 1.
    for (const game::SavedVariable& v : game::kSavedVariables)
        In(end, v.name) = game::HighestValue(v);
    In(end, "IS_ALERTOPEN") = 0;
    EXPECT_EQ(game::CheckReachable(end), "");
}

TEST(SavedGameRestore, WhatLastsOneVisitStartsFreshAndACutOffScrewdriverGoesBackToTheBar) {
    // RestoreGame writes the global progress variables, which the tests in this program share, so
    // the test resets them both before and after. deviceCheck is set after the reset, so finding 5
    // later depends on RestoreGame alone.
    game::ResetAllProgress();
    game::deviceCheck = 5;
    SavedGame saved = MiddleOfTheGame();
    // These are set to 1 in the save so that the zeros below come from RestoreGame and not from
    // values that were 0 anyway.
    In(saved, "IS_ALERTOPEN") = 1;
    In(saved, "ObjectMove") = 1;
    In(saved, "PetternShow") = 1;
    // With Index_Drark_PinkBall still 0, a 2 here means the screwdriver was used but the ball
    // never came out. RestoreGame puts it back to 1, so the player can use it again.
    In(saved, "Index_Dismis") = 2; // the screws were still turning
    game::RestoreGame(saved);
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    EXPECT_EQ(game::ObjectMove, 0);
    EXPECT_EQ(game::PetternShow, 0);
    EXPECT_EQ(game::Index_Dismis, 1);
    EXPECT_EQ(game::AlertIndex, 16);
    EXPECT_EQ(game::Index_SkyBall, 2);
    EXPECT_EQ(game::deviceCheck, 5) << "the window class is the device's, not the game's";
    // Once the ball is out, the screwdriver stays used.
    In(saved, "Index_Drark_PinkBall") = 1;
    // Restores over the state left by the first call, with no reset between. Only the ball differs
    // in the save, so it alone decides whether the 2 is kept.
    game::RestoreGame(saved);
    EXPECT_EQ(game::Index_Dismis, 2);
    game::ResetAllProgress();
}

TEST(SavedGameRestore, OnlyProgressMakesAGameWorthSaving) {
    SavedGame saved;
    EXPECT_TRUE(game::IsNewGame(saved));
    // AlertIndex and IS_ALERTOPEN do not count as progress, whatever they hold here.
    In(saved, "AlertIndex") = 4; // a close-up looked at and closed again before its clue counted
    In(saved, "IS_ALERTOPEN") = 1;
    EXPECT_TRUE(game::IsNewGame(saved));
    // Being in another room is enough by itself, with no clue seen.
    saved.room = "Main_Room";
    EXPECT_FALSE(game::IsNewGame(saved));
    // The room goes back so that the last check rests on Index_3shape and not on Main_Room.
    saved.room = "LeftRoom";
    In(saved, "Index_3shape") = 1;
    EXPECT_FALSE(game::IsNewGame(saved));
}

} // namespace
