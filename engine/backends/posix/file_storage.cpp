#include "file_storage.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

// How long a read or a write waits for another copy of the game to let go of the folder.
constexpr auto kReadLockPatience = std::chrono::seconds(2);
constexpr auto kWriteLockPatience = std::chrono::seconds(5);

std::string reasonOf(int error) { return std::strerror(error); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// The advisory lock of the folder, held while the object lives (closing the file lets go).
class FolderLock {
public:
    enum class State { Held, Busy, Unavailable };

    FolderLock(int directoryFd, bool exclusive, std::chrono::milliseconds patience)
        : lockFile_(::openat(directoryFd, FileStorage::kLockName,
                             O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)) {
        struct stat info {};
        // A lock file that is not ours to use (a link, a pipe, no permission) means no lock: the
        // write itself then fails or succeeds for its own reason.
        if (!lockFile_ || ::fstat(lockFile_.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        for (;;) {
            if (::flock(lockFile_.get(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
                state_ = State::Held;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return; // a file system without locks
            if (std::chrono::steady_clock::now() >= giveUp) {
                state_ = State::Busy;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    State state() const { return state_; }

private:
    Descriptor lockFile_;
    State state_ = State::Unavailable;
};

std::string randomLetters() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[12];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No kernel randomness: the exclusive create still refuses anything already there.
        auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<unsigned long long>(::getpid()) << 32);
        for (unsigned char& b : bytes) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string out;
    for (unsigned char b : bytes)
        out += kLetters[b % (sizeof kLetters - 1)];
    return out;
}

std::string temporaryPrefix(const std::string& name) { return name + ".tmp"; }

// A temporary of ours: "<name>.tmp" (earlier versions) or "<name>.tmp-" and twelve letters.
bool isTemporaryName(const std::string& entry, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    if (entry == prefix) return true;
    if (entry.size() != prefix.size() + 13 || entry.compare(0, prefix.size() + 1, prefix + "-") != 0) return false;
    for (std::size_t i = prefix.size() + 1; i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

bool writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool absolute(const char* path) { return path && path[0] == '/'; }

} // namespace

FileStorage::FileStorage(std::string directory) : directory_(std::move(directory)) {}

FileStorage::DefaultDirectory FileStorage::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Relative values are ignored, as the base-directory convention asks: they would depend on
    // wherever the game happens to be started.
    if (absolute(xdg)) return {std::string(xdg) + "/quorvane", {}};
    if (absolute(home)) return {std::string(home) + "/.local/share/quorvane", {}};
    std::string why = std::string(xdg && *xdg ? "XDG_DATA_HOME is not an absolute path" : "XDG_DATA_HOME is not set") +
                      (home && *home ? " and HOME is not an absolute path" : " and HOME is not set");
    if (const passwd* user = ::getpwuid(::getuid()); user && absolute(user->pw_dir)) {
        std::string path = std::string(user->pw_dir) + "/.local/share/quorvane";
        return {path, why + "; settings are kept in " + path + " (the home folder of the user database)"};
    }
    return {{}, why + " and this user has no home folder; settings are kept in memory for this run only"};
}

StorageBackend::ReadResult FileStorage::read(const std::string& name, std::string& content, std::size_t limit) {
    content.clear();
    Descriptor folder(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        // No folder (or a file in its place) is a store that was never written.
        if (errno == ENOENT || errno == ENOTDIR) return {FileRead::Status::Missing, "no such folder"};
        return {FileRead::Status::Unreadable, "cannot open the folder: " + reasonOf(errno)};
    }
    // Without the lock after a while: a replacement is a rename, so the file is whole either way.
    FolderLock lock(folder.get(), false, kReadLockPatience);
    return ReadFileBoundedAt(folder.get(), name, limit, content, Links::Refuse);
}

StorageBackend::WriteResult FileStorage::write(const std::string& name, const std::string& content) {
    std::error_code made;
    std::filesystem::create_directories(directory_, made);
    Descriptor folder(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        // The folder is not there because it could not be made: that is the cause to name.
        if (made && errno == ENOENT) return {false, "cannot create the folder: " + made.message()};
        return {false, "cannot open the folder: " + reasonOf(errno)};
    }
    FolderLock lock(folder.get(), true, kWriteLockPatience);
    if (lock.state() == FolderLock::State::Busy)
        return {false, std::string("another program has held ") + kLockName + " for seconds"};
    removeStaleTemporaries(folder.get(), name);

    // The old file's permissions carry over; the settings of a new one are the player's alone.
    mode_t mode = 0600;
    struct stat old {};
    if (::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 0777;

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryPrefix(name) + "-" + randomLetters();
        fd = ::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return {false, "cannot create a temporary file: " + reasonOf(errno)};
    auto failed = [&](const char* step) {
        WriteResult result{false, std::string(step) + ": " + reasonOf(errno)};
        ::close(fd);
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return result;
    };
    // The creation mode went through the umask; the permissions are meant exactly.
    if (::fchmod(fd, mode) != 0) return failed("cannot set the permissions");
    if (!writeAll(fd, content)) return failed("cannot write");
    if (::fsync(fd) != 0) return failed("cannot flush to disk");
    if (::close(fd) != 0) {
        WriteResult result{false, "cannot write: " + reasonOf(errno)};
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return result;
    }
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
        WriteResult result{false, "cannot replace the file: " + reasonOf(errno)};
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return result;
    }
    // The rename itself reaches the disk with the folder. The file is replaced already; a folder
    // that cannot be flushed (some file systems) changes nothing for the next start.
    ::fsync(folder.get());
    return {};
}

void FileStorage::removeStaleTemporaries(int directoryFd, const std::string& name) {
    {
        std::lock_guard guard(mutex_);
        if (!cleaned_.insert(name).second) return;
    }
    int listFd = ::dup(directoryFd);
    if (listFd < 0) return;
    DIR* entries = ::fdopendir(listFd);
    if (!entries) {
        ::close(listFd);
        return;
    }
    ::rewinddir(entries);
    const uid_t me = ::geteuid();
    // Under the folder's lock every writer's temporary is gone again, so what is left is stale.
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name, name)) continue;
        struct stat info {};
        if (::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == me)
            ::unlinkat(directoryFd, entry->d_name, 0);
    }
    ::closedir(entries);
}

StorageBackend::WriteResult FileStorage::remove(const std::string& name) {
    Descriptor folder(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return errno == ENOENT ? WriteResult{} : WriteResult{false, "cannot open the folder: " + reasonOf(errno)};
    FolderLock lock(folder.get(), true, kWriteLockPatience);
    if (lock.state() == FolderLock::State::Busy)
        return {false, std::string("another program has held ") + kLockName + " for seconds"};
    if (::unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT)
        return {false, "cannot remove the file: " + reasonOf(errno)};
    ::fsync(folder.get());
    return {};
}

KeptCopy FileStorage::keepCorrupt(const std::string& name) {
    Descriptor folder(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return {false, {}, {}, "cannot open the folder: " + reasonOf(errno)};
    FolderLock lock(folder.get(), true, kWriteLockPatience);
    return keepCorruptIn(folder.get(), name);
}

KeptCopy FileStorage::keepCorruptIn(int folder, const std::string& name) {
    SlotOperations ops;
    ops.exists = [&](const std::string& entry) {
        struct stat info {};
        // A name that cannot be looked at is taken for free: moving there then says why not.
        return ::fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    };
    // A rename onto a free name only: RENAME_NOREPLACE keeps a name taken meanwhile (by another
    // copy of the game) from being replaced.
    ops.move = [&](const std::string& from, const std::string& to) -> std::string {
        if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return {};
        if (errno != EINVAL && errno != ENOSYS) return reasonOf(errno);
        // A file system without it: the name was free when looked at, under the folder's lock.
        return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? std::string() : reasonOf(errno);
    };
    ops.remove = [&](const std::string& entry) {
        return ::unlinkat(folder, entry.c_str(), 0) == 0 || errno == ENOENT ? std::string() : reasonOf(errno);
    };
    KeptCopy kept = KeepInSlots(name, ops);
    if (!kept.ok && kept.removed.empty() && ops.exists(name)) {
        // Something a copy cannot replace sits in the way (a folder): a name of its own then, so
        // that the next write never replaces the only copy.
        const std::string first = CorruptCopyName(name, 0);
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string alone = first + "-" + randomLetters();
            if (ops.move(name, alone).empty()) return {true, alone, {}, {}};
        }
    }
    if (kept.ok) ::fsync(folder);
    return kept;
}

StorageBackend::CheckedRead FileStorage::readChecked(const std::string& name, std::string& content, std::size_t limit,
                                                     const Judge& judge) {
    CheckedRead result;
    content.clear();
    Descriptor folder(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        if (errno == ENOENT || errno == ENOTDIR)
            result.read = {FileRead::Status::Missing, "no such folder"};
        else
            result.read = {FileRead::Status::Unreadable, "cannot open the folder: " + reasonOf(errno)};
        return result;
    }
    // One exclusive turn for the read, the judgement and the set-aside: a good file another copy
    // writes meanwhile waits for it, and is never the one set aside. As a read, it goes on
    // without the lock after a while.
    FolderLock lock(folder.get(), true, kReadLockPatience);
    result.read = ReadFileBoundedAt(folder.get(), name, limit, content, Links::Refuse);
    if (result.read.status == FileRead::Status::Rejected) result.rejected = result.read.reason;
    if (result.read.status == FileRead::Status::Ok) result.rejected = judge(content);
    if (!result.rejected.empty()) result.kept = keepCorruptIn(folder.get(), name);
    return result;
}

} // namespace engine
