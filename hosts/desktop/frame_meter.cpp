/*
 * Turns the running totals Linux keeps in /proc into costs per frame. sampleProc reads the totals
 * of the process and of the calling thread; measureLine subtracts an earlier sample from a later
 * one and divides by the frames between. Both samples must be taken on the same thread, or the
 * thread time compares two different counters.
 */
#include "frame_meter.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct StatFields {
    double seconds = 0;
    uint64_t faults = 0;
};

// utime and stime (fields 14 and 15 of a stat file) and the faults (10 and 12).
StatFields readStat(const char* path) {
    StatFields out;
    std::ifstream in(path);
    std::string text;
    if (!std::getline(in, text)) return out;
    // The command name may hold spaces; the fields that follow its ')' are plain.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return out;
    // Skipping ") " puts field 3 in f[0], so field n is f[n - 3]: utime, field 14, is f[11].
    std::istringstream fields(text.substr(close + 2));
    std::string f[13];
    for (std::string& v : f) fields >> v;  // fields 3..15
    const double tick = double(sysconf(_SC_CLK_TCK));
    // A line with too few fields leaves f[12] empty; the zeros are returned before std::stod could
    // throw on it.
    if (f[12].empty() || tick <= 0) return out;
    // Clock ticks to seconds: 250 + 50 ticks at 100 a second are 3.0.
    out.seconds = (std::stod(f[11]) + std::stod(f[12])) / tick;
    out.faults = std::stoull(f[7]) + std::stoull(f[9]);
    return out;
}

}  // namespace

ProcSample sampleProc() {
    ProcSample s;
    const StatFields process = readStat("/proc/self/stat");
    s.processSeconds = process.seconds;
    s.faults = process.faults;
    s.threadSeconds = readStat("/proc/thread-self/stat").seconds;
    return s;
}

std::string measureLine(const ProcSample& from, const ProcSample& to, uint64_t frames, int w, int h,
                        double peakMB) {
    // With no frames the divisor is 1, so the line holds the plain totals.
    const double n = frames ? double(frames) : 1.0;
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"measure\":{\"frames\":%llu,\"window\":[%d,%d],\"process_ms\":%.3f,"
                  "\"thread_ms\":%.3f,\"faults\":%.2f,\"peak_rss_mb\":%.1f}}",
                  static_cast<unsigned long long>(frames), w, h,
                  (to.processSeconds - from.processSeconds) * 1000.0 / n,
                  (to.threadSeconds - from.threadSeconds) * 1000.0 / n,
                  double(to.faults - from.faults) / n, peakMB);
    return text;
}
