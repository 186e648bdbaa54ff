// kexovo start-up: the framework's one-time initialisation and the version check.
#pragma once

// The framework version these sources implement.
inline constexpr int kKXVersionMajor = 2;
inline constexpr int kKXVersionMinor = 168;

// Initialises the framework once (text-formatting check, audio warm-up, the frame-time clamp,
// adverts, texture format, screen geometry, the first configuration post); later calls return
// at once. Framework functions call it defensively.
void kx_init();
bool kx_is_initialised();
// Logs the version the game states, on the first call only; a version other than this
// framework's shows the mismatch message and ends the director.
void kx_show_version(int major, int minor);
