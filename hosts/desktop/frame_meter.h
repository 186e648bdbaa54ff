// frame_meter: what a run of the window costs, measured the way a profiler outside the process
// would, from /proc: the CPU time of the whole process (the GL driver's threads included) and of
// the game's own thread per frame, the page faults per frame, and the peak resident memory.
//
// A window run given --measure FROM samples /proc when frame FROM has been drawn and again after
// its last frame, and prints one JSON line on stdout, e.g.
//   {"measure":{"frames":1200,"window":[553,922],"process_ms":7.1,"thread_ms":0.45,
//    "faults":0.0,"peak_rss_mb":121.4}}
// scripts/measure-window runs it under Xvfb and sums the rounds up.
#pragma once

#include <cstdint>
#include <string>

struct ProcSample {
    double processSeconds = 0;  // user + system time of every thread, living or gone
    double threadSeconds = 0;   // of the calling thread
    uint64_t faults = 0;        // minor and major page faults of the process
};

// The process and the calling thread now; zeros where /proc cannot be read.
ProcSample sampleProc();
// The JSON line for `frames` frames between two samples, in a window of w x h pixels.
std::string measureLine(const ProcSample& from, const ProcSample& to, uint64_t frames, int w, int h,
                        double peakMB);
