// kexovo: the framework between the game and the Glint engine layer.
//
// One header per service or widget; this front door includes them all. Names keep the
// framework's own conventions: free functions kx_..., internal ones __kx_..., classes KX....
//
// Errors, one way through the whole framework: nothing is thrown. A call that cannot do its
// work gives its neutral answer (null, false, 0, empty text) and says why in GBK text: a
// message box (kx_log.h; one per 0.5 s, the rest only logged) for what a developer must fix,
// a log line (__KXLOG) for what is harmless; content or set-up that leaves the app
// unusable is fatal (kx_fatal.h): the message, then the director ends.
//
// Services: random numbers and clock (kx_random.h), diagnostics and message boxes (kx_log.h),
// text and encodings (kx_text.h), data files, scrambling and Base64 (kx_data.h), INI files
// (kx_ini.h), exit hooks, the frame-time clamp and action helpers (kx_runtime.h).
//
// Scenes and widgets: start-up (kx_init.h), screen geometry (kx_geometry.h), the scene stack
// and its slides (KXScene.h, kx_scene_stack.h, KXTransitionSlideIn.h, KX_LaunchScene.h),
// buttons and their touch-counter overlay (KXMenu.h, KXMenuLayoutBG.h), scrolling
// (KXScrollView.h, KXScrollLayer.h); the sprite-sheet registry and layout points
// (KXPositionsOfPlist.h), the state sprite (KXSprite.h), the bitmap-font label (KXLabelBMFont.h),
// the file and particle caches (kx_resource_cache.h, kx_particle_cache.h), clipping
// (KXScissorStack.h, KXLayerRect.h), the edges of windows of any shape (KXEdgeLayout.h),
// screenshots (kx_screen_capture.h), render textures
// (KXRenderTexture.h), the hint overlay and the measuring grid (KXRectHints.h, KXScanLineLayer.h),
// fatal configuration errors (kx_fatal.h).
//
// Platform: the host settings (kx_settings.h), the bridge to the host application and its Java
// signatures (kx_platform.h, kx_jni_sig.h), adverts and the configuration server (kx_ad.h,
// kx_ad_config.h, kx_http.h, kx_http_answer.h), share, rate, more apps and the privacy button
// (kx_share.h, KXMenuAndroidPrivacyPolicy.h).
#pragma once

#include "KXEdgeLayout.h"
#include "KXLabelBMFont.h"
#include "KXLayerRect.h"
#include "KXPositionsOfPlist.h"
#include "KXRectHints.h"
#include "KXRenderTexture.h"
#include "KXScanLineLayer.h"
#include "KXScissorStack.h"
#include "KXSprite.h"
#include "kx_fatal.h"
#include "kx_particle_cache.h"
#include "kx_resource_cache.h"

#include "KXMenu.h"
#include "KXMenuAndroidPrivacyPolicy.h"
#include "KXMenuLayoutBG.h"
#include "KXScene.h"
#include "KXScrollLayer.h"
#include "KXScrollView.h"
#include "KXTransitionSlideIn.h"
#include "KX_LaunchScene.h"
#include "kx_ad.h"
#include "kx_ad_config.h"
#include "kx_geometry.h"
#include "kx_init.h"
#include "kx_scene_stack.h"

#include "kx_data.h"
#include "kx_http.h"
#include "kx_http_answer.h"
#include "kx_ini.h"
#include "kx_jni_sig.h"
#include "kx_log.h"
#include "kx_platform.h"
#include "kx_random.h"
#include "kx_runtime.h"
#include "kx_screen_capture.h"
#include "kx_settings.h"
#include "kx_share.h"
#include "kx_text.h"
