/*
 * Checks which calls an AudioEngine passes on to its backend and which warnings it logs. The
 * backend here plays nothing and keeps a list of text lines, and the log sink fills a second list,
 * so a test compares those two lists after a few requests. Files are real ones in the test folder,
 * made or removed while a test runs. To act out a late arrival, a test asks for a sound first,
 * writes its file, then calls filesAdded() and looks at what reached the backend.
 */
#include "engine_fixture.h"

#include "engine/audio.h"
#include "engine/backend/audio_backend.h"
#include "engine/log.h"

#include <fstream>
#include <sys/stat.h>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Stops and volume changes leave no line, and the loop flag is dropped, so a test cannot see them
// in the list.
class RecordingAudio : public AudioBackend {
public:
    std::vector<std::string> played;
    void playMusic(const std::string& path, bool) override { played.push_back("music " + path); }
    void pauseMusic() override { played.push_back("pause"); }
    void resumeMusic() override { played.push_back("resume"); }
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void setEffectsVolume(float) override {}
    void playEffect(const std::string& path, bool, float, float, float) override { played.push_back("effect " + path); }
};

class AudioEngineTest : public EngineTest {
protected:
    // Declared before the engine that holds its address, so it is destroyed after that engine.
    RecordingAudio backend;
    AudioEngine audio;
    std::vector<std::string> warnings;
    void SetUp() override {
        EngineTest::SetUp();
        audio.setBackend(&backend);
        audio.setAssetDirectory(dir.string());
        // One byte is enough, since the recording backend never opens the file.
        std::ofstream(dir / "click.mp3") << "x";
        setLogSink([this](const std::string& line) { warnings.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the warnings list goes away.
        setLogSink({});
        EngineTest::TearDown();
    }
};

TEST_F(AudioEngineTest, AMissingSoundIsSkippedWithOneWarning) {
    audio.playEffect("missing.mp3");
    audio.playEffect("missing.mp3");
    audio.playEffect("click.mp3");
    audio.playBackgroundMusic("no music.mp3", true);
    EXPECT_EQ(backend.played, (std::vector<std::string>{"effect " + (dir / "click.mp3").string()}));
    // Three requests fail but only two lines come out: the repeated effect adds none, and the
    // music has a name of its own.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("missing.mp3"), std::string::npos);
    EXPECT_NE(warnings[1].find("no music.mp3"), std::string::npos);
}

TEST_F(AudioEngineTest, ASoundThatIsADeviceAPipeAFolderOrOver32MiBIsSkippedWithOneWarningNamingWhy) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {.file = "zero.mp3", .reason = "a device"},
        {.file = "pipe.mp3", .reason = "a named pipe"},
        {.file = "folder.mp3", .reason = "a folder"},
        {.file = "huge.mp3", .reason = "more than the 32 MiB allowed"},
    };
    // A link is judged by what it leads to, so the reason names the device. Reading /dev/zero
    // would never reach an end.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.mp3");
    // Opening a pipe for reading normally blocks until a writer comes, so a hang here points to an
    // open made before the kind was checked.
    ASSERT_EQ(::mkfifo((dir / "pipe.mp3").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.mp3");
    std::ofstream(dir / "huge.mp3") << "x";
    // 32 MiB is 33,554,432 bytes, so 40,000,000 is over the limit.
    std::filesystem::resize_file(dir / "huge.mp3", 40'000'000); // sparse
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        warnings.clear();
        audio.playEffect(c.file);
        audio.playBackgroundMusic(c.file, true);
        // The effect and the music request for one file share a single warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
    EXPECT_TRUE(backend.played.empty());
}

TEST_F(AudioEngineTest, PauseAndResumeFollowTheTrackState) {
    audio.playBackgroundMusic("click.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.pauseBackgroundMusic(); // already paused: nothing more
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(backend.played, (std::vector<std::string>{"music " + (dir / "click.mp3").string(), "pause", "resume"}));
}

TEST_F(AudioEngineTest, AFileNotThereWhileTheRestIsComingIsSaidOnlyIfStillMissingAfter) {
    audio.setFilesStillComing(true);
    audio.playBackgroundMusic("late.mp3", true);
    audio.playEffect("never.mp3");
    audio.filesAdded();
    // The streamed front() is evaluated only when the check fails, so an empty list is not
    // touched.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    std::ofstream(dir / "late.mp3") << "x";
    audio.setFilesStillComing(false);
    audio.filesAdded();
    EXPECT_EQ(backend.played, std::vector<std::string>{"music " + (dir / "late.mp3").string()});
    EXPECT_TRUE(warnings.empty());
    // Still missing after the last arrival, the effect is named when it is next asked for, not by
    // filesAdded(), and the second request adds nothing.
    audio.playEffect("never.mp3");
    audio.playEffect("never.mp3");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot find \"never.mp3\""), std::string::npos) << warnings[0];
}

TEST_F(AudioEngineTest, FilesThatArriveLaterAreFoundAndAWaitingTrackStartsInItsState) {
    struct Case {
        const char* what;
        bool pausedMeanwhile;
        std::vector<std::string> afterArrival;
    };
    const std::string music = "music " + (dir / "late.mp3").string();
    const Case cases[] = {
        {"playing", false, {music}},
        {"paused before it came", true, {music, "pause"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same names, so the files and the engine's state from the previous
        // round must go first. Removing a file that is not there is no error.
        std::filesystem::remove(dir / "late.mp3");
        std::filesystem::remove(dir / "late effect.mp3");
        audio.resetState();
        backend.played.clear();
        audio.playBackgroundMusic("late.mp3", true);
        audio.playEffect("late effect.mp3");
        if (c.pausedMeanwhile) audio.pauseBackgroundMusic();
        audio.filesAdded(); // nothing new yet
        std::vector<std::string> before =
            c.pausedMeanwhile ? std::vector<std::string>{"pause"} : std::vector<std::string>{};
        EXPECT_EQ(backend.played, before);

        std::ofstream(dir / "late.mp3") << "x";
        std::ofstream(dir / "late effect.mp3") << "x";
        backend.played.clear();
        audio.filesAdded();
        audio.filesAdded(); // once only
        // The waiting track starts once, and a pause made meanwhile is passed on again after the
        // start. The waiting effect is not played late: it sounds only when asked for anew.
        EXPECT_EQ(backend.played, c.afterArrival);
        backend.played.clear();
        audio.playEffect("late effect.mp3");
        EXPECT_EQ(backend.played, std::vector<std::string>{"effect " + (dir / "late effect.mp3").string()});
    }
}

} // namespace
