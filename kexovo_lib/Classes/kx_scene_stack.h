// kexovo scene stack: the framework's record of the screens beside the director's own stack.
//
// One PUSH_INFO per screen, bottom first: how the screen entered (plain or sliding in from one
// side, with a duration and a gap) and, for every covered screen, the scene instance. With it
// the framework pops back to a screen by name, rebuilds a screen from its factory on the way
// back, replaces the target of a pop by a new screen, plays the reverse slide when going back,
// and handles the back key.
//
// Design decisions:
// - Developer errors (a name pushed twice, a thirteenth screen, popping to an unknown name, a
//   scene change while a transition runs) show a message box and change nothing; they never
//   end the program.
// - A push the record refuses is refused by the director too, so the two stacks always hold
//   the same screens. A scene the director holds already (the running one pushed again) is
//   refused like a name present below. A refused replacement still replaces (the record keeps
//   its count).
// - The record holds its covered scenes (a reference each), so an entry can never point at a
//   scene that is gone; the exit hook lets them go when the program ends.
// - Every push, replace and pop tells the buttons which scene is the newest one
//   (kx_setNewestSceneForMenu), so buttons of a scene on its way out stay quiet.
// - Main thread only; scene changes are not to be started by a timer while a transition runs.
#pragma once

#include <string>
#include <vector>

#include "KXScene.h"
#include "glint/ref.h"

// One entry of the record.
struct PUSH_INFO {
    SLIDE_ARRAY slide = SLIDE_NORMAL;  // how this scene entered
    float duration = 0.f;              // seconds of that entering transition
    float gap = 0.f;                   // gap width of that transition, points
    glint::RefPtr<KXScene> scene;      // the instance while covered; null while on top
    std::string name;                  // the scene's name
};

// At most this many entries can be pushed.
inline constexpr size_t kKXSceneStackLimit = 12;

// Source file and line of the code that last asked for a scene change (informative only).
extern const char* g_last_scene_created_file;
extern int g_last_scene_created_fileline;

// ---------------------------------------------------------------------------------------------
// Building the stack

// Makes scene the bottom entry when the record is empty (and registers the exit hook then);
// does nothing otherwise. Every screen factory calls it.
void kx_set_first_scene_stack_item(KXScene* scene);
// The scene the factory builds (the game's launch scene).
KXScene* kx_get_launch_scene(KXSceneCloneFunc factory);

// Covers the running screen with scene, shown at once or sliding in from one side.
void kx_push_scene_from_normal(KXScene* scene);
void kx_push_scene_from_left(KXScene* scene, float duration, float gap);
void kx_push_scene_from_right(KXScene* scene, float duration, float gap);
void kx_push_scene_from_top(KXScene* scene, float duration, float gap);
void kx_push_scene_from_bottom(KXScene* scene, float duration, float gap);

// Replaces the running screen with scene. A plain replacement keeps the entering slide of the
// replaced entry, which is then played in reverse when this screen is left by a pop.
void kx_replace_scene_from_normal(KXScene* scene);
void kx_replace_scene_from_left(KXScene* scene, float duration, float gap);
void kx_replace_scene_from_right(KXScene* scene, float duration, float gap);
void kx_replace_scene_from_top(KXScene* scene, float duration, float gap);
void kx_replace_scene_from_bottom(KXScene* scene, float duration, float gap);

// ---------------------------------------------------------------------------------------------
// Going back

// Pops to the entry called name. recreate shows a fresh copy of it; a replacement takes its
// place instead, entering by slide (duration, gap). file and line name the caller.
void __kx_pop_to(const char* file, int line, const char* name, bool recreate, KXScene* replacement,
                 SLIDE_ARRAY slide, float duration, float gap);
// Whether an entry below the top is called name.
bool __kx_can_pop_to(const char* name);
// Pops to the entry below the top (needs two entries).
void __kx_pop_scene(const char* file, int line);
// Pops to the bottom entry (needs two entries).
void __kx_pop_scene_to_root(const char* file, int line);
// Pops to a fresh copy of the bottom entry.
void __kx_pop_scene_to_root_and_recreate(const char* file, int line);

#define kx_pop_scene() __kx_pop_scene(__FILE__, __LINE__)
#define kx_pop_scene_to_root() __kx_pop_scene_to_root(__FILE__, __LINE__)
#define kx_pop_scene_to_root_and_recreate() __kx_pop_scene_to_root_and_recreate(__FILE__, __LINE__)

// Pops to the bottom entry and puts scene in its place, entering as named.
void kx_pop_to_root_and_replace_from_normal(KXScene* scene);
void kx_pop_to_root_and_replace_from_left(KXScene* scene, float duration, float gap);
void kx_pop_to_root_and_replace_from_right(KXScene* scene, float duration, float gap);
void kx_pop_to_root_and_replace_from_top(KXScene* scene, float duration, float gap);
void kx_pop_to_root_and_replace_from_bottom(KXScene* scene, float duration, float gap);

// Pops to the entry called name and puts scene in its place, entering as named.
void kx_pop_to_and_replace_from_normal(const char* name, KXScene* scene);
void kx_pop_to_and_replace_from_left(const char* name, KXScene* scene, float duration, float gap);
void kx_pop_to_and_replace_from_right(const char* name, KXScene* scene, float duration, float gap);
void kx_pop_to_and_replace_from_top(const char* name, KXScene* scene, float duration, float gap);
void kx_pop_to_and_replace_from_bottom(const char* name, KXScene* scene, float duration, float gap);

// The back key of a page: pops to the screen below, or at the bottom replaces the screen with
// its registered back-to scene; nothing while layer's scene is not the running one.
void kx_try_pop_scene(glint::Node* layer);
// Registers factory (entering by slide) as the back-to scene of layer's scene. With a
// sceneName (non-empty) only while that scene runs; a named registration replaces a global
// one, a global one never replaces a named one.
void kx_reg_back_to_scene(glint::Node* layer, KXSceneCloneFunc factory, SLIDE_ARRAY slide,
                          const char* sceneName);

// ---------------------------------------------------------------------------------------------
// Looking at the stack

// The layer of the scene called name (the running scene's for the top entry), or null.
glint::Layer* __kx_find_scene_in_statck(const char* name);
// "●● 现有场景栈：A > B ●●" (GBK): the names bottom to top.
std::string kx_get_scene_stack_string();
// The names, bottom to top.
std::vector<std::string> kx_get_scene_stack_name_array();
// The entries, bottom to top (read-only).
const std::vector<PUSH_INFO>& kx_get_scene_stack();
// Forgets every entry (the covered scenes leave for good), as at the start of a process: tools
// and tests that run one game after another in one process.
void __kx_scene_stack_reset();
