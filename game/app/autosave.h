// Keeps the game saved while it is played, and restores it at the next start.
//
// At the end of every frame the saved variables and the room are compared with what was saved
// last; when anything changed, the new state goes to "progress.txt" in the data folder, written
// off the frame thread (the frame only pays for the comparison and, on a change, for one short
// text). A finished game, or one with nothing in it yet, has no save: the file is removed. A fresh
// run (--fresh) neither reads nor writes the file.
//
// Each save counts one more than the save it follows ("# save N"), and goes to the file only if
// the file still holds no later save than that: when another run of the game (another browser
// tab) has saved since, this run's state is older, so it is not written, and this run saves no
// more (the file's own warning says so once).
#pragma once

#include <string_view>

namespace game {

class AutoSave {
public:
    AutoSave() = delete;

    // At launch, before the first screen: restores the saved game unless `fresh`. A file that
    // cannot be used is kept aside as "progress.txt.corrupt" (or the next free copy's name, earlier
    // copies kept), reported once, and the game starts new; one that cannot be set aside is left as
    // it is and this game is not saved.
    static void Start(bool fresh);
    // At the end of every frame.
    static void AtFrameEnd();
    // Every switch of screen: the rooms are where a game resumes.
    static void ScreenShown(std::string_view screen);

    // Saves what has changed now and then no more in this run: another run takes over.
    static void HandOver();
    // Another run of the game saved a later game over the save this run follows, so this run no
    // longer saves.
    static bool Overtaken();

    // A game is under way that play would continue (and a save of it exists, unless fresh).
    static bool HasGameInProgress();
    // The room play takes the player to.
    static std::string_view ResumeRoom();
    // The replay reset, and the game resumes in the first room again; the save goes at the end of
    // the frame.
    static void StartNewGame();
};

} // namespace game
