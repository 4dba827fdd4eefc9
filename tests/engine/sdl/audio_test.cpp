// Sound through SDL_mixer on SDL's dummy driver (a device that hears nothing), and without any
// device at all.
#include "sdl_fixture.h"

#include "sdl_audio.h"

#include "engine/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace sdltest {
namespace {

// One second of a quiet tone as 16-bit mono PCM.
std::string writeWav(const std::filesystem::path& dir, const std::string& name) {
    // 22050 samples at 22050 a second make the one second, and at two bytes each the sound data is
    // 44100 bytes.
    const std::uint32_t rate = 22050, samples = rate;
    std::ofstream out(dir / name, std::ios::binary);
    // Both helpers copy the number's bytes as the machine holds them. WAV fields are
    // little-endian, so the header comes out right on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes: 36 bytes of header still to come plus 44100 of
    // samples give 44136.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. They must agree with
    // each other: 22050 * 2 = 44100 for one 16-bit channel.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A step of 0.05 radians a sample is about 175 Hz, and a peak of 1000 out of 32767 keeps it
    // quiet. The value passes through a signed type first because converting a negative double
    // straight to an unsigned type is undefined.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.05))));
    return (dir / name).string();
}

// Tests of the sound class alone open the `audio` member; tests of the whole desktop start go
// through launchPlatform() and use the platform's own audio, leaving the member unopened.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenDrivers();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir =
            std::filesystem::temp_directory_path() / ("quorvane-sdl-audio-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Only lines that begin with "audio:" are kept, so the counts of warnings below are not
        // upset by what other parts of the engine log.
        engine::setLogSink([this](const std::string& line) {
            if (line.rfind("audio:", 0) == 0) warnings.push_back(line);
        });
    }
    // The order matters: the sound is closed while SDL is still up, and the log sink, which holds
    // `this`, is taken away before the fixture goes. A platform made in a test body is a local
    // there, so it has already been destroyed by now.
    void TearDown() override {
        audio.close();
        SDL_Quit();
        engine::setLogSink({});
        std::filesystem::remove_all(dir);
    }

    // A desktop platform installed in the engine, with this test's folder for its sounds.
    std::unique_ptr<engine::SdlPlatform> launchPlatform(const engine::SdlOptions& options = {}) {
        std::string error;
        auto platform = engine::SdlPlatform::create(options, error);
        // A function that returns a value cannot use ASSERT, so a failure is recorded here and the
        // null result stops the caller at its own ASSERT_TRUE.
        EXPECT_TRUE(platform) << error;
        if (!platform) return nullptr;
        platform->install();
        engine::Engine::get().setAssetDirectory(dir.string());
        return platform;
    }

    std::filesystem::path dir;
    engine::SdlAudio audio;
    std::vector<std::string> warnings;
};

TEST_F(SdlAudioTest, EffectsPlayAtTheEffectsVolumeTimesTheirGain) {
    ASSERT_TRUE(audio.open());
    std::string tone = writeWav(dir, "tone.wav");
    struct Case {
        float effectsVolume, gain;
        int mixerVolume; // of 128
    };
    // The expected volume is 128 * effects volume * gain, limited to 128. In the last case 0.8 * 2
    // = 1.6 is cut to full volume; limiting the gain to 1 beforehand would give about 102 instead.
    const Case cases[] = {{1, 1, 128}, {0.5f, 1, 64}, {1, 0.25f, 32}, {0.5f, 0.5f, 32}, {1, 0, 0}, {0.8f, 2, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.effectsVolume << ", gain " << c.gain);
        audio.setEffectsVolume(c.effectsVolume);
        audio.playEffect(tone, false, 1, 0, c.gain);
        int channel = audio.lastEffectChannel();
        // This must stop the test on -1, because SDL_mixer takes channel -1 to mean all channels
        // and the calls below would then answer for the wrong thing.
        ASSERT_GE(channel, 0);
        EXPECT_EQ(Mix_Playing(channel), 1);
        // A volume of -1 asks for the present value and changes nothing.
        EXPECT_EQ(Mix_Volume(channel, -1), c.mixerVolume);
        Mix_HaltChannel(channel);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SdlAudioTest, PlayingEffectsFollowTheEffectsVolume) {
    ASSERT_TRUE(audio.open());
    std::string tone = writeWav(dir, "tone.wav");
    audio.playEffect(tone, true, 1, -1, 0.5f);
    int quiet = audio.lastEffectChannel();
    audio.playEffect(tone, true, 1, 1, 1);
    int loud = audio.lastEffectChannel();
    ASSERT_GE(quiet, 0);
    ASSERT_GE(loud, 0);
    EXPECT_NE(quiet, loud);

    // The new volume has to be combined with the gain each effect was started with: 128 * 0.5 *
    // 0.5 = 32 for the first and 128 * 0.5 * 1 = 64 for the second.
    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(quiet, -1), 32);
    EXPECT_EQ(Mix_Volume(loud, -1), 64);
}

TEST_F(SdlAudioTest, AFileThatCannotBePlayedIsReportedOnce) {
    ASSERT_TRUE(audio.open());
    std::string missing = (dir / "missing.mp3").string();
    // The same path is tried twice, and the second failure must add no second warning.
    audio.playEffect(missing, false, 1, 0, 1);
    audio.playEffect(missing, false, 1, 0, 1);
    EXPECT_EQ(audio.lastEffectChannel(), -1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("missing.mp3"), std::string::npos);
}

// An MP3 cut short: the decoder's own complaint ("Xing stream size off by more than 1%", naming
// no file, at every load) does not reach standard error; the game says once what is wrong.
TEST_F(SdlAudioTest, AnMp3CutShortIsSaidOnceByTheGameAndNotByItsDecoder) {
    ASSERT_TRUE(audio.open());
    std::ifstream in(std::string(QUORVANE_ASSET_DIR) + "/BtnSound.mp3", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // An asset that could not be read gives an empty string, and the test would then be about an
    // empty file rather than a shortened one.
    ASSERT_GT(bytes.size(), 1000u);
    bytes.resize(bytes.size() / 3);
    const std::string cut = (dir / "cut.mp3").string();
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before it is played.
    std::ofstream(cut, std::ios::binary) << bytes;
    // Standard error into a file while the sound loads and plays.
    std::fflush(stderr);
    // The descriptor itself is redirected, since a C library writes past any C++ stream buffer.
    // This copy is what brings the real standard error back.
    const int saved = ::dup(2);
    const std::string caught = (dir / "stderr.txt").string();
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    audio.playEffect(cut, false, 1, 0, 1);
    audio.playEffect(cut, false, 1, 0, 1);
    // Effects and music are both asked for the damaged file, and the single warning expected below
    // covers all four calls.
    audio.playMusic(cut, false);
    audio.playMusic(cut, false);
    SDL_Delay(100);
    // Anything still buffered must go out while descriptor 2 points at the file, or it would
    // escape to the real standard error unseen by the test.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    std::ifstream err(caught);
    const std::string said((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ(said.find("Xing"), std::string::npos) << said;
    ASSERT_EQ(warnings.size(), 1u) << said;
    EXPECT_NE(warnings[0].find("cut.mp3\" is damaged"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("it is cut short"), std::string::npos) << warnings[0];
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStopsAtItsVolume) {
    ASSERT_TRUE(audio.open());
    audio.setMusicVolume(0.5f);
    audio.playMusic(writeWav(dir, "track.wav"), true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio.pauseMusic();
    // SDL_mixer counts paused music as playing, so the pause has to be asked about separately.
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio.setMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    audio.stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(warnings.empty());
}

// Frames until the platform has opened its sound (SDL_mixer loads on a thread of its own).
void stepUntilSoundStarts(engine::SdlPlatform& platform) {
    engine::Engine& e = engine::Engine::get();
    platform.stepFrame(e);
    // The wait is bounded at 2000 turns of at least a millisecond. If loading never ends the
    // function still returns, and the caller's own checks fail instead of the test hanging.
    for (int i = 0; i < 2000 && !platform.audio().mixerLoaded(); ++i) {
        SDL_Delay(1);
        platform.stepFrame(e);
    }
    platform.stepFrame(e);
}

TEST_F(SdlAudioTest, SoundStartsAfterTheFirstFrameWithTheMusicAskedForBefore) {
    auto platform = launchPlatform();
    ASSERT_TRUE(platform);
    engine::Engine& e = engine::Engine::get();
    writeWav(dir, "track.wav");
    // Volume, track and pause are all requested before there is a device. They must be remembered
    // and applied when it opens, so the music is found started, paused and at 128 * 0.5 = 64.
    e.audio().setBackgroundMusicVolume(0.5f);
    e.audio().playBackgroundMusic("track.wav", true);
    e.audio().pauseBackgroundMusic();
    EXPECT_FALSE(platform->audio().isOpen());

    stepUntilSoundStarts(*platform);
    ASSERT_TRUE(platform->audio().isOpen());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    e.audio().resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SdlAudioTest, WithSoundOffNoDeviceIsOpened) {
    engine::SdlOptions silent;
    silent.sound = false;
    auto platform = launchPlatform(silent);
    ASSERT_TRUE(platform);
    for (int i = 0; i < 10; ++i)
        platform->stepFrame(engine::Engine::get());
    EXPECT_FALSE(platform->audio().isOpen());
    EXPECT_FALSE(platform->audio().mixerLoaded());
}

TEST_F(SdlAudioTest, WithoutASoundDeviceTheGameIsSilentWithOneWarning) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SDL reads the driver's name when its audio starts, so the variable is set before the
    // platform is made.
    auto platform = launchPlatform();
    ASSERT_TRUE(platform);
    engine::Engine& e = engine::Engine::get();
    writeWav(dir, "tone.wav");
    stepUntilSoundStarts(*platform);

    // Each kind of request is made with no device behind it; none may crash or add a warning to
    // the one about silence.
    e.audio().playBackgroundMusic("tone.wav", true);
    e.audio().setBackgroundMusicVolume(0.5f);
    e.audio().pauseBackgroundMusic();
    e.audio().resumeBackgroundMusic();
    e.audio().setEffectsVolume(0.5f);
    e.audio().playEffect("tone.wav", true, 1, 0.5f, 1);
    e.audio().stopBackgroundMusic();

    EXPECT_FALSE(platform->audio().isOpen());
    EXPECT_EQ(platform->audio().lastEffectChannel(), -1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("silent"), std::string::npos) << warnings[0];
}

} // namespace
} // namespace sdltest
