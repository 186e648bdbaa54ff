// The saved record: layout and the defaults of a new player.
#include "record/PlayerRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Record, ResetGivesANewPlayer) {
    PlayerRecord r;
    std::memset(&r, 0xA5, sizeof r);
    r.reset();
    EXPECT_EQ(r.sound, 1);
    EXPECT_EQ(r.gold, 100);
    EXPECT_EQ(r.jewels, 30);
    EXPECT_EQ(r.lives, 6);
    EXPECT_EQ(r.maxLives, 6);
    EXPECT_EQ(r.lifeTimer, 0);
    const int32_t boosters[6] = {4, 3, 5, 0, 3, 3};
    EXPECT_EQ(std::memcmp(r.boosters, boosters, sizeof boosters), 0);
    EXPECT_EQ(r.mode, 3);
    EXPECT_EQ(r.reserved808, 0);
    // Everything else is zero: only level index 0 is open, no stars, no unlocks, no timer.
    PlayerRecord zeroed = r;
    zeroed.sound = 0;
    zeroed.gold = zeroed.jewels = zeroed.lives = zeroed.maxLives = zeroed.mode = 0;
    std::memset(zeroed.boosters, 0, sizeof zeroed.boosters);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&zeroed);
    for (int i = 0; i < PlayerRecord::kSize; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(Record, TableIndexCoversExactlyTheThreeModesOf105Levels) {
    EXPECT_EQ(PlayerRecord::tableIndex(0, 0), 0);
    EXPECT_EQ(PlayerRecord::tableIndex(1, 0), 105);
    EXPECT_EQ(PlayerRecord::tableIndex(2, 104), 314);
    for (auto [mode, level] : {std::pair{3, 0}, {-1, 0}, {0, 105}, {0, -1}})
        EXPECT_EQ(PlayerRecord::tableIndex(mode, level), -1) << mode << "/" << level;
    // The last entry of each table is the last field before the next one.
    PlayerRecord r{};
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&r.bestScore[314] + 1),
              reinterpret_cast<uint8_t*>(r.boosterUnlocked));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&r.stars[314] + 1), &r.unused2467);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&r.bestResult[314] + 1),
              reinterpret_cast<uint8_t*>(&r.shopPage));
}

}  // namespace
