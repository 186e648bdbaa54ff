// How the process heap gives memory back.
//
// glibc's allocator serves blocks above its mmap threshold from the system and returns them when
// freed, but it raises that threshold to the size of each such block freed: after the first
// decoded sheet or screen capture, blocks of that size come from the heap instead, and the heap
// keeps their pages once they are freed. A game that captures the screen now and then (the wheel,
// the shop, the lives page) then holds tens of megabytes it no longer uses. Hosts call
// returnLargeBlocksToSystem() once at start to keep the threshold where it is. Fixing it turns
// off the dynamic trim threshold too, which is set with it.
#pragma once

namespace glint {

// Free memory at the top of the heap kept for the next allocations instead of being given back.
inline constexpr int kHeapTopKept = 4 << 20;

// Large blocks (over 128 KiB) come from the system and go back to it when freed, while up to
// kHeapTopKept of free memory stays at the top of the heap (so blocks freed and made again every
// frame do not fault fresh pages in each time); a no-op where the allocator is not glibc's.
void returnLargeBlocksToSystem();

// The process's memory as the system counts it under `key` of /proc/self/status ("VmRSS:" now,
// "VmHWM:" at its peak, "RssAnon:", "RssFile:"), in MB; 0 where that cannot be read.
double processMemoryMB(const char* key);

}  // namespace glint
