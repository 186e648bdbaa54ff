/*
 * Plays music and effects through an exchangeable device and logs each request in a fixed ring of
 * recent calls. The device is opened at the first use that needs it. Without a working device the
 * engine still tracks files, volumes and music state, so callers see the same behavior in silence.
 * File names are resolved to full paths first, and a file that is not found stops a play or
 * preload request.
 */
#include "glint/audio.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace glint {

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::~AudioEngine() { shutdown(); }

void AudioEngine::record(const char* verb, const std::string& argument) {
    if (!calls_) calls_ = std::make_unique<RecordedCall[]>(kMaxRecordedCalls);
    // When full, the oldest entry gives way. With room for 4 and firstCall_ at 1, firstCall_
    // becomes 2 and the count 3, so the new slot is (2 + 3) % 4 = 1, the one just freed.
    if (callCount_ == kMaxRecordedCalls) {
        firstCall_ = (firstCall_ + 1) % kMaxRecordedCalls;
        --callCount_;
    }
    RecordedCall& slot = calls_[(firstCall_ + callCount_) % kMaxRecordedCalls];
    ++callCount_;
    // snprintf cuts text that is too long for the slot.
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

void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    // The old device must be closed before it is replaced.
    shutdown();
    device_ = std::move(device);
    deviceFailed_ = false;
}

bool AudioEngine::device() {
    if (!device_ || deviceFailed_) return false;
    if (deviceOpen_) return true;
    if (!device_->open()) {
        // A failed open is remembered and not tried again until setDevice() brings another device.
        deviceFailed_ = true;
        return false;
    }
    // Volumes set before the device was open take effect here.
    device_->setMusicVolume(musicVolume_);
    device_->setEffectsVolume(effectsVolume_);
    deviceOpen_ = true;
    return true;
}

// Keeps the device object, so the next sound can open it again.
void AudioEngine::shutdown() {
    if (deviceOpen_) {
        device_->close();
        deviceOpen_ = false;
    }
    musicLoaded_ = false;
    musicPath_.clear();
    musicState_ = MusicState::Stopped;
}

const std::string& AudioEngine::resolve(const std::string& file, const char* what) {
    // Lets a failure return a reference too; callers test for the empty path.
    static const std::string kNone;
    FileUtils& files = FileUtils::shared();
    // A change of search paths may lead the same name to another file, so all cached paths are
    // dropped. References returned earlier end with them.
    if (foundUnder_ != files.searchPathsVersion()) {
        found_.clear();
        foundUnder_ = files.searchPathsVersion();
    }
    if (auto it = found_.find(file); it != found_.end()) return it->second;
    std::string path = files.fullPathForName(file);
    // Misses are not cached, so a file that appears later is found.
    if (file.empty() || !files.fileExists(path)) {
        logWarning("audio: %s \"%s\" not found", what, file.c_str());
        return kNone;
    }
    return found_.emplace(file, std::move(path)).first->second;
}

// ---------------------------------------------------------------------------------------------
// Background music

bool AudioEngine::loadMusic(const std::string& path) {
    // Without an open device, remembering the path is all that loading means.
    if (path == musicPath_ && (musicLoaded_ || !deviceOpen_)) return true;
    if (musicLoaded_) {
        device_->freeMusic();
        musicLoaded_ = false;
    }
    // Cleared before the attempt, so a failed load leaves no path that would look loaded.
    musicPath_.clear();
    if (device()) {
        if (!device_->loadMusic(path)) return false;
        musicLoaded_ = true;
    }
    musicPath_ = path;
    return true;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", file);
    // Loading replaces the current track, so nothing is preloaded while music plays or is paused.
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
    // musicLoaded_ is false when no device works; the state then changes to Playing without sound.
    if (musicLoaded_ && !device_->playMusic(loop)) {
        musicState_ = MusicState::Stopped;
        return;
    }
    musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic(bool release) {
    record(release ? "stopBackgroundMusic(release)" : "stopBackgroundMusic");
    if (deviceOpen_) device_->haltMusic();
    musicState_ = MusicState::Stopped;
    // Without release the track stays loaded, and playing it again skips the load.
    if (release) {
        if (musicLoaded_) device_->freeMusic();
        musicLoaded_ = false;
        musicPath_.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (musicState_ != MusicState::Playing) return;
    if (deviceOpen_) device_->pauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (musicState_ != MusicState::Paused) return;
    if (deviceOpen_) device_->resumeMusic();
    musicState_ = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (musicState_ != MusicState::Playing) return false;
    // Music that was not looped ends by itself on a device.
    if (musicLoaded_) return device_->musicPlaying();
    // With no device there is no end of track, so music counts as playing until it is stopped or
    // paused.
    return true;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN and infinity become full volume; 1.5 is cut to 1 and -0.2 to 0.
    musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    record("setBackgroundMusicVolume", std::to_string(musicVolume_));
    if (deviceOpen_) device_->setMusicVolume(musicVolume_);
}

// ---------------------------------------------------------------------------------------------
// Effects

void AudioEngine::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
    const std::string& path = resolve(file, "effect");
    // The device is opened only once the file is known to exist.
    if (!path.empty() && device()) device_->loadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
    record("unloadEffect", file);
    if (deviceOpen_) device_->unloadEffect(FileUtils::shared().fullPathForName(file));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    record(loop ? "playEffect(loop)" : "playEffect", file);
    const std::string& path = resolve(file, "effect");
    if (path.empty()) return 0;
    unsigned id = nextEffectId_++;
    // 0 stands for failure, so the counter skips it when it wraps around.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    // Silent playback still returns a usable id; a device that refuses the effect gives 0.
    if (!device()) return id;
    return device_->playEffect(path, loop, id) ? id : 0;
}

void AudioEngine::stopEffect(unsigned id) {
    record("stopEffect", std::to_string(id));
    if (deviceOpen_ && id != 0) device_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    if (deviceOpen_) device_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    if (deviceOpen_) device_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    if (deviceOpen_) device_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    record("setEffectsVolume", std::to_string(effectsVolume_));
    if (deviceOpen_) device_->setEffectsVolume(effectsVolume_);
}

}  // namespace glint
