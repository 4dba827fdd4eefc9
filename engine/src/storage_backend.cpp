/*
 * Reads stored files through a check and sets rejected ones aside under a limited number of names,
 * so that bad content is kept rather than lost. readChecked() leaves the setting aside to
 * keepCorrupt(); KeepInSlots() carries out the renaming through operations its caller supplies,
 * and DescribeKeptCopy() words the outcome for a message.
 */
#include "engine/backend/storage_backend.h"

namespace engine {

// Slot 0 of "save" is "save.corrupt", slot 1 is "save.corrupt.1".
std::string CorruptCopyName(const std::string& name, int slot) {
    return name + ".corrupt" + (slot == 0 ? std::string() : "." + std::to_string(slot));
}

std::string DescribeKeptCopy(const KeptCopy& kept) {
    std::string removed;
    if (!kept.removed.empty()) removed = "; the oldest copy kept before, " + kept.removed + ", is removed to make room";
    if (!kept.ok) return "the old file cannot be set aside (" + kept.reason + ") and is left as it is" + removed;
    if (kept.keptAs.empty()) return "the old file is gone already";
    return "the old file is kept as " + kept.keptAs + removed;
}

StorageBackend::CheckedRead StorageBackend::readChecked(const std::string& name, std::string& content,
                                                        std::size_t limit, const Judge& judge) {
    CheckedRead result;
    result.read = read(name, content, limit);
    if (result.read.status == FileRead::Status::Rejected) result.rejected = result.read.reason;
    // The judge sees only content that was read whole; an empty answer accepts it.
    if (result.read.status == FileRead::Status::Ok) result.rejected = judge(content);
    if (!result.rejected.empty()) result.kept = keepCorrupt(name);
    return result;
}

KeptCopy KeepInSlots(const std::string& name, const SlotOperations& ops) {
    KeptCopy kept;
    if (!ops.exists(name)) return kept;
    int slot = 0;
    while (slot < kKeptCorruptCopies && ops.exists(CorruptCopyName(name, slot)))
        ++slot;
    auto failed = [&](std::string reason) {
        kept.ok = false;
        kept.reason = std::move(reason);
        return kept;
    };
    if (slot == kKeptCorruptCopies) {
        // Every name is taken: the oldest copy (the first name) goes, the others move down one.
        const std::string oldest = CorruptCopyName(name, 0);
        if (std::string why = ops.remove(oldest); !why.empty())
            return failed("cannot remove the oldest copy, " + oldest + ": " + why);
        // Recorded as soon as the removal succeeds, so a failure further on still reports the lost
        // copy.
        kept.removed = oldest;
        // Upwards from slot 1, so each move goes into the name just vacated and overwrites no
        // other copy; the last slot ends up free.
        for (slot = 1; slot < kKeptCorruptCopies; ++slot) {
            const std::string from = CorruptCopyName(name, slot), to = CorruptCopyName(name, slot - 1);
            if (std::string why = ops.move(from, to); !why.empty())
                return failed("cannot move " + from + " to " + to + ": " + why);
        }
        slot = kKeptCorruptCopies - 1;
    }
    const std::string to = CorruptCopyName(name, slot);
    if (std::string why = ops.move(name, to); !why.empty()) return failed("cannot move it to " + to + ": " + why);
    kept.keptAs = to;
    return kept;
}

} // namespace engine
