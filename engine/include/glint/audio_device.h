// Glint audio device: what a backend implements so that the audio engine (audio.h) makes real
// sound. The engine keeps everything a caller observes (which music plays, effect ids, volumes,
// the record of calls) and asks its device only for the sound itself.
//
// Depends on: nothing.
//
// Design decisions:
// - The engine opens its device lazily, on the first call that needs sound, and never again
//   once open() failed; a device that cannot open warns (log.h) and the engine stays silent.
// - Paths are full paths the engine has already found; a file that cannot be decoded is a
//   logged warning and a false answer, never a failure of the caller.
// - The engine calls everything but open() only while the device is open. Main thread only.
#pragma once

#include <string>

namespace glint {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Opens the device; false (after a warning) when there is none.
    virtual bool open() = 0;
    // Stops every sound, frees what was loaded and closes the device; harmless when closed.
    virtual void close() = 0;

    // ---- background music (one piece at a time) ----
    // Loads the music, freeing any loaded before; false when it cannot be decoded.
    virtual bool loadMusic(const std::string& path) = 0;
    // Stops and frees the loaded music.
    virtual void freeMusic() = 0;
    // Plays the loaded music from its start; false when it cannot be played.
    virtual bool playMusic(bool loop) = 0;
    virtual void haltMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Whether music is heard (music that is not looped ends by itself).
    virtual bool musicPlaying() const = 0;
    // 0..1.
    virtual void setMusicVolume(float volume) = 0;

    // ---- effects (any number at once) ----
    // Decodes an effect once and keeps it; false when it cannot be decoded.
    virtual bool loadEffect(const std::string& path) = 0;
    // Frees a kept effect, stopping where it plays.
    virtual void unloadEffect(const std::string& path) = 0;
    // Plays an effect (loading it first) under the engine's id; false when it cannot be decoded
    // or every channel is busy.
    virtual bool playEffect(const std::string& path, bool loop, unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // 0..1, for every effect playing and to come.
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace glint
