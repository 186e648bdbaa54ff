// Glint audio: background music and sound effects by file name.
//
// Depends on: SDL_mixer (behind this header, device mode only), file utilities.
//
// Two modes, picked at run time with init():
//   Silent - no device is touched; the engine keeps the state a caller can observe (is the music
//            playing? which effects were started?) so headless runs behave like windowed ones;
//   Device - SDL_mixer, opened lazily on the first call that needs sound. If the device cannot be
//            opened the engine warns once and carries on silently.
// In both modes every call is recorded (the last kMaxRecordedCalls, as "verb argument" strings,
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

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace glint {

enum class AudioMode { Silent, Device };

inline constexpr size_t kMaxRecordedCalls = 4096;
inline constexpr size_t kMaxRecordedCallLength = 95;

class AudioEngine {
  public:
    // The game's audio engine (Silent until init says otherwise).
    static AudioEngine& shared();

    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Chooses the mode; switching modes shuts the current one down first.
    void init(AudioMode mode);
    AudioMode mode() const { return mode_; }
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
    // True when the device is open (opening it on first use in Device mode).
    bool device();
    // Resolves a file; "" (after a warning) when it does not exist.
    const std::string& resolve(const std::string& file, const char* what);
    Mix_Chunk* chunkFor(const std::string& path);
    bool loadMusic(const std::string& path);

    AudioMode mode_ = AudioMode::Silent;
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
    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1.f;

    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;  // device: the effect id each mixing channel plays
    unsigned nextEffectId_ = 1;
    float effectsVolume_ = 1.f;
};

}  // namespace glint
