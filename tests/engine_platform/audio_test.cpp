/*
 * Runs the audio engine through one shared lifecycle twice, first without a device and then
 * through SDL's dummy driver, so both modes must show callers the same state. The fixture writes
 * generated WAV files into a temporary directory and points the shared file lookup at it. The
 * silent run also compares the engine's record of calls, and a last test checks that repeated
 * effects cost no allocations and that the record stays bounded.
 */
#include "glint/audio.h"

#include "glint/backends/sdl_audio.h"
#include "glint/file_utils.h"

#include "heap_counter.h"
#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using glint::AudioEngine;

namespace {

// A short 16-bit mono WAV tone, enough for the mixer to decode and play.
std::string wavTone(int samples) {
    // Writes the lowest byte first, as WAV requires: 44100 is 0xAC44, so four bytes come out as 44
    // AC 00 00.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    std::string data;
    // A square wave with a period of 40 samples, about 551 Hz at 22050 samples per second. The
    // mask keeps the low 16 bits of a negative sample: -8000 becomes 0xE0C0, stored as C0 E0.
    for (int i = 0; i < samples; ++i)
        data += le(static_cast<uint32_t>((i % 40 < 20 ? 8000 : -8000) & 0xffff), 2);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 2000 samples the data is 4000 bytes and the size field
    // 4036. The byte rate is 22050 * 2 = 44100.
    return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
           le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2) + "data" +
           le(static_cast<uint32_t>(data.size()), 4) + data;
}

// Search paths live in the shared FileUtils, so they are saved before each test and put back after
// it. Otherwise later tests would look for their files in this test's directory.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = glint::FileUtils::shared().searchPaths();
        glint_test::writeFile(dir_.file("music/fs_09.wav"), wavTone(2000));
        // Five seconds of music, so the theme does not run out by itself during the lifecycle
        // checks. The effect above lasts only about 0.09 s.
        glint_test::writeFile(dir_.file("music/theme.wav"), wavTone(22050 * 5));
        glint_test::writeFile(dir_.file("broken.wav"), "RIFF not really");
        glint::FileUtils::shared().setSearchPaths({dir_.path()});
    }
    void TearDown() override { glint::FileUtils::shared().setSearchPaths(saved_); }

    // The behaviour a caller sees is the same, silent or with a device.
    void runLifecycle(AudioEngine& audio) {
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.playBackgroundMusic("music/theme.wav");
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.pauseBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.resumeBackgroundMusic();
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.stopBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        // Resuming with nothing paused starts nothing (the app always resumes on foreground).
        audio.resumeBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());

        audio.preloadEffect("music/fs_09.wav");
        unsigned a = audio.playEffect("music/fs_09.wav");
        // The same file played twice must give two ids, so that one playback can be stopped
        // without the other. This one loops and so cannot end before it is stopped.
        unsigned b = audio.playEffect("music/fs_09.wav", /*loop=*/true);
        EXPECT_NE(a, 0u);
        EXPECT_NE(b, 0u);
        EXPECT_NE(a, b);
        audio.stopEffect(b);
        audio.stopAllEffects();
        // Volumes are held to the range 0 to 1: 2 reads back as 1, and the -1 below as 0.
        audio.setEffectsVolume(2.f);
        EXPECT_EQ(audio.effectsVolume(), 1.f);
        audio.setBackgroundMusicVolume(-1.f);
        EXPECT_EQ(audio.backgroundMusicVolume(), 0.f);

        glint_test::LogCapture log;
        // An id of 0 means that nothing was started, which is why the ids above must differ from
        // it.
        EXPECT_EQ(audio.playEffect("music/absent.wav"), 0u);
        audio.playBackgroundMusic("absent.mp3");
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_TRUE(log.contains(glint::LogLevel::Warning, "\"music/absent.wav\" not found"));
        EXPECT_TRUE(log.contains(glint::LogLevel::Warning, "\"absent.mp3\" not found"));
    }

    glint_test::TempDir dir_;

  private:
    std::vector<std::string> saved_;
};

TEST_F(AudioTest, SilentModeKeepsStateAndRecordsEveryCall) {
    AudioEngine audio;
    EXPECT_FALSE(audio.hasDevice());
    runLifecycle(audio);
    // The second resume is in the list although it started nothing, because the record holds calls
    // and not their effects. Only this fixed beginning is compared as a whole; the next entry ends
    // in an id that varies.
    std::vector<std::string> expected = {"playBackgroundMusic(loop) music/theme.wav",
                                         "pauseBackgroundMusic",
                                         "resumeBackgroundMusic",
                                         "stopBackgroundMusic",
                                         "resumeBackgroundMusic",
                                         "preloadEffect music/fs_09.wav",
                                         "playEffect music/fs_09.wav",
                                         "playEffect(loop) music/fs_09.wav"};
    auto calls = audio.calls();
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(expected.size())),
        expected);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(calls.at(expected.size()).rfind("stopEffect ", 0), 0u);
    EXPECT_EQ(calls.at(expected.size() + 1), "stopAllEffects");
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(AudioTest, DeviceModePlaysThroughTheMixer) {
    // The dummy driver mixes without sound hardware, so this runs on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine audio;
    // The driver variable has to be set before this point, because SDL reads it when its audio
    // starts up.
    audio.setDevice(glint::createSdlAudioDevice());
    glint_test::LogCapture log;
    runLifecycle(audio);
    EXPECT_FALSE(log.contains(glint::LogLevel::Warning, "no audio device"));
    EXPECT_FALSE(log.contains(glint::LogLevel::Warning, "cannot open the mixer"));

    EXPECT_EQ(audio.playEffect("broken.wav"), 0u);
    EXPECT_TRUE(log.contains(glint::LogLevel::Warning, "cannot decode effect"));
    // Music that is not looped ends by itself.
    audio.playBackgroundMusic("music/fs_09.wav", /*loop=*/false);
    // Waits at most 200 * 10 ms = 2 s for a tone of about 0.09 s, and leaves the loop as soon as
    // the music ends.
    for (int i = 0; i < 200 && audio.isBackgroundMusicPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.shutdown();
    audio.shutdown();  // twice is harmless
}

}  // namespace

namespace {

// The game plays effects every few frames: once a file was found, playing it allocates nothing,
// and the record keeps the latest kMaxRecordedCalls calls.
TEST_F(AudioTest, PlayingAFoundEffectAllocatesNothingAndTheRecordKeepsTheLatestCalls) {
    AudioEngine audio;
    const std::string effect = "music/fs_09.wav";
    // The first play looks the file up and may allocate, so it stays outside the counted block.
    ASSERT_NE(audio.playEffect(effect), 0u);
    size_t allocations = 0;
    {
        heap_counter::CountAllocations count;
        for (size_t i = 0; i < glint::kMaxRecordedCalls + 10; ++i) audio.playEffect(effect);
        audio.stopAllEffects();
        // Read while the counter is still in scope, and kept in a plain number for the check after
        // it.
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0u);
    const std::vector<std::string> calls = audio.calls();
    ASSERT_EQ(calls.size(), glint::kMaxRecordedCalls);
    // One play, kMaxRecordedCalls + 10 more and one stop make kMaxRecordedCalls + 12 calls. The 12
    // oldest are dropped, so the record still begins with a play and ends with the stop.
    EXPECT_EQ(calls.front(), "playEffect music/fs_09.wav");
    EXPECT_EQ(calls.back(), "stopAllEffects");
    // A new search path may hide the file found before: it is looked up again.
    glint::FileUtils::shared().setSearchPaths({dir_.path() + "/music"});
    glint_test::LogCapture log;
    // The name now resolves to music/music/fs_09.wav under the temporary directory, which does not
    // exist.
    EXPECT_EQ(audio.playEffect(effect), 0u);
    EXPECT_TRUE(log.contains(glint::LogLevel::Warning, "\"music/fs_09.wav\" not found"));
}

}  // namespace
