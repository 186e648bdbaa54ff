// kexovo: the framework between the game and the Glint engine layer.
//
// One header per service or widget; this front door includes them all. Names keep the
// framework's own conventions: free functions kx_..., internal ones __kx_..., classes KX....
//
// Services: random numbers and clock (kx_random.h), diagnostics and message boxes (kx_log.h),
// text and encodings (kx_text.h), data files, scrambling and Base64 (kx_data.h), INI files
// (kx_ini.h), exit hooks, the frame-time clamp and action helpers (kx_runtime.h), fatal
// configuration errors (kx_fatal.h).
//
// Widgets: the sprite-sheet registry and layout points (KXPositionsOfPlist.h), the file cache
// (kx_resource_cache.h), clipping (KXScissorStack.h, KXLayerRect.h), the hint overlay
// (KXRectHints.h).
#pragma once

#include "KXLayerRect.h"
#include "KXPositionsOfPlist.h"
#include "KXRectHints.h"
#include "KXScissorStack.h"

#include "kx_data.h"
#include "kx_fatal.h"
#include "kx_ini.h"
#include "kx_log.h"
#include "kx_random.h"
#include "kx_resource_cache.h"
#include "kx_runtime.h"
#include "kx_text.h"
