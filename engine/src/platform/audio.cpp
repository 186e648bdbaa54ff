#include "glint/audio.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace glint {
namespace {

constexpr int kChannels = 32;

int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::~AudioEngine() { shutdown(); }

void AudioEngine::record(const char* verb, const std::string& argument) {
    if (!calls_) calls_ = std::make_unique<RecordedCall[]>(kMaxRecordedCalls);
    if (callCount_ == kMaxRecordedCalls) {
        firstCall_ = (firstCall_ + 1) % kMaxRecordedCalls;
        --callCount_;
    }
    RecordedCall& slot = calls_[(firstCall_ + callCount_) % kMaxRecordedCalls];
    ++callCount_;
    if (argument.empty()) std::snprintf(slot.text, sizeof slot.text, "%s", verb);
    else std::snprintf(slot.text, sizeof slot.text, "%s %s", verb, argument.c_str());
}

std::vector<std::string> AudioEngine::calls() const {
    std::vector<std::string> out;
    out.reserve(callCount_);
    for (size_t i = 0; i < callCount_; ++i)
        out.emplace_back(calls_[(firstCall_ + i) % kMaxRecordedCalls].text);
    return out;
}

void AudioEngine::init(AudioMode mode) {
    if (mode == mode_) return;
    shutdown();
    mode_ = mode;
    deviceFailed_ = false;
}

bool AudioEngine::device() {
    if (mode_ != AudioMode::Device || deviceFailed_) return false;
    if (deviceOpen_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no audio device (%s); sound stays off", SDL_GetError());
        deviceFailed_ = true;
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("audio: cannot open the mixer (%s); sound stays off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceFailed_ = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channelIds_.assign(kChannels, 0);
    Mix_VolumeMusic(mixVolume(musicVolume_));
    deviceOpen_ = true;
    return true;
}

void AudioEngine::shutdown() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        if (music_) Mix_FreeMusic(music_);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen_ = false;
    }
    chunks_.clear();
    channelIds_.clear();
    music_ = nullptr;
    musicPath_.clear();
    musicState_ = MusicState::Stopped;
}

const std::string& AudioEngine::resolve(const std::string& file, const char* what) {
    static const std::string kNone;
    FileUtils& files = FileUtils::shared();
    if (foundUnder_ != files.searchPathsVersion()) {
        found_.clear();
        foundUnder_ = files.searchPathsVersion();
    }
    if (auto it = found_.find(file); it != found_.end()) return it->second;
    std::string path = files.fullPathForName(file);
    if (file.empty() || !files.fileExists(path)) {
        logWarning("audio: %s \"%s\" not found", what, file.c_str());
        return kNone;
    }
    return found_.emplace(file, std::move(path)).first->second;
}

// ---------------------------------------------------------------------------------------------
// Background music

bool AudioEngine::loadMusic(const std::string& path) {
    if (path == musicPath_ && (music_ || !deviceOpen_)) return true;
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicPath_.clear();
    if (device()) {
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            logWarning("audio: cannot decode music %s (%s)", path.c_str(), Mix_GetError());
            return false;
        }
    }
    musicPath_ = path;
    return true;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", file);
    if (const std::string& path = resolve(file, "music");
        !path.empty() && musicState_ == MusicState::Stopped)
        loadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record(loop ? "playBackgroundMusic(loop)" : "playBackgroundMusic", file);
    const std::string& path = resolve(file, "music");
    if (path.empty()) return;
    if (path != musicPath_) musicState_ = MusicState::Stopped;
    if (!loadMusic(path)) {
        musicState_ = MusicState::Stopped;
        return;
    }
    if (music_ && Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logWarning("audio: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        musicState_ = MusicState::Stopped;
        return;
    }
    musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic(bool release) {
    record(release ? "stopBackgroundMusic(release)" : "stopBackgroundMusic");
    if (deviceOpen_) Mix_HaltMusic();
    musicState_ = MusicState::Stopped;
    if (release) {
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (musicState_ != MusicState::Playing) return;
    if (deviceOpen_) Mix_PauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (musicState_ != MusicState::Paused) return;
    if (deviceOpen_) Mix_ResumeMusic();
    musicState_ = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (musicState_ != MusicState::Playing) return false;
    // Music that was not looped ends by itself on a device.
    if (deviceOpen_ && music_) return Mix_PlayingMusic() != 0;
    return true;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    record("setBackgroundMusicVolume", std::to_string(musicVolume_));
    if (deviceOpen_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

// ---------------------------------------------------------------------------------------------
// Effects

Mix_Chunk* AudioEngine::chunkFor(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarning("audio: cannot decode effect %s (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

void AudioEngine::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
    const std::string& path = resolve(file, "effect");
    if (!path.empty() && device()) chunkFor(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
    record("unloadEffect", file);
    auto it = chunks_.find(FileUtils::shared().fullPathForName(file));
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels that play it
    chunks_.erase(it);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    record(loop ? "playEffect(loop)" : "playEffect", file);
    const std::string& path = resolve(file, "effect");
    if (path.empty()) return 0;
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    if (!device()) return id;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelIds_.size()))
        return 0;  // every channel busy
    Mix_Volume(channel, mixVolume(effectsVolume_));
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    record("stopEffect", std::to_string(id));
    if (!deviceOpen_ || id == 0) return;
    for (size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id) {
            Mix_HaltChannel(static_cast<int>(ch));
            channelIds_[ch] = 0;
        }
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    if (deviceOpen_) Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    if (deviceOpen_) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    if (deviceOpen_) Mix_Resume(-1);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    record("setEffectsVolume", std::to_string(effectsVolume_));
    if (deviceOpen_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

}  // namespace glint
