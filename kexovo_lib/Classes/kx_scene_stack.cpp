/*
 * Keeps a record of named screens, g_stack, beside the director's own scene stack, so that a
 * screen can be found by name and left by the reverse of the slide that brought it in. A push must
 * be accepted by the record before the director sees it. The pops go through __kx_pop_to, which
 * shortens both stacks together and then shows the target, a clone of it or a replacement. Covered
 * entries hold their scenes; the top entry holds none, because the running scene stands for it.
 * kx_set_first_scene_stack_item must come first, since pushes onto an empty record are refused.
 */
#include "kx_scene_stack.h"

#include <cstring>

#include "KXMenu.h"
#include "KXTransitionSlideIn.h"
#include "glint/director.h"
#include "kx_ad.h"
#include "kx_log.h"
#include "kx_runtime.h"

// The call site of the latest pop, also handed on by the pop-and-replace helpers. Only the pointer
// is stored, so it needs a string that lasts, such as __FILE__.
const char* g_last_scene_created_file = nullptr;
int g_last_scene_created_fileline = 0;

namespace {

#define KX_GBK_STACK_HEAD \
    "\xa1\xf1\xa1\xf1 \xcf\xd6\xd3\xd0\xb3\xa1\xbe\xb0\xd5\xbb\xa3\xba"  // ●● 现有场景栈：
#define KX_GBK_STACK_TAIL " \xa1\xf1\xa1\xf1"                            // " ●●"
// The literal is broken before "12" because a \x escape takes in every hex digit that follows it.
// The number is part of the text, so a change of kKXSceneStackLimit needs a change here too.
#define KX_GBK_STACK_FULL              \
    "\xb3\xa1\xbe\xb0\xd2\xd1\xb4\xef" \
    "12\xb8\xf6\xa3\xac\xb2\xbb\xc4\xdc\xd4\xd9\xd1\xb9\xc8\xeb\xc1\xcb\xa1\xa3"  // 场景已达12个，不能再压入了。
#define KX_GBK_CANNOT_PUSH "\xb2\xbb\xc4\xdc\xd1\xb9\xc8\xeb"             // 不能压入
#define KX_GBK_CANNOT_REPLACE "\xb2\xbb\xc4\xdc\xcc\xe6\xbb\xbb\xce\xaa"  // 不能替换为
#define KX_GBK_ALREADY_BELOW \
    ", \xc7\xb0\xc3\xe6\xd5\xbb\xd6\xd0\xd2\xd1\xd3\xd0\xb4\xcb\xb3\xa1\xbe\xb0\xa1\xa3"  // ,
                                                                                          // 前面栈中已有此场景。
#define KX_GBK_FATAL "\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3"  // 致命错误
#define KX_GBK_NOT_KXSCENE                                                                         \
    "\xb5\xb1\xc7\xb0\xb3\xa1\xbe\xb0\xb2\xbb\xca\xc7KXScene*"                                     \
    "\xc0\xe0\xd0\xcd\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9"                                             \
    "\xca\xc7\xb7\xf1\xca\xc7\xd4\xda\xbb\xbb\xc6\xc1\xb9\xfd\xb3\xcc\xd6\xd0\xd3\xc3\xb6\xa8\xca" \
    "\xb1\xc6\xf7"                                                                                 \
    "\xbb\xbb\xc6\xc1"  // 当前场景不是KXScene*类型，请检查是否是在换屏过程中用定时器换屏
#define KX_GBK_CANNOT_POP                                                                          \
    "kx_pop_to()"                                                                                  \
    "\xca\xa7\xb0\xdc\xa3\xac\xb2\xbb\xb4\xe6\xd4\xda\xb9\xa9\xb5\xaf\xd6\xc1\xb5\xc4\xb3\xa1\xbe" \
    "\xb0"  // kx_pop_to()失败，不存在供弹至的场景
#define KX_GBK_CANNOT_POP_TO "\xb2\xbb\xc4\xdcpop\xb5\xbd"  // 不能pop到
#define KX_GBK_THEN_REPLACE \
    "\xba\xf3\xd4\xd9\xcc\xe6\xbb\xbb\xb3\xc9\xc8\xab\xd0\xc2\xb3\xa1\xbe\xb0"  // 后再替换成全新场景

// Bottom entry first. The slide, duration and gap of an entry tell how it came in over the entry
// below it, which is what a later pop undoes.
std::vector<PUSH_INFO> g_stack;

glint::Director& director() { return glint::Director::instance(); }

const char* nameOf(const KXScene* scene) { return scene ? scene->getSceneName() : ""; }

// A null name matches nothing, so the lookups can be handed one.
bool sameName(const std::string& a, const char* b) { return b && a == b; }

// Whether an entry below the top carries name.
bool isBelowTop(const char* name) {
    // Written as i + 1 < size because size() - 1 would wrap around on an empty stack.
    for (size_t i = 0; i + 1 < g_stack.size(); ++i)
        if (sameName(g_stack[i].name, name)) return true;
    return false;
}

// The exit notification and the clean-up of a scene that leaves for good.
void retire(glint::Scene* scene) {
    if (!scene) return;
    // A scene that is no longer running gets the clean-up alone, not a second exit notification.
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

void stackAtExit(void*) {
    // Covered scenes go first; the record lets go of them all at once afterwards.
    std::vector<PUSH_INFO> entries = std::move(g_stack);
    // A moved-from vector has no guaranteed content. Clearing it makes code that runs during the
    // clean-up below see an empty stack.
    g_stack.clear();
    // The last entry is left out: it stands for the running scene, which is not this record's to
    // retire.
    for (size_t i = 0; i + 1 < entries.size(); ++i) retire(entries[i].scene.get());
    kx_setNewestSceneForMenu(nullptr);
}

// Checks a push or a replacement of scene and records it; false (after the message) when
// refused.
bool record(SLIDE_ARRAY slide, float duration, float gap, KXScene* scene, bool isReplace) {
    const char* name = nameOf(scene);
    // A replacement leaves the number of entries as it is, so only a push is held to the limit.
    if (!isReplace && g_stack.size() >= kKXSceneStackLimit) {
        kx_msg_gbk("", "%s", KX_GBK_STACK_FULL);
        return false;
    }
    // A scene the director holds already (the running one pushed again) would be refused by the
    // director alone, or leave a slide that never ends: it is as much there as a name below.
    if (isBelowTop(name) || (!isReplace && director().isSceneInStack(scene))) {
        kx_msg_gbk("", "%s%s%s\r\n%s", isReplace ? KX_GBK_CANNOT_REPLACE : KX_GBK_CANNOT_PUSH, name,
                   KX_GBK_ALREADY_BELOW, kx_get_scene_stack_string().c_str());
        return false;
    }
    // The running scene has to be a KXScene itself, because a push stores it in the entry it
    // covers. An empty record is refused as well: there would be no entry to cover or to rename.
    auto* running = dynamic_cast<KXScene*>(director().runningScene());
    if (!running || g_stack.empty()) {
        kx_msg_gbk(KX_GBK_FATAL, "%s", KX_GBK_NOT_KXSCENE);
        return false;
    }
    if (isReplace) {
        PUSH_INFO& top = g_stack.back();
        top.name = name;
        // A plain replacement keeps the slide of the screen it replaces, so going back still
        // undoes the way that place on the stack was entered.
        if (slide != SLIDE_NORMAL) {
            top.slide = slide;
            top.duration = duration;
            top.gap = gap;
        }
    } else {
        // The old top receives its scene before the new entry goes on, as back() means another
        // entry afterwards. Pushing B from the left over A turns [A: no scene] into [A: its scene,
        // B: left, no scene].
        g_stack.back().scene = running;
        g_stack.push_back(PUSH_INFO{slide, duration, gap, nullptr, name});
    }
    return true;
}

// The transition that brings scene in from the side slide names; scene itself for a plain one.
glint::Scene* entering(SLIDE_ARRAY slide, KXScene* scene, float duration, float gap) {
    // The result of a create call is passed on unchecked; the callers test it for null before they
    // give it to the director.
    switch (slide) {
        case SLIDE_FROM_LEFT: return KXTransitionSlideInL::create(duration, scene, gap);
        case SLIDE_FROM_RIGHT: return KXTransitionSlideInR::create(duration, scene, gap);
        case SLIDE_FROM_TOP: return KXTransitionSlideInT::create(duration, scene, gap);
        case SLIDE_FROM_BOTTOM: return KXTransitionSlideInB::create(duration, scene, gap);
        case SLIDE_NORMAL: break;
    }
    return scene;
}

// Going back undoes an entering slide from the opposite side.
SLIDE_ARRAY opposite(SLIDE_ARRAY slide) {
    // Applying this twice gives the first side again, which __kx_pop_to relies on for
    // replacements.
    switch (slide) {
        case SLIDE_FROM_LEFT: return SLIDE_FROM_RIGHT;
        case SLIDE_FROM_RIGHT: return SLIDE_FROM_LEFT;
        case SLIDE_FROM_TOP: return SLIDE_FROM_BOTTOM;
        case SLIDE_FROM_BOTTOM: return SLIDE_FROM_TOP;
        case SLIDE_NORMAL: break;
    }
    return SLIDE_NORMAL;
}

void push(KXScene* scene, SLIDE_ARRAY slide, float duration, float gap) {
    if (!scene) {
        __KXLOG(__FILE__, __LINE__)("push of a null scene ignored");
        return;
    }
    // Logged before the record decides, so a refused push is reported too.
    kx_platform_log_scene_event(nameOf(scene));
    // The director only covers the screen when the record took the push: both stacks must
    // hold the same screens, or every later pop would show the wrong one.
    if (!record(slide, duration, gap, scene, false)) return;
    glint::Scene* shown = entering(slide, scene, duration, gap);
    if (shown) director().pushScene(shown);
    kx_setNewestSceneForMenu(scene);
}

void replace(KXScene* scene, SLIDE_ARRAY slide, float duration, float gap) {
    if (!scene) {
        __KXLOG(__FILE__, __LINE__)("replacement by a null scene ignored");
        return;
    }
    kx_platform_log_scene_event(nameOf(scene));
    glint::Scene* shown = entering(slide, scene, duration, gap);
    if (shown) director().replaceScene(shown);
    record(slide, duration, gap, scene, true);
    kx_setNewestSceneForMenu(scene);
}

void popToBottomAndReplace(KXScene* scene, SLIDE_ARRAY slide, float duration, float gap) {
    // An empty stack gives the empty name, which __kx_pop_to then refuses with its message, since
    // no entry lies below the top.
    const char* bottom = g_stack.empty() ? "" : g_stack.front().name.c_str();
    // The name is copied: the pop rewrites the record it lives in.
    std::string name = bottom;
    __kx_pop_to(g_last_scene_created_file, g_last_scene_created_fileline, name.c_str(), false,
                scene, slide, duration, gap);
}

void popToAndReplace(const char* name, KXScene* scene, SLIDE_ARRAY slide, float duration,
                     float gap) {
    __kx_pop_to(g_last_scene_created_file, g_last_scene_created_fileline, name, false, scene, slide,
                duration, gap);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building the stack

void kx_set_first_scene_stack_item(KXScene* scene) {
    // Only the first call counts while the stack has entries. After __kx_scene_stack_reset the
    // hook is registered a second time, and its second run finds the stack already emptied.
    if (!scene || !g_stack.empty()) return;
    kx_atexit(stackAtExit, nullptr);
    // The scene pointer stays null because this entry is the top; the first push fills it in.
    g_stack.push_back(PUSH_INFO{SLIDE_NORMAL, 0.f, 0.f, nullptr, nameOf(scene)});
}

KXScene* kx_get_launch_scene(KXSceneCloneFunc factory) { return factory ? factory() : nullptr; }

void kx_push_scene_from_normal(KXScene* scene) { push(scene, SLIDE_NORMAL, 0.f, 0.f); }
void kx_push_scene_from_left(KXScene* scene, float d, float g) {
    push(scene, SLIDE_FROM_LEFT, d, g);
}
void kx_push_scene_from_right(KXScene* scene, float d, float g) {
    push(scene, SLIDE_FROM_RIGHT, d, g);
}
void kx_push_scene_from_top(KXScene* scene, float d, float g) { push(scene, SLIDE_FROM_TOP, d, g); }
void kx_push_scene_from_bottom(KXScene* scene, float d, float g) {
    push(scene, SLIDE_FROM_BOTTOM, d, g);
}

void kx_replace_scene_from_normal(KXScene* scene) { replace(scene, SLIDE_NORMAL, 0.f, 0.f); }
void kx_replace_scene_from_left(KXScene* scene, float d, float g) {
    replace(scene, SLIDE_FROM_LEFT, d, g);
}
void kx_replace_scene_from_right(KXScene* scene, float d, float g) {
    replace(scene, SLIDE_FROM_RIGHT, d, g);
}
void kx_replace_scene_from_top(KXScene* scene, float d, float g) {
    replace(scene, SLIDE_FROM_TOP, d, g);
}
void kx_replace_scene_from_bottom(KXScene* scene, float d, float g) {
    replace(scene, SLIDE_FROM_BOTTOM, d, g);
}

// ---------------------------------------------------------------------------------------------
// Going back

bool __kx_can_pop_to(const char* name) { return isBelowTop(name); }

// Goes back to the nearest entry below the top that carries name. Without a replacement the target
// comes back, as a clone if recreate or the scene itself asks for one; with a replacement the
// target is retired and its place is taken. A name not found below the top changes neither stack
// and only shows a message.
void __kx_pop_to(const char* file, int line, const char* name, bool recreate, KXScene* replacement,
                 SLIDE_ARRAY slide, float duration, float gap) {
    g_last_scene_created_file = file;
    g_last_scene_created_fileline = line;
    // Taken before the pops, so both messages show the stack as it was when the call came in.
    const std::string stack = kx_get_scene_stack_string();
    if (!__kx_can_pop_to(name)) {
        kx_msg_gbk("", "%s%s\r\n%s", KX_GBK_CANNOT_POP, name ? name : "", stack.c_str());
        return;
    }
    // Holds a reference, so that nothing released by the pops or by retiring the target can take
    // the replacement with it.
    glint::RefPtr<KXScene> keepReplacement(replacement);

    // info ends as the entry that sat directly on the target: its entering slide is undone.
    PUSH_INFO info = g_stack.back();
    // The check above proved that name lies below the top, so the loop ends before the stack is
    // empty. For A > B > C and target A: C goes, B is not the target and becomes info, B goes, A
    // is on top. If B had come from the left, A now returns from the right.
    for (;;) {
        g_stack.pop_back();
        director().popScene();
        if (sameName(g_stack.back().name, name)) break;
        info = g_stack.back();
    }
    // Not read again; it keeps the scene that was running alive until the function returns.
    glint::RefPtr<glint::Scene> running(director().runningScene());
    // A reference of its own, because the entry it comes from is removed or cleared further down.
    glint::RefPtr<KXScene> target = g_stack.back().scene;

    glint::RefPtr<KXScene> shown;
    if (!replacement) {
        if (target && (recreate || target->isNeedReCreateWhenPop())) {
            // The old instance gets its exit and clean-up before its successor is built, so the
            // two are not active together.
            retire(target.get());
            shown = target->cloneScene();
            if (!shown) {
                __KXLOG(__FILE__, __LINE__)
                ("%s has no clone factory; its old instance comes back", name);
            }
        }
        if (!shown) shown = target;
    } else {
        // The target is the top by now, so this looks only at the entries beneath it; a
        // replacement may carry the target's own name.
        if (__kx_can_pop_to(replacement->getSceneName())) {
            kx_msg_gbk("", "%s%s%s%s\r\n%s", KX_GBK_CANNOT_POP_TO, name, KX_GBK_THEN_REPLACE,
                       replacement->getSceneName(), stack.c_str());
            // The pops stand and the target shows again: it is the top, and its buttons the
            // newest ones.
            g_stack.back().scene = nullptr;
            kx_setNewestSceneForMenu(target.get());
            return;
        }
        retire(target.get());
        g_stack.pop_back();
        // The new entry stores the slide as asked for, so that a later pop back past it can undo
        // it.
        g_stack.push_back(PUSH_INFO{slide, duration, gap, nullptr, replacement->getSceneName()});
        // Turned round here because the common code below turns it round again: a replacement
        // asked for from the left becomes right, then left, and enters from the left.
        info.slide = opposite(slide);
        info.duration = duration;
        info.gap = gap;
        shown = replacement;
    }

    // shown is null when the target's entry held no scene and no replacement was given; the
    // director then keeps what its own pops brought up.
    if (shown) {
        kx_platform_log_scene_event(shown->getSceneName());
        // The director's pops have already put the target on top, so it is replaced rather than
        // pushed, and both stacks keep the same depth.
        glint::Scene* next = entering(opposite(info.slide), shown.get(), info.duration, info.gap);
        if (next) director().replaceScene(next);
    }
    kx_setNewestSceneForMenu(shown.get());
    // Restores the rule that the top entry holds no scene; the next push stores the running one
    // here.
    g_stack.back().scene = nullptr;
}

void __kx_pop_scene(const char* file, int line) {
    // With a single screen there is nothing to go back to, and the call ends without a message.
    if (g_stack.size() < 2) return;
    // Copied, so the name does not point into the record while __kx_pop_to changes it.
    std::string below = g_stack[g_stack.size() - 2].name;
    __kx_pop_to(file, line, below.c_str(), false, nullptr, SLIDE_NORMAL, 0.f, 0.f);
}

void __kx_pop_scene_to_root(const char* file, int line) {
    if (g_stack.size() < 2) return;
    std::string bottom = g_stack.front().name;
    __kx_pop_to(file, line, bottom.c_str(), false, nullptr, SLIDE_NORMAL, 0.f, 0.f);
}

void __kx_pop_scene_to_root_and_recreate(const char* file, int line) {
    // Only an empty stack is turned away here. With one entry the bottom is also the top, so
    // __kx_pop_to refuses and shows its message.
    if (g_stack.empty()) return;
    std::string bottom = g_stack.front().name;
    __kx_pop_to(file, line, bottom.c_str(), true, nullptr, SLIDE_NORMAL, 0.f, 0.f);
}

void kx_pop_to_root_and_replace_from_normal(KXScene* s) {
    popToBottomAndReplace(s, SLIDE_NORMAL, 0.f, 0.f);
}
void kx_pop_to_root_and_replace_from_left(KXScene* s, float d, float g) {
    popToBottomAndReplace(s, SLIDE_FROM_LEFT, d, g);
}
void kx_pop_to_root_and_replace_from_right(KXScene* s, float d, float g) {
    popToBottomAndReplace(s, SLIDE_FROM_RIGHT, d, g);
}
void kx_pop_to_root_and_replace_from_top(KXScene* s, float d, float g) {
    popToBottomAndReplace(s, SLIDE_FROM_TOP, d, g);
}
void kx_pop_to_root_and_replace_from_bottom(KXScene* s, float d, float g) {
    popToBottomAndReplace(s, SLIDE_FROM_BOTTOM, d, g);
}

// n must name an entry below the top; otherwise a message appears and s is not shown.
void kx_pop_to_and_replace_from_normal(const char* n, KXScene* s) {
    popToAndReplace(n, s, SLIDE_NORMAL, 0.f, 0.f);
}
void kx_pop_to_and_replace_from_left(const char* n, KXScene* s, float d, float g) {
    popToAndReplace(n, s, SLIDE_FROM_LEFT, d, g);
}
void kx_pop_to_and_replace_from_right(const char* n, KXScene* s, float d, float g) {
    popToAndReplace(n, s, SLIDE_FROM_RIGHT, d, g);
}
void kx_pop_to_and_replace_from_top(const char* n, KXScene* s, float d, float g) {
    popToAndReplace(n, s, SLIDE_FROM_TOP, d, g);
}
void kx_pop_to_and_replace_from_bottom(const char* n, KXScene* s, float d, float g) {
    popToAndReplace(n, s, SLIDE_FROM_BOTTOM, d, g);
}

void kx_try_pop_scene(glint::Node* layer) {
    // Only a layer placed directly in the running scene may go back, so layers of covered scenes
    // and nested layers are ignored.
    if (!layer || layer->parent() != director().runningScene()) return;
    // A screen to return to takes precedence; the scene registered through kx_reg_back_to_scene is
    // used only when the stack has fewer than two entries.
    if (g_stack.size() >= 2) {
        g_last_scene_created_file = nullptr;
        g_last_scene_created_fileline = 0;
        __kx_pop_scene(nullptr, 0);
        return;
    }
    auto* scene = dynamic_cast<KXScene*>(layer->parent());
    if (!scene || !scene->isNeedBackToNewSceneWhenBackKey()) return;
    KXScene* back = scene->getBackToScene();
    if (!back) return;
    constexpr float kDuration = 0.5f, kGap = 8.f;
    // The registered side is used as it stands, not reversed, because this is a new scene coming
    // in and not an old one returning.
    switch (scene->getBackSceneCloneArray()) {
        case SLIDE_FROM_LEFT: kx_replace_scene_from_left(back, kDuration, kGap); break;
        case SLIDE_FROM_RIGHT: kx_replace_scene_from_right(back, kDuration, kGap); break;
        case SLIDE_FROM_TOP: kx_replace_scene_from_top(back, kDuration, kGap); break;
        case SLIDE_FROM_BOTTOM: kx_replace_scene_from_bottom(back, kDuration, kGap); break;
        case SLIDE_NORMAL: kx_replace_scene_from_normal(back); break;
    }
}

void kx_reg_back_to_scene(glint::Node* layer, KXSceneCloneFunc factory, SLIDE_ARRAY slide,
                          const char* sceneName) {
    // An empty name counts as no name, which makes the registration a global one (the last
    // argument of setBackSceneClone).
    if (sceneName && !*sceneName) sceneName = nullptr;
    glint::Scene* running = director().runningScene();
    if (sceneName && !running) return;
    auto* scene = layer ? dynamic_cast<KXScene*>(layer->parent()) : nullptr;
    if (!scene) return;
    // The first registration stays unless it is marked global; a global one gives way to a later
    // call.
    const bool open = !scene->getBackSceneCloneSelector() || scene->isGlobalBackTo();
    auto* runningKX = dynamic_cast<KXScene*>(running);
    // The name is compared with the running scene, while the registration goes to the scene that
    // holds the layer; the two need not be the same.
    const bool forThis =
        !sceneName || (runningKX && std::strcmp(runningKX->getSceneName(), sceneName) == 0);
    if (open && forThis) scene->setBackSceneClone(factory, slide, sceneName == nullptr);
}

// ---------------------------------------------------------------------------------------------
// Looking at the stack

glint::Layer* __kx_find_scene_in_statck(const char* name) {
    if (!name || g_stack.empty()) return nullptr;
    // The top entry has no scene pointer, so the running scene answers for it, provided that it is
    // a KXScene and carries the name. Otherwise the search goes on below.
    if (sameName(g_stack.back().name, name)) {
        auto* running = dynamic_cast<KXScene*>(director().runningScene());
        if (running && std::strcmp(running->getSceneName(), name) == 0)
            return running->getSceneLayer();
    }
    // Walks down from the entry below the top: with three entries i is 1, then 0. The empty stack
    // has returned already, so size() - 1 cannot wrap.
    for (size_t i = g_stack.size() - 1; i-- > 0;) {
        const PUSH_INFO& e = g_stack[i];
        if (sameName(e.name, name) && e.scene) return e.scene->getSceneLayer();
    }
    return nullptr;
}

// The text is GBK, not UTF-8, as its head and tail are GBK bytes; it suits kx_msg_gbk. Names run
// from the bottom to the top, as in "A > B > C".
std::string kx_get_scene_stack_string() {
    std::string s = KX_GBK_STACK_HEAD;
    for (size_t i = 0; i < g_stack.size(); ++i) {
        if (i) s += " > ";
        s += g_stack[i].name;
    }
    return s + KX_GBK_STACK_TAIL;
}

std::vector<std::string> kx_get_scene_stack_name_array() {
    std::vector<std::string> names;
    names.reserve(g_stack.size());
    for (const PUSH_INFO& e : g_stack) names.push_back(e.name);
    return names;
}

// This is the live record, not a copy: a push or pop can invalidate references to its entries.
const std::vector<PUSH_INFO>& kx_get_scene_stack() { return g_stack; }

// Retires the covered scenes and empties the record but leaves the director's own stack alone.
void __kx_scene_stack_reset() { stackAtExit(nullptr); }
