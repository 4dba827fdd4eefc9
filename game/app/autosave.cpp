#include "app/autosave.h"

#include "app/progress.h"
#include "app/saved_game.h"

#include <engine/engine.h>
#include <engine/log.h>

#include <atomic>
#include <memory>
#include <string>

namespace game {
namespace {

struct Keeper {
    bool fresh = false;
    std::string_view room = kSavedRooms[0];
    SavedGame last;         // what was last handed to the file (or found in it)
    bool fileHolds = false; // a save is on disk or on its way there
    int counter = 0;        // the count of the save `last` is
    bool stopped = false;   // handed over, or overtaken: no more saves in this run
    // Set by a change refused in its turn (on the writer's thread) for a later save in the file.
    std::shared_ptr<std::atomic<bool>> overtaken = std::make_shared<std::atomic<bool>>(false);
};

Keeper keeper;

engine::DataFiles& Files() { return engine::Engine::get().files(); }

// Lets a change of the save through only while the file holds no later save than the one this
// run follows.
engine::WriteGuard FollowingSave(int follows) {
    return {kLongestSavedGame, [follows, overtaken = keeper.overtaken](const std::string& stored) -> std::string {
                const int newest = SaveCounterOf(stored);
                if (newest <= follows) return {};
                overtaken->store(true);
                return "another run of the game saved a later game there (save " + std::to_string(newest) +
                       ", where this run follows save " + std::to_string(follows) + "); this run saves no more";
            }};
}

} // namespace

void AutoSave::Start(bool fresh) {
    keeper = Keeper{};
    keeper.fresh = fresh;
    keeper.last = CaptureGame(keeper.room);
    if (fresh) return;

    std::string text;
    SavedGame saved;
    // Read, judged and set aside in one turn of the storage: what is set aside is what was read.
    const engine::StorageBackend::CheckedRead got =
        Files().readChecked(kSavedGameFile, text, kLongestSavedGame,
                            [&](const std::string& content) { return ParseSavedGame(content, saved); });
    switch (got.read.status) {
    case engine::FileRead::Status::Missing: return;
    case engine::FileRead::Status::Unreadable:
        // Perhaps only for now (permissions, a failing disk): a new game, and the file is not
        // written over.
        engine::logWarning("saved game: %s in %s cannot be read (%s); starting a new game that is not saved",
                           kSavedGameFile, Files().location().c_str(), got.read.reason.c_str());
        keeper.fresh = true;
        return;
    case engine::FileRead::Status::Rejected:
    case engine::FileRead::Status::Ok: break;
    }
    // Even a save that cannot be used is followed, so that it is replaced rather than refused.
    keeper.counter = SaveCounterOf(text);
    if (!got.rejected.empty()) {
        // A file that could not be set aside is never written over: this game is not saved.
        if (!got.kept.ok) keeper.fresh = true;
        engine::logWarning("saved game: %s in %s cannot be used (%s); starting a new game%s (%s)", kSavedGameFile,
                           Files().location().c_str(), got.rejected.c_str(), got.kept.ok ? "" : " that is not saved",
                           engine::DescribeKeptCopy(got.kept).c_str());
        return;
    }
    RestoreGame(saved);
    keeper.room = saved.room;
    // Compared with the file as it is, so that whatever the restore settled is written back.
    keeper.last = saved;
    keeper.fileHolds = true;
}

void AutoSave::ScreenShown(std::string_view screen) {
    for (std::string_view room : kSavedRooms)
        if (screen == room) keeper.room = room;
}

void AutoSave::AtFrameEnd() {
    if (keeper.fresh || keeper.stopped) return;
    if (keeper.overtaken->load()) {
        keeper.stopped = true;
        return;
    }
    const SavedGame now = CaptureGame(keeper.room);
    if (now == keeper.last) return;
    keeper.last = now;
    if (Index_Replay == 1 || IsNewGame(now)) {
        if (keeper.fileHolds) Files().remove(kSavedGameFile, FollowingSave(keeper.counter++));
        keeper.fileHolds = false;
        return;
    }
    const int follows = keeper.counter++;
    Files().write(kSavedGameFile, SerializeSavedGame(now, keeper.counter), FollowingSave(follows));
    keeper.fileHolds = true;
}

void AutoSave::HandOver() {
    AtFrameEnd();
    keeper.stopped = true;
    Files().waitUntilWritten();
}

bool AutoSave::Overtaken() { return keeper.overtaken->load(); }

bool AutoSave::HasGameInProgress() { return Index_Replay == 0 && !IsNewGame(CaptureGame(keeper.room)); }

std::string_view AutoSave::ResumeRoom() { return keeper.room; }

void AutoSave::StartNewGame() {
    ReplayReset();
    keeper.room = kSavedRooms[0];
}

} // namespace game
