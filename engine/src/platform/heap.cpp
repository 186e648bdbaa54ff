#include "glint/heap.h"

#include <cstdio>
#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace glint {

void returnLargeBlocksToSystem() {
#if defined(__GLIBC__)
    // Setting the threshold by hand turns off its dynamic rise (and the trim threshold's).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Left at its 128 KiB, the trim threshold would hand the top of the heap back whenever a
    // frame's blocks there are freed (the GL driver's among them) and fault it in again on the
    // next frame: a few megabytes kept free at the top cost less than that, every frame.
    mallopt(M_TRIM_THRESHOLD, kHeapTopKept);
#endif
}

double processMemoryMB(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atof(line + n);
    std::fclose(f);
    return kb / 1024.0;
}

}  // namespace glint
