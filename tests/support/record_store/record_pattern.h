// A record whose every byte follows from one number (kept in `gold`), so a record read back can
// be told to be exactly one of the records saved, not a mix of two.
#pragma once

#include "record/PlayerRecord.h"

#include <cstdint>
#include <cstring>

inline void fillPattern(PlayerRecord& r, uint32_t k) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&r);
    for (int i = 0; i < PlayerRecord::kSize; ++i)
        bytes[i] = static_cast<unsigned char>(k * 131u + i * 7u);
    r.gold = static_cast<int32_t>(k);
}

// The number a record was filled with (byte 808 aside, which every save clears), or 0 when it
// is no pattern.
inline uint32_t patternOf(const PlayerRecord& r) {
    uint32_t k = static_cast<uint32_t>(r.gold);
    PlayerRecord probe;
    fillPattern(probe, k);
    probe.reserved808 = 0;
    return k != 0 && std::memcmp(&probe, &r, sizeof r) == 0 ? k : 0;
}
