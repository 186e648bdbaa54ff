#include "PageShop.h"

#include "kexovo.h"
#include "record/PageData.h"
#include "record/PlayerRecord.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace {

// a - b, held at the ends of the range instead of wrapping: a record may carry any timer and the
// clock any second, and a difference beyond the range still says "far past" or "far future".
int64_t saturatingDifference(int64_t a, int64_t b) {
    int64_t d = 0;
    if (!__builtin_sub_overflow(a, b, &d)) return d;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t wallClockSeconds() { return kx_now() / 1000000; }

}  // namespace

int PageShop::sGetLives(PlayerRecord& r, int64_t now) {
    if (r.lives >= r.maxLives) {
        r.lifeTimer = 0;
        return r.lives;
    }
    if (r.lifeTimer == 0) {
        r.lives = r.maxLives;
        return r.lives;
    }
    // Whole periods at once: a record restored after years away must not loop for each one.
    int64_t periods = saturatingDifference(now, r.lifeTimer) / kLifePeriod;
    if (periods <= 0) return r.lives;
    int64_t missing = static_cast<int64_t>(r.maxLives) - r.lives;
    if (periods >= missing) {
        r.lives = r.maxLives;
        r.lifeTimer = 0;
    } else {
        // Fewer periods than lives missing: the sum stays below the ceiling, whatever their count.
        r.lives = static_cast<int32_t>(r.lives + periods);
        r.lifeTimer = static_cast<int32_t>(r.lifeTimer + periods * kLifePeriod);
    }
    return r.lives;
}

int PageShop::sGetTime(PlayerRecord& r, int64_t now) {
    sGetLives(r, now);
    if (r.lifeTimer == 0) return 0;
    // A clock set far back behind the period's start must not wrap into a negative wait.
    const int64_t wait = saturatingDifference(int64_t{r.lifeTimer} + kLifePeriod, now);
    return static_cast<int>(std::clamp<int64_t>(wait, INT_MIN, INT_MAX));
}

void PageShop::sSubLives(PlayerRecord& r, int64_t now) {
    sGetLives(r, now);
    r.lives = r.lives > 0 ? r.lives - 1 : 0;
    if (r.lifeTimer == 0) r.lifeTimer = static_cast<int32_t>(now);
}

int PageShop::sGetLives() { return sGetLives(*PageData::shareData(), wallClockSeconds()); }

int PageShop::sGetTime() { return sGetTime(*PageData::shareData(), wallClockSeconds()); }

void PageShop::sSubLives() { sSubLives(*PageData::shareData(), wallClockSeconds()); }
