// What a platform provides for the stores: reading and replacing named blobs.
#pragma once

#include "engine/file_read.h"

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// Unusable blobs are set aside under "<name>.corrupt", then "<name>.corrupt.1" and so on, this
// many in all; when every name is taken the oldest copy goes to make room.
inline constexpr int kKeptCorruptCopies = 5;
// The name of set-aside copy `slot` (0 to kKeptCorruptCopies - 1) of `name`.
std::string CorruptCopyName(const std::string& name, int slot);

// What became of a blob set aside.
struct KeptCopy {
    bool ok = true;      // set aside (or there was nothing to set aside)
    std::string keptAs;  // the name it went to
    std::string removed; // the oldest copy, removed to make room for it
    std::string reason;  // when not ok: why, with the blob left as it was
};
// "the old file is kept as settings.txt.corrupt.1", with the copy removed for it, or why it could
// not be set aside and is left as it is: for messages.
std::string DescribeKeptCopy(const KeptCopy& kept);

// Setting a blob aside in the first free name of its copies, for every storage: the storage says
// how to look, move and remove, each answering with the reason of a failure (empty when it worked).
struct SlotOperations {
    std::function<bool(const std::string& name)> exists;
    std::function<std::string(const std::string& from, const std::string& to)> move; // `to` is free
    std::function<std::string(const std::string& name)> remove;
};
KeptCopy KeepInSlots(const std::string& name, const SlotOperations& ops);

// Looks, just before a change is carried out, at the blob as it is then (empty when absent or
// unreadable; at most `limit` bytes) and says why the change must not be made, or nothing to let
// it go ahead.
struct WriteGuard {
    std::size_t limit = 0;
    std::function<std::string(const std::string& stored)> refuse;
};

class StorageBackend {
public:
    // Ok, Missing, Rejected (a blob the game cannot have written: set aside like a corrupt one) or
    // Unreadable (left untouched), with the reason.
    using ReadResult = FileRead;
    struct WriteResult {
        bool ok = true;
        std::string reason; // why not, for messages
    };

    virtual ~StorageBackend() = default;
    // Reads the whole blob, never more than `limit` bytes: a larger one is Rejected.
    virtual ReadResult read(const std::string& name, std::string& content, std::size_t limit) = 0;
    // Replaces the blob as a whole or not at all.
    virtual WriteResult write(const std::string& name, const std::string& content) = 0;
    // Deletes the blob; ok when it is gone (or was never there).
    virtual WriteResult remove(const std::string& name) = 0;
    // Keeps a blob that could not be understood aside, so nothing is silently lost: every copy
    // set aside before stays, up to kKeptCorruptCopies. A failure says why and leaves the blob
    // where it is.
    virtual KeptCopy keepCorrupt(const std::string& name) = 0;

    // Says why the content of a blob is unusable, or nothing when it is good.
    using Judge = std::function<std::string(const std::string& content)>;
    struct CheckedRead {
        ReadResult read;      // as read() gives it
        std::string rejected; // why the blob is unusable (a Rejected read, or the judge's word); empty when usable
        KeptCopy kept;        // where the unusable blob went
    };
    // Reads a blob, has it judged, and sets it aside when it is unusable (a Rejected read, or one
    // the judge refuses), all in one turn: a good blob another program writes meanwhile is never
    // the one set aside. Unreadable and Missing blobs are left alone.
    virtual CheckedRead readChecked(const std::string& name, std::string& content, std::size_t limit,
                                    const Judge& judge);
    // Where the blobs live, for messages.
    virtual std::string location() const = 0;
    // True when a write waits for a disk, so that the engine runs writes on a thread of their own.
    // Such a backend takes calls from that thread and the frame thread at once.
    virtual bool slowWrites() const { return false; }
};

} // namespace engine
