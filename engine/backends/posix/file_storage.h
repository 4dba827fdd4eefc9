// Key-value storage as files in one folder: the desktop and headless hosts use it.
//
// Every named file gets the same treatment, so that anything the game keeps beside its settings is
// as safe:
// - A write creates a temporary file of a name no one can guess ("<name>.tmp-" and random letters),
//   exclusively and without following links, with the old file's permissions (0600 for a new
//   one), writes it, flushes it to disk, renames it over the file and flushes the folder. A link
//   or a file planted anywhere in the folder is never written through, and a write killed at any
//   point leaves the old file or the new one. Temporaries left by a killed write are removed,
//   when they are regular files of this user.
// - Copies of the game sharing a folder take turns: each read and each replacement holds an
//   advisory lock on "quorvane.lock" in the folder, so a reader never meets a half-done state and
//   the last writer wins with its whole file. A copy that holds the lock for long (seconds) does
//   not stop another from playing: a read goes on without it, a write fails and is retried.
// - Reads take regular files only, never through a link, and never more than the caller's limit.
// - A file set aside goes to the first free name of "<name>.corrupt", "<name>.corrupt.1", ... (five
//   in all; when all are taken the oldest, "<name>.corrupt", is removed and the others move down
//   one), or under a name of its own when a folder sits in the way. A set-aside that fails says
//   why and leaves the file where it is. readChecked() reads, judges and sets aside under one
//   exclusive lock.
// - Failures say why (the system's reason).
#pragma once

#include "engine/backend/storage_backend.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace engine {

class FileStorage : public StorageBackend {
public:
    static constexpr const char* kLockName = "quorvane.lock";

    // `directory` should be absolute: it is used as given, whatever the working folder.
    explicit FileStorage(std::string directory);

    struct DefaultDirectory {
        std::string path; // empty: there is nowhere to keep files (keep them in memory)
        std::string note; // set when the folder was not found the usual way: say where files go
    };
    // $XDG_DATA_HOME/quorvane, else $HOME/.local/share/quorvane (each only when absolute), else the
    // home folder of the user database; otherwise nowhere.
    static DefaultDirectory defaultDirectory();

    ReadResult read(const std::string& name, std::string& content, std::size_t limit) override;
    WriteResult write(const std::string& name, const std::string& content) override;
    // Unlinks the file under the folder's lock (a link in its place is unlinked, never followed).
    WriteResult remove(const std::string& name) override;
    KeptCopy keepCorrupt(const std::string& name) override;
    CheckedRead readChecked(const std::string& name, std::string& content, std::size_t limit,
                            const Judge& judge) override;
    std::string location() const override { return directory_; }
    bool slowWrites() const override { return true; }

private:
    void removeStaleTemporaries(int directoryFd, const std::string& name);
    // Under the folder's lock, held by the caller.
    KeptCopy keepCorruptIn(int folder, const std::string& name);

    std::string directory_;
    std::mutex mutex_;
    std::set<std::string> cleaned_; // names whose stale temporaries are gone
};

} // namespace engine
