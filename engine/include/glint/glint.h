// Glint: the engine layer in one include. Prefer the single headers in engine code; the game
// and the framework may include this. Backends (glint/backends/: the SDL window and audio, the
// headless runner) are not included: only hosts, tools and tests choose one.
//
// Errors, one way through the whole engine: nothing is thrown at a caller. Misuse (a null
// child, removing what is not a child, an action on nothing) is a logged diagnostic (log.h)
// and a no-op. What depends on the outside world (files, decoding, a device, a GL context)
// answers null, nullopt or false: the load...File functions log the reason with the file's
// name, and functions that take a `std::string* error` also hand the reason back.
#pragma once

#include "glint/action.h"
#include "glint/action_manager.h"
#include "glint/actions.h"
#include "glint/application.h"
#include "glint/autorelease_pool.h"
#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/geometry.h"
#include "glint/keypad.h"
#include "glint/layer.h"
#include "glint/log.h"
#include "glint/menu.h"
#include "glint/node.h"
#include "glint/pixel_format.h"
#include "glint/ref.h"
#include "glint/render_context.h"
#include "glint/render_texture.h"
#include "glint/renderer.h"
#include "glint/scene.h"
#include "glint/scheduler.h"
#include "glint/sprite.h"
#include "glint/sprite_batch_node.h"
#include "glint/sprite_frame.h"
#include "glint/sprite_frame_cache.h"
#include "glint/texture.h"
#include "glint/texture_cache.h"
#include "glint/touch.h"
#include "glint/touch_dispatcher.h"
#include "glint/transition.h"
#include "glint/view.h"
