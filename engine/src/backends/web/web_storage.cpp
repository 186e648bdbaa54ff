/*
 * Has the page's JavaScript mount the data folder, and pumps that storage after each draw. One
 * shared slot holds the caller's callback until onMounted reports the result.
 */
#include "glint/backends/web_storage.h"

#include "glint/director.h"

extern "C" {
void glint_web_storage_mount(const char* folder, void (*ready)(int, void*), void* user);
void glint_web_storage_pump();
}

namespace glint {

namespace {

struct Pending {
    WebDataFolderReady ready = nullptr;
    void* user = nullptr;
};
Pending g_pending;

void onMounted(int readable, void*) {
    // Emptied before the call, so a callback that starts another mount does not lose its new
    // entry.
    Pending p = g_pending;
    g_pending = {};
    if (p.ready) p.ready(readable != 0, p.user);
}

}  // namespace

void mountWebDataFolder(const std::string& folder, WebDataFolderReady ready, void* user) {
    g_pending = {ready, user};
    glint_web_storage_mount(folder.c_str(), &onMounted, nullptr);
}

void installWebDataFolderPump(Director& director) {
    director.addFramePump(PumpPhase::AfterDraw, [] { glint_web_storage_pump(); });
}

}  // namespace glint
