#include "kx_random.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kRingSize = 31;
constexpr int kSeparation = 3;

struct GeneratorState {
    // Word 0 is the generator-type word of the BSD layout; the ring is words 1-31.
    uint32_t table[kRingSize + 1];
    int front;
    int rear;
};

// The classic BSD random(3) type-3 start-up table (not the one glibc ships).
constexpr GeneratorState kStartUp = {
    {3,          0x9a319039, 0x32d9c024, 0x9b663182, 0x5da1f342, 0xde3b81e0, 0xdf0a6fb5,
     0xf103bc02, 0x48f340fb, 0x7449e56b, 0xbeb1dbb0, 0xab5c5918, 0x946554fd, 0x8c2e680f,
     0xeb3d799f, 0xb11ee0b7, 0x2d436b86, 0xda672e2a, 0x1588ca88, 0xe369735d, 0x904f35f7,
     0xd7158fd6, 0x6fa6f051, 0x616e6b96, 0xac94efdc, 0x36413f93, 0xc622c298, 0xf5a42ab8,
     0x8a88d77b, 0xf5ad9d0e, 0x8999220b, 0x27fb47b9},
    kSeparation,
    0,
};

GeneratorState g_state = kStartUp;
GeneratorState g_saved = kStartUp;

inline uint32_t* ring() { return g_state.table + 1; }

// Float to int toward zero, saturating instead of the undefined conversion of a value that
// does not fit (NaN counts as 0).
int truncateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

void kx_srand(uint32_t seed) {
    uint32_t* r = ring();
    r[0] = seed;
    for (int i = 1; i < kRingSize; ++i) r[i] = r[i - 1] * 1103515145u + 12345u;
    g_state.front = kSeparation;
    g_state.rear = 0;
}

uint32_t kx_rand() {
    uint32_t* r = ring();
    uint32_t sum = r[g_state.front] + r[g_state.rear];
    r[g_state.front] = sum;
    if (++g_state.front >= kRingSize) g_state.front = 0;
    if (++g_state.rear >= kRingSize) g_state.rear = 0;
    return sum >> 1;
}

int kx_rand_int(int a, int b) {
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    uint32_t v = kx_rand();
    // A span of 2^32 wraps to 0: every value is in range, so the draw is taken whole.
    uint32_t offset = span == 0 ? v : v % span;
    return static_cast<int>(static_cast<uint32_t>(lo) + offset);
}

float kx_rand_float(float a, float b) {
    float lo = a, hi = b;
    if (a > b) {
        lo = b;
        hi = a;
    }
    int ilo = truncateToInt(lo * 1000.0f);
    int ihi = truncateToInt(hi * 1000.0f);
    float v = static_cast<float>(kx_rand_int(ilo, ihi)) / 1000.0f;
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

void kx_save_rand_seed() { g_saved = g_state; }

void kx_restore_rand_seed() { g_state = g_saved; }
