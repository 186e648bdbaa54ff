/*
 * Plays one music track and up to 32 simultaneous sound effects through SDL_mixer. Effects are
 * decoded on first use and cached by path, so loading one ahead only fills the cache that playing
 * reads. Starting an effect records the caller's id against the mixing channel it got, and
 * stopping by id searches that table. The mixer has to be open before anything is loaded, because
 * SDL_mixer decodes effects into the opened device's format.
 */
#include "glint/backends/sdl_audio.h"

#include "glint/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace glint {
namespace {

constexpr int kChannels = 32;

int mixVolume(float v) {
    // The clamp keeps out-of-range volumes within the mixer's 0 to 128 scale: 0.3 gives 38.4 and
    // rounds to 38, 1.5 gives 128.
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

class SdlAudioDevice final : public AudioDevice {
  public:
    ~SdlAudioDevice() override { close(); }

    bool open() override {
        if (open_) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarning("audio: no audio device (%s); sound stays off", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logWarning("audio: cannot open the mixer (%s); sound stays off", Mix_GetError());
            // Balances the successful init above, so a later open() can try again from the start.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        // Sized to the allocated channels so that a channel number indexes it directly; 0 marks a
        // channel with no recorded effect.
        channelIds_.assign(kChannels, 0);
        open_ = true;
        return true;
    }

    void close() override {
        if (!open_) return;
        // Playback stops and the chunks and music are freed while the mixer is still open; the
        // device goes last.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        chunks_.clear();
        freeMusic();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        channelIds_.clear();
        open_ = false;
    }

    bool loadMusic(const std::string& path) override {
        freeMusic();
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            logWarning("audio: cannot decode music %s (%s)", path.c_str(), Mix_GetError());
            return false;
        }
        musicPath_ = path;
        return true;
    }
    void freeMusic() override {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
    bool playMusic(bool loop) override {
        // Music counts total plays, so 1 is once; Mix_PlayChannel counts extra repeats, so there 0
        // is once.
        if (music_ && Mix_PlayMusic(music_, loop ? -1 : 1) == 0) return true;
        logWarning("audio: cannot play music %s (%s)", musicPath_.c_str(), Mix_GetError());
        return false;
    }
    void haltMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool musicPlaying() const override { return music_ && Mix_PlayingMusic() != 0; }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }

    bool loadEffect(const std::string& path) override { return chunkFor(path) != nullptr; }
    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        Mix_FreeChunk(it->second);  // halts the channels that play it
        chunks_.erase(it);
    }
    bool playEffect(const std::string& path, bool loop, unsigned id) override {
        Mix_Chunk* chunk = chunkFor(path);
        if (!chunk) return false;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= static_cast<int>(channelIds_.size()))
            return false;  // every channel busy
        // The volume may have been set before the channels existed, so it is applied to the
        // channel just taken.
        Mix_Volume(channel, mixVolume(effectsVolume_));
        channelIds_[static_cast<size_t>(channel)] = id;
        return true;
    }
    void stopEffect(unsigned id) override {
        // Scans to the end because one id may sit on several channels. An id stays recorded after
        // its sound ends, until the channel is reused or stopped.
        for (size_t ch = 0; ch < channelIds_.size(); ++ch)
            if (channelIds_[ch] == id) {
                Mix_HaltChannel(static_cast<int>(ch));
                channelIds_[ch] = 0;
            }
    }
    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        std::fill(channelIds_.begin(), channelIds_.end(), 0u);
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = volume;
        Mix_Volume(-1, mixVolume(volume));
    }

  private:
    // Returns a chunk owned by chunks_, valid until unloadEffect() or close(). A failed decode is
    // not stored, so the next request tries the file again.
    Mix_Chunk* chunkFor(const std::string& path) {
        if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            logWarning("audio: cannot decode effect %s (%s)", path.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks_[path] = chunk;
        return chunk;
    }

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;  // for warnings
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;  // the effect id each mixing channel plays
    float effectsVolume_ = 1.f;
};

}  // namespace

std::unique_ptr<AudioDevice> createSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace glint
