// kexovo screenshots: what the screen shows now, as an image (for sharing) or as a sprite that
// covers the view (the frozen background of the pages that open over a paused game).
//
// Depends on: the engine renderer's screen capture; the screen geometry (kx_view_*).
//
// The capture draws the running scene again into a target of the window's pixel size, so it
// shows the last frame whatever happened to the window's buffers since. Without a renderer
// (headless runs that draw nothing) the image is empty and the sprite is an empty one of the
// same size and place, so callers need no special case. The sprite's picture is a render
// target that stays on the GPU: no copy of it in memory, no wait for it to be read back; it lives
// in the GL context that drew it.
#pragma once

#include "glint/image.h"
#include "glint/sprite.h"

// The screen as an RGBA image of the window's pixel size, row 0 at the top; empty when nothing
// can be captured.
glint::Image kx_screen_image();
// The screen as a sprite (autoreleased) at the view centre, scaled so that it covers the view.
glint::Sprite* kx_screen_sprite();
