/*
 * Zeroes the whole record first, then sets the fields that start nonzero for a new player.
 */
#include "PlayerRecord.h"

#include <cstring>

void PlayerRecord::reset() {
    std::memset(this, 0, sizeof *this);
    sound = 1;
    gold = 100;
    jewels = 30;
    lives = 6;
    maxLives = 6;
    static constexpr int32_t kStartBoosters[6] = {4, 3, 5, 0, 3, 3};
    std::memcpy(boosters, kStartBoosters, sizeof boosters);
    mode = 3;
}
