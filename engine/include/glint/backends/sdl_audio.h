// Glint SDL audio: the audio engine's device on SDL_mixer (44.1 kHz stereo, 32 mixing channels).
// The window installs it (WindowDef::audio); a test may give one to an engine of its own, e.g.
// with SDL_AUDIODRIVER=dummy, which mixes without sound hardware.
//
// Depends on: SDL2 and SDL2_mixer (behind this header), audio_device.h.
#pragma once

#include <memory>

#include "glint/audio_device.h"

namespace glint {

// A closed SDL_mixer device; the audio engine opens it when it first needs sound.
std::unique_ptr<AudioDevice> createSdlAudioDevice();

}  // namespace glint
