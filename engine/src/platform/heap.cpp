#include "glint/heap.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace glint {

void returnLargeBlocksToSystem() {
#if defined(__GLIBC__)
    // Setting the threshold by hand turns off its dynamic rise (and the trim threshold's).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace glint
