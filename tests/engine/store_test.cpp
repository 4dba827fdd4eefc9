#include "engine_fixture.h"

#include "file_storage.h"

#include "engine/log.h"
#include "engine/store.h"

#include <csignal>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using enginetest::EngineTest;

namespace {

class StoreTest : public EngineTest {
protected:
    std::filesystem::path data() { return dir / "data"; }
    std::string fileText() {
        std::ifstream in(data() / KeyValueStore::kFileName);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeFile(const std::string& text) { std::ofstream(data() / KeyValueStore::kFileName) << text; }
    std::vector<std::string> captured;
    void capture() {
        setLogSink([this](const std::string& line) { captured.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        EngineTest::TearDown();
    }
};

TEST_F(StoreTest, AbsentKeysReadZeroAndFalse) {
    FileStorage storage(data().string());
    KeyValueStore store(&storage);
    EXPECT_EQ(store.getInteger("IsFirstAttttttt"), 0);
    EXPECT_FALSE(store.getBool("SoundOn"));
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
        EXPECT_TRUE(store.flush());
    }
    KeyValueStore again(&storage);
    EXPECT_EQ(again.getInteger("IsFirstAttttttt"), 1);
    EXPECT_TRUE(again.getBool("SoundOn"));
    EXPECT_EQ(again.getInteger("Tag7"), -3);
    EXPECT_EQ(again.getInteger("odd key%with\nbreaks"), 42);
    EXPECT_EQ(again.getInteger("a\vb\fc\x01"), 7);
    EXPECT_NE(fileText().find("int IsFirstAttttttt 1\n"), std::string::npos);
    EXPECT_NE(fileText().find("bool SoundOn true\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data() / "settings.txt.tmp"));
}

TEST_F(StoreTest, ChangesAreWrittenAtTheEndOfTheFrame) {
    engine().store().setBool("SoundOn", true);
    EXPECT_FALSE(std::filesystem::exists(data() / KeyValueStore::kFileName));
    frames(1);
    EXPECT_NE(fileText().find("bool SoundOn true"), std::string::npos);
}

TEST_F(StoreTest, ACorruptFileReadsAsEmptyWithOneWarningAndIsKept) {
    struct Case {
        const char* text;
    };
    const Case cases[] = {{"int SoundOn yes\n"}, {"bool SoundOn maybe\n"}, {"garbage\n"},
                          {"int a 1 2\n"},       {"float x 1\n"},          {"int Tag1 99999999999\n"},
                          {"\x01\x02\xff"},      {"int a%-1b 1\n"},        {"int a%+0b 1\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        captured.clear();
        capture();
        writeFile(c.text);
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        EXPECT_EQ(store.getInteger("SoundOn"), 0);
        EXPECT_EQ(store.getInteger("Tag1"), 0);
        EXPECT_EQ(captured.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(data() / "settings.txt.corrupt"));
        // The next write replaces the bad file with a good one.
        store.setInteger("Tag1", 2);
        EXPECT_TRUE(store.flush());
        KeyValueStore again(&storage);
        EXPECT_EQ(again.getInteger("Tag1"), 2);
    }
}

TEST_F(StoreTest, AnUnwritableDirectoryKeepsValuesInMemoryWithOneWarning) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    std::filesystem::permissions(data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    capture();
    FileStorage storage(data().string());
    KeyValueStore store(&storage);
    store.setBool("SoundOn", true);
    EXPECT_FALSE(store.flush());
    store.setInteger("Tag1", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.getBool("SoundOn"));
    EXPECT_EQ(store.getInteger("Tag1"), 1);
    EXPECT_EQ(captured.size(), 1u);
    std::filesystem::permissions(data(), std::filesystem::perms::owner_all);
}

TEST_F(StoreTest, AFileInPlaceOfTheDirectoryKeepsValuesInMemory) {
    std::ofstream(dir / "blocked") << "x";
    capture();
    FileStorage storage((dir / "blocked").string());
    KeyValueStore store(&storage);
    store.setInteger("Tag3", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInteger("Tag3"), 1);
    EXPECT_EQ(captured.size(), 1u);
}

TEST_F(StoreTest, AWriteKilledAtAnyPointLeavesTheOldFileOrTheNewOneNeverABrokenOne) {
    // Two versions of a settings file, large enough that a write takes a while.
    std::map<std::string, int> a, b;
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
        if (child == 0) {
            FileStorage storage(data().string());
            for (int i = 0;; ++i)
                storage.write(KeyValueStore::kFileName, versions[i % 2]);
        }
        ::usleep(std::uniform_int_distribution<int>(200, 20000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (std::filesystem::exists(data() / "settings.txt.tmp")) ++killedMidway;
        if (!std::filesystem::exists(data() / KeyValueStore::kFileName)) continue; // killed before the first rename
        const std::string text = fileText();
        ASSERT_TRUE(text == versions[0] || text == versions[1]) << "round " << round << ": " << text.size() << " bytes";
        FileStorage storage(data().string());
        KeyValueStore store(&storage);
        EXPECT_GE(store.getInteger("Tag2999"), 1); // a leftover temporary file changes nothing
    }
    RecordProperty("killed_during_a_write", killedMidway);
    EXPECT_GT(killedMidway, 0) << "no kill landed inside a write; the test proved nothing";
}

TEST(FileStorageDefaults, DataDirectoryFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(FileStorage::defaultDirectory(), "/tmp/xdg/quorvane");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(FileStorage::defaultDirectory(), "/home/player/.local/share/quorvane");
    if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
