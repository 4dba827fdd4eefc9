// The data folder's whole files (a saved game): changes land in the order they were asked for,
// the newest change of a file wins whether it writes or removes, a read sees what was handed
// over before it, and a folder that cannot be written says why, once.
#include "engine_fixture.h"

#include "file_storage.h"

#include "engine/data_files.h"
#include "engine/log.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Gives the tests the data folder, the text of a file in it as it is on disk, and a way to collect
// log lines. text() reads around the classes under test, and returns an empty string for a missing
// file as well as for an empty one.
class DataFilesTest : public EngineTest {
protected:
    std::filesystem::path data() { return dir / "data"; }
    std::string text(const std::string& name) {
        std::ifstream in(data() / name);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> captured;
    void capture() {
        setLogSink([this](const std::string& line) { captured.push_back(line); });
    }
    void TearDown() override {
        // Reset even when capture() was not called; a sink left in place would point to a
        // destroyed fixture.
        setLogSink({});
        EngineTest::TearDown();
    }
};

TEST_F(DataFilesTest, TheNewestChangeOfAFileWinsWhetherItWritesOrRemoves) {
    // Declared before the DataFiles that uses it, so it outlives it.
    FileStorage storage(data().string());
    DataFiles files;
    files.setStorage(&storage);
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> changes; // nothing: remove
        std::optional<std::string> left;
    };
    const Case cases[] = {
        {"a write", {"one\n"}, "one\n"},
        {"writes in a row", {"one\n", "two\n", "three\n"}, "three\n"},
        {"a write, then a removal", {"one\n", std::nullopt}, std::nullopt},
        {"a removal, then a write", {std::nullopt, "again\n"}, "again\n"},
        {"a removal of nothing", {std::nullopt, std::nullopt}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole folder goes, so the first write of a case also has to bring the folder back.
        // The previous case has already waited for its changes, so none of them can land here
        // late.
        std::filesystem::remove_all(data());
        for (const auto& change : c.changes) {
            if (change)
                files.write("progress.txt", *change);
            else
                files.remove("progress.txt");
        }
        // A change may reach the disk after write() or remove() has returned, so the folder is
        // only looked at after this wait.
        files.waitUntilWritten();
        // Existence is checked apart from the text, because text() cannot tell a removed file from
        // an empty one.
        EXPECT_EQ(std::filesystem::exists(data() / "progress.txt"), c.left.has_value());
        if (c.left) {
            EXPECT_EQ(text("progress.txt"), *c.left);
        }
        EXPECT_EQ(text("settings.txt"), "") << "other files are not touched";
    }
}

TEST_F(DataFilesTest, AReadSeesWhatWasHandedOverBeforeItAndNeverMoreThanItsLimit) {
    FileStorage storage(data().string());
    DataFiles files;
    files.setStorage(&storage);
    files.write("progress.txt", "first\n");
    files.write("progress.txt", "second\n");
    std::string content;
    // There is no wait before this read: it has to reflect both writes, even if they are not on
    // disk yet.
    EXPECT_EQ(files.read("progress.txt", content, 1024).status, FileRead::Status::Ok);
    EXPECT_EQ(content, "second\n");
    // "second\n" has 7 bytes and the limit is 4. The read is refused as a whole and the old
    // content is emptied, so a caller never gets a cut-off file.
    EXPECT_EQ(files.read("progress.txt", content, 4).status, FileRead::Status::Rejected);
    EXPECT_EQ(content, "");
    files.remove("progress.txt");
    EXPECT_EQ(files.read("progress.txt", content, 1024).status, FileRead::Status::Missing);
    files.write("progress.txt", "kept\n");
    // This too must take in the write just handed over. The file is on disk under its new name
    // when the call returns, as the next line looks there without waiting.
    files.keepCorrupt("progress.txt");
    EXPECT_EQ(text("progress.txt.corrupt"), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(data() / "progress.txt"));
}

// Another copy of the game writes a good file while this one finds the old one bad: the good one
// waits for the bad one to be set aside, and is never the file moved.
TEST_F(DataFilesTest, AGoodFileWrittenWhileABadOneIsJudgedIsNeverTheOneSetAside) {
    std::ofstream(data() / "progress.txt") << "bad\n";
    FileStorage storage(data().string()), other(data().string());
    DataFiles files;
    files.setStorage(&storage);
    std::thread writer;
    std::string content;
    const StorageBackend::CheckedRead got = files.readChecked("progress.txt", content, 1024, [&](const std::string& c) {
        writer = std::thread([&] { EXPECT_TRUE(other.write("progress.txt", "good\n").ok); });
        // Long enough for the other write to have replaced the file, were it not held off.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return c == "bad\n" ? std::string("it is bad") : std::string();
    });
    writer.join();
    EXPECT_EQ(got.rejected, "it is bad");
    EXPECT_TRUE(got.kept.ok) << got.kept.reason;
    EXPECT_EQ(got.kept.keptAs, "progress.txt.corrupt");
    EXPECT_EQ(text("progress.txt.corrupt"), "bad\n");
    EXPECT_EQ(text("progress.txt"), "good\n");
}

TEST_F(DataFilesTest, AFolderThatCannotBeWrittenSaysWhyOnce) {
    // A plain file stands where the folder should be. Unlike missing permissions, this also stops
    // a test that runs as root.
    std::ofstream(dir / "blocked") << "x";
    capture();
    FileStorage blocked((dir / "blocked").string());
    DataFiles files;
    files.setStorage(&blocked);
    for (int i = 0; i < 3; ++i) {
        files.write("progress.txt", "try " + std::to_string(i) + "\n");
        // Waiting in each round makes three separate attempts that fail; without it a newer change
        // could replace one not yet tried.
        files.waitUntilWritten();
    }
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_NE(captured[0].find("cannot write progress.txt"), std::string::npos) << captured[0];
    EXPECT_NE(captured[0].find("Not a directory"), std::string::npos) << captured[0];
}

} // namespace
