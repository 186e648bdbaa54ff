#include "PageShop.h"

#include "kexovo.h"
#include "record/PageData.h"
#include "record/PlayerRecord.h"

#include <algorithm>
#include <climits>

namespace {

// The seconds since the period that `timer` holds began, at `now`: the difference of their low
// 32 bits as a signed 32-bit number, so the same on both sides of the wrap of the stored form.
int64_t elapsedSince(int32_t timer, int64_t now) {
    const uint32_t difference = static_cast<uint32_t>(now) - static_cast<uint32_t>(timer);
    return static_cast<int32_t>(difference);
}

// The stored form of the second whose low 32 bits are `low`: never the 0 that means "no
// period" (that second stands for the next one).
int32_t storedSecond(uint32_t low) { return low == 0 ? 1 : static_cast<int32_t>(low); }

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
    const int64_t periods = elapsedSince(r.lifeTimer, now) / kLifePeriod;
    if (periods <= 0) return r.lives;
    const int64_t missing = static_cast<int64_t>(r.maxLives) - r.lives;
    if (periods >= missing) {
        r.lives = r.maxLives;
        r.lifeTimer = 0;
    } else {
        // Fewer periods than lives missing: the sum stays below the ceiling.
        r.lives = static_cast<int32_t>(r.lives + periods);
        r.lifeTimer = storedSecond(static_cast<uint32_t>(r.lifeTimer) +
                                   static_cast<uint32_t>(periods * kLifePeriod));
    }
    return r.lives;
}

int PageShop::sGetTime(PlayerRecord& r, int64_t now) {
    sGetLives(r, now);
    if (r.lifeTimer == 0) return 0;
    // A clock set back behind the period's start waits longer than a period, never less.
    return static_cast<int>(
        std::min<int64_t>(kLifePeriod - elapsedSince(r.lifeTimer, now), INT_MAX));
}

void PageShop::sSubLives(PlayerRecord& r, int64_t now) {
    sGetLives(r, now);
    r.lives = r.lives > 0 ? r.lives - 1 : 0;
    if (r.lifeTimer == 0) r.lifeTimer = storedSecond(static_cast<uint32_t>(now));
}

int PageShop::sGetLives() { return sGetLives(*PageData::shareData(), wallClockSeconds()); }

int PageShop::sGetTime() { return sGetTime(*PageData::shareData(), wallClockSeconds()); }

void PageShop::sSubLives() { sSubLives(*PageData::shareData(), wallClockSeconds()); }
