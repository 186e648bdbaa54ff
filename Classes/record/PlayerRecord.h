// PlayerRecord: the player's whole progress, 3,768 bytes stored byte for byte.
//
// The layout is a stored format: little-endian 32-bit integers at fixed offsets, no header, no
// version, no padding besides the gaps named below. Saved records of every earlier build must
// keep loading, so no field may move, grow or change its type; the static checks at the end of
// this header hold every offset.
//
// Per-level tables are indexed [mode * 105 + level]; tableIndex() gives that index with a range
// check, for code that takes mode and level from the record itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

struct PlayerRecord {
    static constexpr int kSize = 3768;
    static constexpr int kLevels = 105;
    static constexpr int kModes = 3;
    static constexpr int kTable = kModes * kLevels;

    uint8_t sound;  // 1 = sound effects on
    uint8_t unused1[3];
    uint8_t reserved4[4];
    uint8_t reserved8[800];  // no part of the game reads these
    uint8_t reserved808;     // 0 after every reset and save
    uint8_t unused809[3];
    int32_t gold;
    int32_t jewels;
    int32_t lives;        // stock; may exceed maxLives after buying
    int32_t maxLives;     // regeneration ceiling, 6 or 9
    int32_t lifeTimer;    // wall-clock second the running period began, 0 = none
    int32_t boosters[6];  // stock of booster k
    int32_t mode;         // mode of the level being played (3 before the first level)
    int32_t level;        // 0-based index of the level being played or selected
    int32_t variant;      // board-shape variant of the level being played
    int32_t mapFlags;     // bit 0 just won, bit 1 new region, bit 2 reveal a new level
    int32_t topLevel;     // highest unlocked level
    int32_t bestScore[kTable];
    uint8_t boosterUnlocked[6];
    uint8_t unused2142[2];
    uint32_t tipsDue;       // bit k + 1: the tip for booster k is due
    uint32_t tipsDone;      // bit k + 1: the tip for booster k was shown or it was used
    uint8_t stars[kTable];  // 0-3, only raised
    uint8_t unused2467;
    int32_t bestResult[kTable];  // least time or moves of a win, 0 = none yet
    int32_t shopPage;
    int32_t shopReturn;  // 0 map, 1 level screen, 2 lives page
    int32_t outOfLives;  // where the lives page returns: 0 map, 1 level
    int32_t regionSeen[7];

    // Overwrites every byte with the defaults of a new player.
    void reset();
    // Adds what the player earns or buys to a count of the wallet or the stock, stopping at the
    // largest count the record holds instead of wrapping round to a negative one.
    static void credit(int32_t& count, int64_t amount) {
        const int64_t sum = static_cast<int64_t>(count) + amount;
        count = static_cast<int32_t>(sum > INT32_MAX   ? INT32_MAX
                                     : sum < INT32_MIN ? INT32_MIN
                                                       : sum);
    }
    // [mode * 105 + level], or -1 when mode or level is outside the tables.
    static constexpr int tableIndex(int mode, int level) {
        return mode >= 0 && mode < kModes && level >= 0 && level < kLevels ? mode * kLevels + level
                                                                           : -1;
    }
};

static_assert(std::endian::native == std::endian::little,
              "the record is stored as it lies in memory: little-endian only");
static_assert(sizeof(PlayerRecord) == PlayerRecord::kSize);
static_assert(offsetof(PlayerRecord, sound) == 0);
static_assert(offsetof(PlayerRecord, reserved4) == 4);
static_assert(offsetof(PlayerRecord, reserved8) == 8);
static_assert(offsetof(PlayerRecord, reserved808) == 808);
static_assert(offsetof(PlayerRecord, gold) == 812);
static_assert(offsetof(PlayerRecord, jewels) == 816);
static_assert(offsetof(PlayerRecord, lives) == 820);
static_assert(offsetof(PlayerRecord, maxLives) == 824);
static_assert(offsetof(PlayerRecord, lifeTimer) == 828);
static_assert(offsetof(PlayerRecord, boosters) == 832);
static_assert(offsetof(PlayerRecord, mode) == 856);
static_assert(offsetof(PlayerRecord, level) == 860);
static_assert(offsetof(PlayerRecord, variant) == 864);
static_assert(offsetof(PlayerRecord, mapFlags) == 868);
static_assert(offsetof(PlayerRecord, topLevel) == 872);
static_assert(offsetof(PlayerRecord, bestScore) == 876);
static_assert(offsetof(PlayerRecord, boosterUnlocked) == 2136);
static_assert(offsetof(PlayerRecord, tipsDue) == 2144);
static_assert(offsetof(PlayerRecord, tipsDone) == 2148);
static_assert(offsetof(PlayerRecord, stars) == 2152);
static_assert(offsetof(PlayerRecord, bestResult) == 2468);
static_assert(offsetof(PlayerRecord, shopPage) == 3728);
static_assert(offsetof(PlayerRecord, shopReturn) == 3732);
static_assert(offsetof(PlayerRecord, outOfLives) == 3736);
static_assert(offsetof(PlayerRecord, regionSeen) == 3740);
static_assert(PlayerRecord::tableIndex(2, 104) == 314);
