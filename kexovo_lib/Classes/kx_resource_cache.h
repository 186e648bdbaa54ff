// kexovo file cache: whole files read once and kept in memory by name until the program ends.
//
// Depends on: kx_data.h (kx_bin_load), kx_runtime.h (the exit hook that frees the cache).
//
// Entries are handed out as copies of a small record; the bytes stay owned by the cache, so a
// caller must not free them and must not keep them past kx_remove_resource_file_cache of that
// name. A file that cannot be read is not cached (a later call tries again) and comes back with
// null data and length 0. Main thread only.
#pragma once

#include <string>
#include <vector>

struct KXFileCache {
    unsigned char* data =
        nullptr;       // the file's bytes (a terminating 0 follows them), owned by the cache
    int length = 0;    // number of bytes
    std::string name;  // the file name it was asked for by
};

// The cached entry for name, reading the file on first use.
KXFileCache kx_get_resource_file_cache(const char* name);
// Forgets name and frees its bytes; nothing when it is not cached.
void kx_remove_resource_file_cache(const char* name);
// Every cached entry, in name order.
std::vector<KXFileCache> kx_get_all_resource_file_cache();
