/*
 * Checks the settings store together with the file storage under it, from round trips of values to
 * damaged files, refused writes and processes killed while writing. A store is put over a
 * FileStorage on the test's data folder, values are set, flush() hands them over and
 * waitForWrites() tells whether they reached the disk. A second store on the same storage, or the
 * raw file text, then shows what was really saved. Log lines go to a sink that counts warnings.
 * Tests of crashes and of several writers fork children that share the folder with the parent.
 */
#include "engine_fixture.h"

#include "file_storage.h"

#include "engine/log.h"
#include "engine/store.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using enginetest::EngineTest;
using enginetest::runUnprivileged;

namespace {

// Adds to the engine fixture a view of the data folder that bypasses the store, plus a list of
// logged lines. Files can thus be planted, and results checked, without trusting the code under
// test.
class StoreTest : public EngineTest {
protected:
    std::filesystem::path data() { return dir / "data"; }
    // A file that cannot be opened reads as an empty string, so a search for expected text fails
    // cleanly.
    std::string fileText() {
        std::ifstream in(data() / KeyValueStore::kFileName);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The write temporaries left in the data folder.
    std::vector<std::string> temporaries() {
        // Looks for ".tmp" anywhere in the name, so "settings.txt.tmp" and names with a suffix
        // both count. The iterator throws if the data folder does not exist.
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(data()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                out.push_back(entry.path().filename().string());
        return out;
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next line runs. Earlier content is truncated.
    void writeFile(const std::string& text) { std::ofstream(data() / KeyValueStore::kFileName) << text; }
    std::vector<std::string> captured;
    // The sink holds `this` and appends; it does not empty `captured`, so tests that loop over
    // cases clear the list themselves.
    void capture() {
        setLogSink([this](const std::string& line) { captured.push_back(line); });
    }
    void TearDown() override {
        // The sink refers to this object, so it is taken away before the base class tears down and
        // the fixture ends.
        setLogSink({});
        EngineTest::TearDown();
    }
};

TEST_F(StoreTest, AbsentKeysReadZeroAndFalse) {
    FileStorage storage(data().string());
    KeyValueStore store(&storage);
    EXPECT_EQ(store.getInteger("IsFirstAttttttt"), 0);
    EXPECT_FALSE(store.getBool("SoundOn"));
    // Asking for a value must not create the key, so contains() is still false after the getBool
    // above.
    EXPECT_FALSE(store.contains("SoundOn"));
}

TEST_F(StoreTest, ValuesRoundTripThroughTheFile) {
    FileStorage storage(data().string());
    {
        KeyValueStore store(&storage);
        store.setInteger("IsFirstAttttttt", 1);
        store.setBool("SoundOn", true);
        store.setInteger("Tag7", -3);
        store.setInteger("odd key%with\nbreaks", 42);
        store.setInteger("a\vb\fc\x01", 7); // every byte the reader would split on or lose
        store.flush();
        EXPECT_TRUE(store.waitForWrites());
    }
    // A new store has none of the first one's memory, so these values can only come from the file.
    KeyValueStore again(&storage);
    EXPECT_EQ(again.getInteger("IsFirstAttttttt"), 1);
    EXPECT_TRUE(again.getBool("SoundOn"));
    EXPECT_EQ(again.getInteger("Tag7"), -3);
    EXPECT_EQ(again.getInteger("odd key%with\nbreaks"), 42);
    EXPECT_EQ(again.getInteger("a\vb\fc\x01"), 7);
    // The file holds one "type key value" line for each entry; these searches pin that text form
    // as well as the values.
    EXPECT_NE(fileText().find("int IsFirstAttttttt 1\n"), std::string::npos);
    EXPECT_NE(fileText().find("bool SoundOn true\n"), std::string::npos);
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(StoreTest, ChangesAreWrittenAtTheEndOfTheFrame) {
    engine().store().setBool("SoundOn", true);
    // Setting a value alone must not touch the disk; the write is started by the frame that runs
    // next, and waited for because it happens in the background.
    EXPECT_FALSE(std::filesystem::exists(data() / KeyValueStore::kFileName));
    frames(1);
    engine().store().waitForWrites();
    EXPECT_NE(fileText().find("bool SoundOn true"), std::string::npos);
}

TEST_F(StoreTest, ACorruptFileReadsAsEmptyWithOneWarningAndIsKept) {
    struct Case {
        const char* text;
    };
    // Each text breaks one rule: a value of the wrong type, an unknown word, an extra or missing
    // field, an unknown type, a number too large for int, stray bytes, a sign after the percent, a
    // line of blanks only, or an indented comment. One bad line spoils the whole file: in "int
    // Tag1 1\n \t\n" the first line is good, yet Tag1 must read 0.
    const Case cases[] = {{"int SoundOn yes\n"}, {"bool SoundOn maybe\n"},   {"garbage\n"},      {"int a 1 2\n"},
                          {"float x 1\n"},       {"int Tag1 99999999999\n"}, {"\x01\x02\xff"},   {"int a%-1b 1\n"},
                          {"int a%+0b 1\n"},     {"int Tag1 1\n \t\n"},      {"  # indented\n"}, {"int Tag1\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        captured.clear();
        capture();
        writeFile(c.text);
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        EXPECT_EQ(store.getInteger("SoundOn"), 0);
        EXPECT_EQ(store.getInteger("Tag1"), 0);
        // Two reads, one warning: the file is loaded and judged once per store, not once per
        // lookup.
        EXPECT_EQ(captured.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(data() / "settings.txt.corrupt"));
        // The next write replaces the bad file with a good one.
        store.setInteger("Tag1", 2);
        store.flush();
        EXPECT_TRUE(store.waitForWrites());
        KeyValueStore again(&storage);
        EXPECT_EQ(again.getInteger("Tag1"), 2);
    }
}

TEST_F(StoreTest, AFileEditedByHandIsReadWhateverItsSpacingAndLineEnds) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Blanks between and before fields are accepted here, the vertical tab included, while a line
    // holding nothing but blanks counts as corrupt in the test above.
    const Case cases[] = {
        {"returns before the line breaks", "# Quorvane settings\r\nint Tag1 5\r\nbool SoundOn true\r\n"},
        {"tabs and runs of spaces", "int\tTag1   5\nbool \t SoundOn\ttrue \n"},
        {"no line break at the end", "bool SoundOn true\nint Tag1 5"},
        {"blank lines and comments", "\n# a note\n\nint Tag1 5\n#\nbool SoundOn true\n\n"},
        {"spaces before the first field", "   int Tag1 5\n\vbool SoundOn true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        captured.clear();
        capture();
        writeFile(c.text);
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        EXPECT_EQ(store.getInteger("Tag1"), 5);
        EXPECT_TRUE(store.getBool("SoundOn"));
        // Tolerated spacing must pass silently: a warning or a file set aside would mean the
        // hand-edited settings were treated as damaged.
        EXPECT_TRUE(captured.empty());
        EXPECT_FALSE(std::filesystem::exists(data() / "settings.txt.corrupt"));
    }
}

TEST_F(StoreTest, AnUnwritableDirectoryKeepsValuesInMemorySaysWhyOnceAndWritesAgainOnceItCan) {
    // Permission bits do not stop root, so the body goes through runUnprivileged; otherwise the
    // writes expected to fail would succeed there.
    runUnprivileged(dir, [&] {
        // Read and execute without write: files in the folder can be opened, but none can be
        // created or renamed.
        std::filesystem::permissions(data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        capture();
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        store.setBool("SoundOn", true);
        store.flush();
        EXPECT_FALSE(store.waitForWrites());
        store.setInteger("Tag1", 1);
        store.flush();
        EXPECT_FALSE(store.waitForWrites());
        EXPECT_TRUE(store.getBool("SoundOn"));
        EXPECT_EQ(store.getInteger("Tag1"), 1);
        // Two writes failed, but the reason is logged for the first one only.
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_NE(captured[0].find("Permission denied"), std::string::npos) << captured[0];
        // The folder is writable again: the next change writes every value.
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all);
        // Only Tag2 changes here, yet SoundOn and Tag1, which never reached the disk, must be
        // saved with it. A write therefore carries all values, not just the latest change.
        store.setInteger("Tag2", 1);
        store.flush();
        EXPECT_TRUE(store.waitForWrites());
        KeyValueStore again(&storage);
        EXPECT_TRUE(again.getBool("SoundOn"));
        EXPECT_EQ(again.getInteger("Tag1"), 1);
        EXPECT_EQ(captured.size(), 1u);
    });
}

// A data folder that cannot be made (its parent is read-only) says so, not that it is missing.
TEST_F(StoreTest, ADataFolderThatCannotBeMadeSaysWhy) {
    runUnprivileged(dir, [&] {
        std::filesystem::permissions(data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        capture();
        // The storage's folder is a child of the read-only one, so the failure comes from making
        // the folder rather than from writing a file in it.
        FileStorage storage((data() / "quorvane").string());
        KeyValueStore store(&storage);
        store.setInteger("Tag3", 1);
        store.flush();
        EXPECT_FALSE(store.waitForWrites());
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_NE(captured[0].find("cannot create the folder: Permission denied"), std::string::npos) << captured[0];
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all);
    });
}

TEST_F(StoreTest, AFileInPlaceOfTheDirectoryKeepsValuesInMemory) {
    // A regular file stands where the storage expects its folder, so the system answers "Not a
    // directory" even to root, and no change of user is needed.
    std::ofstream(dir / "blocked") << "x";
    capture();
    FileStorage storage((dir / "blocked").string());
    KeyValueStore store(&storage);
    store.setInteger("Tag3", 1);
    store.flush();
    EXPECT_FALSE(store.waitForWrites());
    EXPECT_EQ(store.getInteger("Tag3"), 1);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_NE(captured[0].find("Not a directory"), std::string::npos) << captured[0];
}

TEST_F(StoreTest, AWriteKilledAtAnyPointLeavesTheOldFileOrTheNewOneNeverABrokenOne) {
    // Two versions of a settings file, large enough that a write takes a while.
    std::map<std::string, int> a, b;
    // Both versions have the same keys and one-digit values, hence the same length. A mixture of
    // the two could not be told by its size, which is why the whole text is compared below.
    for (int i = 0; i < 3000; ++i) {
        a["Tag" + std::to_string(i)] = 1;
        b["Tag" + std::to_string(i)] = 2;
    }
    const std::string versions[2] = {KeyValueStore::serialize(a, {}), KeyValueStore::serialize(b, {})};
    std::mt19937 random(7);
    int killedMidway = 0;
    for (int round = 0; round < 60; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child rewrites the file without end, switching versions, and never returns into the
        // test. SIGKILL cannot be caught, so none of its clean-up code runs.
        if (child == 0) {
            FileStorage storage(data().string());
            for (int i = 0;; ++i)
                storage.write(KeyValueStore::kFileName, versions[i % 2]);
        }
        ::usleep(std::uniform_int_distribution<int>(200, 20000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // A temporary still in the folder shows that a kill landed between its creation and the
        // rename that would have put it in place.
        if (temporaries().size() > 0) ++killedMidway;
        if (!std::filesystem::exists(data() / KeyValueStore::kFileName)) continue; // killed before the first rename
        const std::string text = fileText();
        ASSERT_TRUE(text == versions[0] || text == versions[1]) << "round " << round << ": " << text.size() << " bytes";
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        // Tag2999 is 1 in one version and 2 in the other, so 0 would mean the file was not
        // accepted as settings.
        EXPECT_GE(store.getInteger("Tag2999"), 1); // a leftover temporary file changes nothing
    }
    RecordProperty("killed_during_a_write", killedMidway);
    // Without this check the test could pass with every kill falling between two writes, where
    // nothing can break.
    EXPECT_GT(killedMidway, 0) << "no kill landed inside a write; the test proved nothing";
}

TEST_F(StoreTest, LinksAndFilesPlantedInTheFolderAreNeverWrittenThroughAndOnlyOurStaleTemporariesGo) {
    const std::filesystem::path victim = dir / "victim.txt";
    // The links below point here, so a write that followed one would change this text.
    std::ofstream(victim) << "the player's own file\n";
    struct Planted {
        const char* name;
        const char* kind; // "link" to the victim, "fifo", "file"
        bool removed;     // a stale temporary of ours goes; nothing else does
    };
    // Both the name and the kind decide. A link or a pipe stays even under a temporary's exact
    // name, and a regular file goes only if it is called "settings.txt.tmp" or has the full-length
    // suffix; "-short" and "tmpfile" do not match.
    const Planted planted[] = {
        {.name = "settings.txt.tmp", .kind = "link", .removed = false},
        {.name = "settings.txt.tmp-aaaaaaaaaaaa", .kind = "link", .removed = false},
        {.name = "settings.txt.tmp-bbbbbbbbbbbb", .kind = "fifo", .removed = false},
        {.name = "settings.txt.tmp", .kind = "file", .removed = true},
        {.name = "settings.txt.tmp-cccccccccccc", .kind = "file", .removed = true},
        {.name = "settings.txt.tmp-short", .kind = "file", .removed = false},
        {.name = "settings.txt.tmpfile", .kind = "file", .removed = false},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(std::string(p.name) + " as " + p.kind);
        std::filesystem::remove_all(data());
        std::filesystem::create_directories(data());
        const std::filesystem::path at = data() / p.name;
        if (std::string(p.kind) == "link") std::filesystem::create_symlink(victim, at);
        if (std::string(p.kind) == "fifo") {
            // Opening a pipe for writing waits until someone reads it, so a writer that opened
            // this one blindly would hang the test.
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        }
        if (std::string(p.kind) == "file") std::ofstream(at) << "left by a killed write";
        {
            FileStorage storage(data().string());
            KeyValueStore store(&storage);
            store.setBool("SoundOn", true);
            store.flush();
            EXPECT_TRUE(store.waitForWrites());
        }
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the player's own file\n");
        // symlink_status looks at the entry itself. A plain exists() would follow a link and
        // answer for the victim.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(at)), !p.removed);
        EXPECT_NE(fileText().find("bool SoundOn true"), std::string::npos);
    }
    // The settings file itself a link: replaced by a file of its own, the victim untouched.
    std::filesystem::remove(data() / KeyValueStore::kFileName);
    // Here the final name is the link, not the temporary. A rename over it replaces the link;
    // opening it for writing would have overwritten the victim.
    std::filesystem::create_symlink(victim, data() / KeyValueStore::kFileName);
    FileStorage storage(data().string());
    EXPECT_TRUE(storage.write(KeyValueStore::kFileName, "# Quorvane settings\n").ok);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(data() / KeyValueStore::kFileName)));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the player's own file\n");
}

TEST_F(StoreTest, ANewFileIsThePlayersAloneAndAReplacedOneKeepsItsPermissions) {
    FileStorage storage(data().string());
    const std::filesystem::path file = data() / KeyValueStore::kFileName;
    ::umask(0);
    // With the umask cleared, nothing but the writer's own choice of mode can keep the new file
    // from being readable by others.
    ASSERT_TRUE(storage.write(KeyValueStore::kFileName, "# Quorvane settings\n").ok);
    ::umask(022);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The mode is changed to one that differs from the default 0600, so the check after the second
    // write can tell a kept mode from a newly chosen one.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(storage.write(KeyValueStore::kFileName, "# Quorvane settings\nint Tag1 1\n").ok);
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Two copies of the game toggle their settings as fast as they can while a third keeps starting:
// every read finds one writer's whole file, and no writer is told that it cannot write.
TEST_F(StoreTest, TwoWritersAndAReaderOnOneFolderNeverSeeAnEmptyOrPartialFile) {
    // The only four texts that may ever be read: writer 1 or 2, with the sound on or off. Anything
    // else, an empty text included, counts as partial.
    std::set<std::string> whole;
    for (int writer : {1, 2})
        for (bool sound : {false, true})
            whole.insert(KeyValueStore::serialize({{"Writer", writer}}, {{"SoundOn", sound}}));
    // Fixed before the forks, so both children and the parent stop at about the same moment.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::vector<pid_t> writers;
    for (int writer : {1, 2}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            // In the child any log line counts as a failure, along with each write reported as
            // failed; the exit status carries the verdict to the parent.
            setLogSink([&](const std::string&) { ++failures; });
            FileStorage storage(data().string());
            KeyValueStore store(&storage);
            // Set before the first flush, so no file is written without a writer's number, and a
            // value loaded from the other writer's file is replaced.
            store.setInteger("Writer", writer);
            for (bool sound = true; std::chrono::steady_clock::now() < until; sound = !sound) {
                store.setBool("SoundOn", sound);
                store.flush();
                if (!store.waitForWrites()) ++failures;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        // The children leave through _exit, which skips exit handlers and the fixture's teardown;
        // only the parent gets this far.
        writers.push_back(child);
    }
    long reads = 0, partial = 0, warnings = 0;
    setLogSink([&](const std::string&) { ++warnings; });
    FileStorage storage(data().string());
    while (std::chrono::steady_clock::now() < until) {
        std::string text;
        // Missing is normal until the first rename has happened, so such rounds are not counted as
        // reads.
        if (storage.read(KeyValueStore::kFileName, text, KeyValueStore::kMostBytes).status == FileRead::Status::Missing)
            continue;
        ++reads;
        if (!whole.count(text)) ++partial;
        // A copy starting now loads the settings of one writer, or of none yet.
        if (reads % 64 == 0) {
            KeyValueStore starting(&storage);
            // An absent key reads 0, so a value of at least 1 shows that a whole file was loaded.
            EXPECT_GE(starting.getInteger("Writer"), 1);
        }
    }
    for (pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer was refused a write";
    }
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
    EXPECT_EQ(warnings, 0);
    // Guards against a pass with too few reads to have met the writers at work.
    EXPECT_GT(reads, 100);
    EXPECT_TRUE(temporaries().empty());
}

// A file that is there but cannot be read is not an empty one: nothing may be written over it.
TEST_F(StoreTest, AnUnreadableFileIsLeftUntouchedAndTheRunGoesOnWithDefaultsInMemory) {
    // The saved values differ from what the store answers and sets below, so both a successful
    // read and a write over the file would show.
    writeFile("int IsFirstAttttttt 1\nbool SoundOn false\nint Tag1 3\n");
    ASSERT_EQ(::chmod((data() / KeyValueStore::kFileName).c_str(), 0), 0);
    runUnprivileged(dir, [&] {
        capture();
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        EXPECT_EQ(store.getInteger("IsFirstAttttttt"), 0);
        store.setInteger("IsFirstAttttttt", 1);
        store.setBool("SoundOn", true);
        // flush() itself refuses here: after a failed read the store keeps changes in memory only,
        // since writing would wipe out settings it never saw.
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.waitForWrites());
        EXPECT_TRUE(store.getBool("SoundOn"));
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_NE(captured[0].find("Permission denied"), std::string::npos) << captured[0];
        // Unreadable is not corrupt; the file keeps its name instead of being moved aside.
        EXPECT_FALSE(std::filesystem::exists(data() / "settings.txt.corrupt"));
    });
    // Mode 0 would stop the test's own read as well, so it is lifted before the text is compared.
    ASSERT_EQ(::chmod((data() / KeyValueStore::kFileName).c_str(), 0600), 0);
    EXPECT_EQ(fileText(), "int IsFirstAttttttt 1\nbool SoundOn false\nint Tag1 3\n");
}

// What is not a settings file the game could have written is set aside like a corrupt one, at
// once, whatever its size: never read to its end, never waited on.
TEST_F(StoreTest, ALinkAPipeADeviceAFolderOrAHugeFileIsSetAsideWithOneWarningNamingWhy) {
    struct Case {
        const char* what;
        const char* reason; // part of the warning
    };
    const Case cases[] = {
        {.what = "link to /dev/zero", .reason = "symbolic link"},
        {.what = "link to a good file", .reason = "symbolic link"},
        {.what = "named pipe", .reason = "named pipe"},
        {.what = "folder", .reason = "folder"},
        {.what = "100 MB file", .reason = "more than the 1 MiB allowed"},
    };
    const std::filesystem::path file = data() / KeyValueStore::kFileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data());
        std::filesystem::create_directories(data());
        const std::string what = c.what;
        // This device yields zeros without end, so a reader that followed the link and read to the
        // end would never return.
        if (what == "link to /dev/zero") std::filesystem::create_symlink("/dev/zero", file);
        if (what == "link to a good file") {
            // The target is valid and holds Tag1 1, but the link must be refused all the same:
            // Tag1 has to read 0.
            std::ofstream(dir / "elsewhere.txt") << "int Tag1 1\n";
            std::filesystem::create_symlink(dir / "elsewhere.txt", file);
        }
        if (what == "named pipe") {
            // Opening a pipe for reading normally waits for a writer, and none ever comes here.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        if (what == "folder") std::filesystem::create_directories(file / "inside");
        if (what == "100 MB file") {
            // The file starts with a good line, so a reader that took just the beginning would
            // find Tag1 1 instead of the expected 0.
            std::ofstream(file) << "int Tag1 1\n";
            std::filesystem::resize_file(file, 100'000'000); // sparse: cheap to make
        }
        captured.clear();
        capture();
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        EXPECT_EQ(store.getInteger("Tag1"), 0);
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_NE(captured[0].find(c.reason), std::string::npos) << captured[0];
        // The entry itself was moved, so the check must not follow it when it is a link.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(data() / "settings.txt.corrupt")));
        store.setInteger("Tag1", 2);
        store.flush();
        EXPECT_TRUE(store.waitForWrites());
        // Once the odd entry is out of the way, the write must leave a regular file under the
        // settings name, not another link, pipe or folder.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(KeyValueStore(&storage).getInteger("Tag1"), 2);
        EXPECT_EQ(captured.size(), 1u);
    }
}

TEST_F(StoreTest, ACorruptFileIsKeptEvenWhenFoldersSitWhereItsCopiesWouldGo) {
    // A folder at the first copy's name: the next name is taken. Folders at every name: a name of
    // its own.
    for (int folders : {1, kKeptCorruptCopies}) {
        // The first pass blocks one slot, the second all of them, which forces the choice of a
        // name outside the numbered ones.
        SCOPED_TRACE(folders);
        std::filesystem::remove_all(data());
        std::filesystem::create_directories(data());
        for (int slot = 0; slot < folders; ++slot)
            std::filesystem::create_directories(data() / (CorruptCopyName("settings.txt", slot) + "/inside"));
        writeFile("garbage the player may want back\n");
        captured.clear();
        capture();
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        store.setInteger("Tag1", 1);
        store.flush();
        ASSERT_TRUE(store.waitForWrites());
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(data())) {
            // rfind with position 0 is a test for a prefix. The blocking folders share that
            // prefix, so they are skipped by kind, leaving the copies that hold text.
            if (!entry.is_regular_file() || entry.path().filename().string().rfind("settings.txt.corrupt", 0) != 0)
                continue;
            std::ifstream in(entry.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage the player may want back\n");
            kept.push_back(entry.path().filename().string());
        }
        ASSERT_EQ(kept.size(), 1u);
        if (folders == 1) {
            // Slot 0 is the plain ".corrupt" name and slot 1 adds ".1".
            EXPECT_EQ(kept[0], "settings.txt.corrupt.1");
        } else {
            EXPECT_EQ(kept[0].rfind("settings.txt.corrupt-", 0), 0u) << kept[0];
        }
        ASSERT_EQ(captured.size(), 1u);
        // The warning must give the name really used, because that is how the player finds the
        // file again.
        EXPECT_NE(captured[0].find("kept as " + kept[0]), std::string::npos) << captured[0];
    }
}

// Every bad file is kept, each beside the ones before, up to a few; then the oldest goes, and the
// warning says so.
TEST_F(StoreTest, EveryCorruptFileSetAsideIsKeptBesideTheEarlierOnesUpToAFew) {
    FileStorage storage(data().string());
    // A slot without a file reads "(none)", which tells a missing copy from an empty one.
    auto copy = [&](int slot) {
        std::ifstream in(data() / CorruptCopyName("settings.txt", slot));
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
    };
    // Two rounds beyond the limit, so the oldest copy is pushed out more than once.
    for (int bad = 1; bad <= kKeptCorruptCopies + 2; ++bad) {
        SCOPED_TRACE(bad);
        writeFile("bad file " + std::to_string(bad) + "\n");
        captured.clear();
        capture();
        // Each round needs a new store, because a store loads the file once and would not notice
        // the bad one planted afterwards.
        KeyValueStore store(&storage);
        EXPECT_EQ(store.getInteger("Tag1"), 0);
        ASSERT_EQ(captured.size(), 1u);
        // Copies fill the slots in order and the newest stays last: with five kept, bad file 3
        // goes to slot 2, while files 5, 6 and 7 all go to slot 4.
        const int newest = std::min(bad, kKeptCorruptCopies) - 1;
        EXPECT_NE(captured[0].find("kept as " + CorruptCopyName("settings.txt", newest)), std::string::npos)
            << captured[0];
        // The copies hold the last five bad files, oldest first.
        const int oldest = std::max(1, bad - kKeptCorruptCopies + 1);
        for (int slot = 0; slot < kKeptCorruptCopies; ++slot)
            EXPECT_EQ(copy(slot), oldest + slot <= bad ? "bad file " + std::to_string(oldest + slot) + "\n" : "(none)")
                << slot;
        const bool removed = bad > kKeptCorruptCopies;
        EXPECT_EQ(captured[0].find("the oldest copy kept before, settings.txt.corrupt, is removed") !=
                      std::string::npos,
                  removed)
            << captured[0];
    }
}

// A bad file that cannot be set aside says why, stays as it was, and is never written over: the
// settings live in memory for the run.
TEST_F(StoreTest, ACorruptFileThatCannotBeSetAsideIsReportedSoAndLeftAsItIs) {
    writeFile("garbage the player may want back\n");
    runUnprivileged(dir, [&] {
        // A rename needs write permission on the folder, not on the file, so this alone keeps the
        // bad file from being moved.
        std::filesystem::permissions(data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        capture();
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        EXPECT_EQ(store.getInteger("Tag1"), 0);
        store.setInteger("Tag1", 4);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getInteger("Tag1"), 4);
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_NE(captured[0].find("cannot be set aside (cannot move it to settings.txt.corrupt: Permission denied) "
                                   "and is left as it is"),
                  std::string::npos)
            << captured[0];
        // The message for success must not appear as well, or the player would look for a copy
        // that does not exist.
        EXPECT_EQ(captured[0].find("is kept as"), std::string::npos) << captured[0];
        // The folder can be written again, but the same store goes on. The final checks show that
        // it still neither overwrites the bad file nor moves it aside later in the run.
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all);
        store.setInteger("Tag1", 5);
        store.flush();
        store.waitForWrites();
    });
    EXPECT_EQ(fileText(), "garbage the player may want back\n");
    EXPECT_FALSE(std::filesystem::exists(data() / "settings.txt.corrupt"));
}

// The writer works in the background, in order: a kill leaves every write that was reported
// written, and the file never goes back to an older one.
TEST_F(StoreTest, WritesLandInOrderAndAKillKeepsEveryWriteThatWasReportedWritten) {
    std::mt19937 random(11);
    for (int round = 0; round < 8; ++round) {
        // The new child counts from step 1 again, so a file left by the round before would look
        // like one that went backwards.
        std::filesystem::remove_all(data());
        std::filesystem::create_directories(data());
        // The child sends the number of a finished step through this pipe, which tells the parent
        // what must survive the kill.
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            FileStorage storage(data().string());
            KeyValueStore store(&storage);
            for (int step = 1;; ++step) {
                store.setInteger("Step", step);
                store.flush();
                // A report goes out only after waitForWrites() confirms the step, and only for
                // every eighth one, so that the steps between can still be waiting in the
                // background when the kill comes.
                if (step % 8 == 0 && store.waitForWrites()) (void)!::write(reports[1], &step, sizeof step);
            }
        }
        ::close(reports[1]);
        // The parent has closed its own write end, so if the child dies without reporting, the
        // first read comes back short instead of waiting for ever.
        int reported = 0, seen = 0;
        // The first report, however slow the disk: then a kill at a random moment after it.
        if (::read(reports[0], &reported, sizeof reported) != static_cast<ssize_t>(sizeof reported)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            FAIL() << "the writer reported no write at all";
        }
        ::fcntl(reports[0], F_SETFL, O_NONBLOCK);
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 300)(random));
        FileStorage storage(data().string());
        while (std::chrono::steady_clock::now() < until) {
            // Steps are reported in rising order, so emptying the pipe leaves the latest in
            // `reported`. The read no longer blocks and ends the loop when nothing is waiting.
            for (int step = 0; ::read(reports[0], &step, sizeof step) == sizeof step;)
                reported = step;
            // A fresh store for each look, since an existing one would answer from memory rather
            // than from the file.
            int now = KeyValueStore(&storage).getInteger("Step");
            EXPECT_GE(now, seen) << "the file went back from step " << seen << " to " << now;
            seen = std::max(seen, now);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Reports sent just before the kill are still in the pipe after the child is gone, and
        // they count as promises too.
        for (int step = 0; ::read(reports[0], &step, sizeof step) == sizeof step;)
            reported = step;
        ::close(reports[0]);
        // The file may be ahead of the reports: with step 16 reported, finding 19 is fine, but 15
        // would be a lost write.
        EXPECT_GE(KeyValueStore(&storage).getInteger("Step"), std::max(reported, seen)) << "round " << round;
    }
}

// Relative values are ignored (they would move with the working folder); without any, the home
// folder of the user database is used, and the game is told to say so.
TEST(FileStorageDefaults, DataDirectoryFollowsAbsoluteXdgThenHomeThenTheUserDatabaseAndSaysWhy) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home; // null: unset
        std::string path;
        const char* note; // part of the note, or null for none
    };
    // The entry belongs to the C library and later lookups may overwrite it, so the path is copied
    // into `database` before the code under test runs.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string database = std::string(user->pw_dir) + "/.local/share/quorvane";
    // A relative or empty value is passed over like an unset one. No note is expected while either
    // variable gives an absolute path: "relative" with a good HOME is silent, and only the fall
    // back to the user database has to be explained.
    const Case cases[] = {
        {.xdg = "/tmp/xdg", .home = "/home/player", .path = "/tmp/xdg/quorvane", .note = nullptr},
        {.xdg = nullptr, .home = "/home/player", .path = "/home/player/.local/share/quorvane", .note = nullptr},
        {.xdg = "relative", .home = "/home/player", .path = "/home/player/.local/share/quorvane", .note = nullptr},
        {.xdg = "", .home = "", .path = database, .note = "XDG_DATA_HOME is not set and HOME is not set"},
        {.xdg = nullptr, .home = nullptr, .path = database, .note = "the home folder of the user database"},
        {.xdg = "x", .home = "y", .path = database, .note = "HOME is not an absolute path"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // setenv and unsetenv may invalidate what getenv returned, so the texts are copied; the old
    // pointers are used afterwards only to tell unset from set.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        const FileStorage::DefaultDirectory where = FileStorage::defaultDirectory();
        EXPECT_EQ(where.path, c.path);
        if (c.note) {
            EXPECT_NE(where.note.find(c.note), std::string::npos) << where.note;
            // Besides the reason, the note must name the folder chosen, so the player knows where
            // the settings went.
            EXPECT_NE(where.note.find(c.path), std::string::npos) << where.note;
        } else {
            EXPECT_EQ(where.note, "");
        }
    }
    // The environment belongs to the whole process, so later tests would see the last case's
    // values. A variable that was unset is unset again, not left empty.
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
