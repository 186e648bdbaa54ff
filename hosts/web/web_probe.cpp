// What the page's tests and figures read of the running game, as JSON through exported
// functions (Module._orvanta_web_...): the controls on screen with their boxes in the canvas's
// pixels, and the player's record and the screen that runs. Reading changes nothing.
#include "KXMenu.h"
#include "KXScene.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/PageGame.h"
#include "screens/PageMain.h"

#include "glint/director.h"
#include "glint/menu.h"
#include "glint/view.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool shownWithAncestors(const glint::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

// The node's box in the drawing buffer's pixels (top-left origin, y down).
void pixelBox(glint::Node* item, float box[4]) {
    const glint::Rect r = item->boundingBox();
    const glint::Point corners[4] = {r.origin,
                                     {r.origin.x + r.size.width, r.origin.y},
                                     {r.origin.x, r.origin.y + r.size.height},
                                     {r.origin.x + r.size.width, r.origin.y + r.size.height}};
    glint::View& view = glint::Director::instance().view();
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const glint::Point& c : corners) {
        glint::Point world = item->parent() ? item->parent()->convertToWorldSpace(c) : c;
        glint::Vec2 px = view.pointToWindow(world);
        left = std::min(left, px.x);
        right = std::max(right, px.x);
        top = std::min(top, px.y);
        bottom = std::max(bottom, px.y);
    }
    box[0] = left;
    box[1] = top;
    box[2] = right - left;
    box[3] = bottom - top;
}

template <class T>
T* find(glint::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (glint::Node* child : node->children())
        if (T* found = find<T>(child)) return found;
    return nullptr;
}

bool under(const glint::Node* node, const glint::Node* ancestor) {
    for (; node && ancestor; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

// Buttons on the map's scrolling layer (the levels) may lie anywhere on the map, most of it
// off screen until dragged there.
const glint::Node* g_scrolling = nullptr;

void collectControls(glint::Node* node, std::string& out) {
    if (!node || !node->isVisible()) return;
    if (auto* item = dynamic_cast<glint::MenuItem*>(node)) {
        auto* menu = dynamic_cast<glint::Menu*>(item->parent());
        if (item->isEnabled() && menu && menu->isEnabled() && shownWithAncestors(item) &&
            item->opacity() > 0) {
            float b[4];
            pixelBox(item, b);
            if (b[2] > 0 && b[3] > 0) {
                char entry[192];
                std::snprintf(entry, sizeof entry,
                              "%s{\"tag\":%d,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,"
                              "\"selected\":%s,\"scrolls\":%s}",
                              out.size() > 1 ? "," : "", menu->tag(), b[0], b[1], b[2], b[3],
                              item->isSelected() ? "true" : "false",
                              under(item, g_scrolling) ? "true" : "false");
                out += entry;
            }
        }
    }
    for (glint::Node* child : node->children()) collectControls(child, out);
}

std::string g_answer;

// The node a test presses or looks at by name: "play" (the title's), "level N" (the map's
// button of level N, 0-based), "panel play" (the level-start panel's), "next" (the won panel's
// next level), "marker" (the map's player marker); null when it is not on screen.
glint::Node* named(const std::string& name) {
    glint::Node* scene = glint::Director::instance().runningScene();
    if (name == "play") {
        PageFirst* title = find<PageFirst>(scene);
        return title ? title->buttonAt(0) : nullptr;
    }
    PageMain* map = find<PageMain>(scene);
    if (name.rfind("level ", 0) == 0)
        return map ? map->map()->childByTag(std::atoi(name.c_str() + 6)) : nullptr;
    if (name == "panel play") return map && map->levelPanel() ? map->panelPlayButton() : nullptr;
    if (name == "marker") return map ? map->marker() : nullptr;
    if (name == "next") {
        PageGame* level = PageGame::pgame;
        return level && level->panel() ? level->panel()->childByTag(PageGame::kNextTag) : nullptr;
    }
    return nullptr;
}

}  // namespace

extern "C" {

// [{tag, x, y, w, h, selected, scrolls}...]: the enabled buttons shown now, in drawing-buffer
// pixels; `scrolls` marks the map's level buttons.
EMSCRIPTEN_KEEPALIVE const char* orvanta_web_controls() {
    g_answer = "[";
    glint::Node* scene = glint::Director::instance().runningScene();
    PageMain* map = find<PageMain>(scene);
    g_scrolling = map ? map->map() : nullptr;
    collectControls(scene, g_answer);
    g_answer += "]";
    return g_answer.c_str();
}

// {screen, level, topLevel, stars (the first 3 levels' best of the modes), used (the level's
// budget used: seconds of play, or moves), panel (its kind, -1 for none), animating, ended (the
// game was ended), frames}
EMSCRIPTEN_KEEPALIVE const char* orvanta_web_state() {
    glint::Director& director = glint::Director::instance();
    auto* scene = dynamic_cast<KXScene*>(director.runningScene());
    const PlayerRecord& r = *PageData::shareData();
    auto stars = [&r](int level) {
        int best = 0;
        for (int mode = 0; mode < 3; ++mode)
            best = std::max(best, int(r.stars[PlayerRecord::tableIndex(mode, level)]));
        return best;
    };
    char text[400];
    std::snprintf(text, sizeof text,
                  "{\"screen\":\"%s\",\"level\":%d,\"topLevel\":%d,\"stars\":[%d,%d,%d],"
                  "\"used\":%d,\"panel\":%d,\"animating\":%s,\"ended\":%s,\"frames\":%llu}",
                  scene ? scene->getSceneName() : "", r.level, r.topLevel, stars(0), stars(1),
                  stars(2), PageGame::pgame ? int(PageGame::pgame->usedShown()) : -1,
                  PageGame::pgame && PageGame::pgame->panel() ? PageGame::pgame->panelKindOf() : -1,
                  director.isAnimating() ? "true" : "false", director.hasEnded() ? "true" : "false",
                  static_cast<unsigned long long>(director.frameCount()));
    g_answer = text;
    return g_answer.c_str();
}

// {x, y, w, h} of the named node (named() above) in drawing-buffer pixels, or null.
EMSCRIPTEN_KEEPALIVE const char* orvanta_web_box(const char* name) {
    glint::Node* node = named(name ? name : "");
    if (!node || !shownWithAncestors(node)) return "null";
    float b[4];
    pixelBox(node, b);
    char text[120];
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", b[0], b[1],
                  b[2], b[3]);
    g_answer = text;
    return g_answer.c_str();
}

}  // extern "C"
