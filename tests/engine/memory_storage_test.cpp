// Storage in memory only, as the headless host without a data folder and the desktop game given
// none keep their settings and saved game: a blob reads back as written and never beyond the
// caller's limit, and blobs set aside take the same names, up to the same count, as on disk.
#include "memory_storage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

TEST(MemoryStorage, ABlobReadsBackAsWrittenWithinTheLimitAndIsGoneOnceRemoved) {
    MemoryStorage storage;
    std::string content = "left over";
    EXPECT_EQ(storage.read("settings.txt", content, 100).status, FileRead::Status::Missing);
    EXPECT_EQ(content, "");

    ASSERT_TRUE(storage.write("settings.txt", "int Tag1 3\n").ok);
    EXPECT_TRUE(storage.read("settings.txt", content, 100).status == FileRead::Status::Ok);
    EXPECT_EQ(content, "int Tag1 3\n");
    // Exactly the limit is read; one byte over is a blob the game cannot have written.
    EXPECT_TRUE(storage.read("settings.txt", content, 11).status == FileRead::Status::Ok);
    EXPECT_EQ(storage.read("settings.txt", content, 10).status, FileRead::Status::Rejected);
    EXPECT_EQ(content, "");

    EXPECT_TRUE(storage.remove("settings.txt").ok);
    EXPECT_EQ(storage.read("settings.txt", content, 100).status, FileRead::Status::Missing);
    EXPECT_TRUE(storage.remove("settings.txt").ok) << "removing what is not there is no failure";
}

// Every bad blob is kept beside the ones before, up to a few; then the oldest goes.
TEST(MemoryStorage, EveryBlobSetAsideIsKeptBesideTheEarlierOnesUpToAFew) {
    MemoryStorage storage;
    auto copy = [&](int slot) {
        std::string content;
        return storage.read(CorruptCopyName("settings.txt", slot), content, 100).status == FileRead::Status::Ok
                   ? content
                   : "(none)";
    };
    EXPECT_TRUE(storage.keepCorrupt("settings.txt").keptAs.empty()) << "nothing to set aside";
    for (int bad = 1; bad <= kKeptCorruptCopies + 2; ++bad) {
        SCOPED_TRACE(bad);
        storage.write("settings.txt", "bad " + std::to_string(bad));
        const KeptCopy kept = storage.keepCorrupt("settings.txt");
        EXPECT_TRUE(kept.ok);
        EXPECT_EQ(kept.keptAs, CorruptCopyName("settings.txt", std::min(bad, kKeptCorruptCopies) - 1));
        EXPECT_EQ(kept.removed, bad > kKeptCorruptCopies ? CorruptCopyName("settings.txt", 0) : "");
        std::string content;
        EXPECT_EQ(storage.read("settings.txt", content, 100).status, FileRead::Status::Missing);
        const int oldest = std::max(1, bad - kKeptCorruptCopies + 1);
        for (int slot = 0; slot < kKeptCorruptCopies; ++slot)
            EXPECT_EQ(copy(slot), oldest + slot <= bad ? "bad " + std::to_string(oldest + slot) : "(none)") << slot;
    }
}

} // namespace
