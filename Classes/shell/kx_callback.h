// The game's settings callback: how the framework learns the share title, the store link and
// the advertising identifiers. Every value but the game's name is a host setting
// (kx_settings.h), none is built into the code. Hosts register it with
// kx_set_settings_callback(kx_callback) before the framework can need it; the framework runs it
// once.
#pragma once

// The share title shown with the store link.
inline constexpr const char* kOrvantaShareTitle = "Orvanta Burst";

void kx_callback();
