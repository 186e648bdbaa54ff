#include "kx_resource_cache.h"

#include <map>

#include "kx_data.h"
#include "kx_runtime.h"

namespace {

using Files = std::map<std::string, KXFileCache, std::less<>>;

void freeEntries(Files& files) {
    for (auto& [name, entry] : files) delete[] entry.data;
    files.clear();
}

// Frees what is left even when the program ends without the director's exit hooks.
struct Cache {
    Files files;
    ~Cache() { freeEntries(files); }
};

Files& cache() {
    static Cache c;
    return c.files;
}

bool g_hookRegistered = false;

void freeAll(void*) {
    freeEntries(cache());
    // A cache used again after the director ended (tests, tools) needs a hook of its own.
    g_hookRegistered = false;
}

}  // namespace

KXFileCache kx_get_resource_file_cache(const char* name) {
    if (!name) return {};
    if (!g_hookRegistered) {
        kx_atexit(freeAll, nullptr);
        g_hookRegistered = true;
    }
    auto it = cache().find(std::string_view(name));
    if (it != cache().end()) return it->second;
    KXFileCache entry;
    entry.name = name;
    entry.data = kx_bin_load(name, &entry.length);
    if (!entry.data) return entry;
    cache().emplace(entry.name, entry);
    return entry;
}

void kx_remove_resource_file_cache(const char* name) {
    if (!name) return;
    auto it = cache().find(std::string_view(name));
    if (it == cache().end()) return;
    delete[] it->second.data;
    cache().erase(it);
}

std::vector<KXFileCache> kx_get_all_resource_file_cache() {
    std::vector<KXFileCache> all;
    all.reserve(cache().size());
    for (const auto& [name, entry] : cache()) all.push_back(entry);
    return all;
}
