// Glint audio: background music and sound effects by file name.
//
// Depends on: file utilities, audio_device.h (a backend's device makes the sound).
//
// Silent or with a device, chosen at run time with setDevice():
//   Silent - no device (headless runs, tests, a window without sound); the engine keeps the
//            state a caller can observe (is the music playing? which effects were started?) so
//            headless runs behave like windowed ones;
//   Device - a backend's device (SDL_mixer in the window: backends/sdl_audio.h), opened lazily
//            on the first call that needs sound. If the device cannot be opened the engine warns
//            once and carries on silently.
// Either way every call is recorded (the last kMaxRecordedCalls, as "verb argument" strings,
// e.g. "playEffect music/fs_09.wav", cut at kMaxRecordedCallLength bytes) for tests, and a file
// that cannot be found or decoded is a logged warning, never a failure of the caller. The game
// plays effects every few frames, so neither the record nor the lookup of a file found before
// allocates: the record is a ring of fixed slots that becomes strings only when calls() is read,
// and found files are remembered until the search paths change. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glint/audio_device.h"

namespace glint {

inline constexpr size_t kMaxRecordedCalls = 4096;
inline constexpr size_t kMaxRecordedCallLength = 95;

class AudioEngine {
  public:
    // The game's audio engine (silent until a backend gives it a device).
    static AudioEngine& shared();

    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Makes sound through `device` from now on (null: silent); shuts the current one down
    // first.
    void setDevice(std::unique_ptr<AudioDevice> device);
    bool hasDevice() const { return device_ != nullptr; }
    // Stops every sound, frees what was loaded and closes the device.
    void shutdown();

    // ---- background music (one piece at a time) ----
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // release: also free the loaded music.
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    // Resumes paused music; does nothing when none is paused.
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0..1, clamped.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }

    // ---- effects (any number at once) ----
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Starts an effect; the id names it for stopEffect, 0 when nothing could be played.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    // ---- for tests ----
    // The recorded calls, oldest first.
    std::vector<std::string> calls() const;
    void clearCalls() { callCount_ = 0; }

  private:
    enum class MusicState { Stopped, Playing, Paused };

    struct RecordedCall {
        char text[kMaxRecordedCallLength + 1];
    };

    void record(const char* verb, const std::string& argument = {});
    // True when the device is open (opening it on first use).
    bool device();
    // Resolves a file; "" (after a warning) when it does not exist.
    const std::string& resolve(const std::string& file, const char* what);
    bool loadMusic(const std::string& path);

    std::unique_ptr<AudioDevice> device_;
    bool deviceOpen_ = false;
    bool deviceFailed_ = false;
    std::unique_ptr<RecordedCall[]> calls_;  // a ring of kMaxRecordedCalls, made on first use
    size_t firstCall_ = 0;
    size_t callCount_ = 0;
    // Files found before (name -> full path) and the search paths they were found under.
    std::map<std::string, std::string, std::less<>> found_;
    uint64_t foundUnder_ = 0;

    MusicState musicState_ = MusicState::Stopped;
    std::string musicPath_;
    bool musicLoaded_ = false;  // the device holds musicPath_ decoded
    float musicVolume_ = 1.f;

    unsigned nextEffectId_ = 1;
    float effectsVolume_ = 1.f;
};

}  // namespace glint
