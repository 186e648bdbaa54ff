/*
 * Copies level, mode and variant from a record and brings them into range: a level moves to the
 * nearest end (200 becomes 104), a bad mode or variant becomes 0.
 */
#include "level_setup.h"

#include "game_rules.h"
#include "record/PlayerRecord.h"

#include <algorithm>

LevelSetup LevelSetup::ofRecord(const PlayerRecord& record) {
    LevelSetup setup;
    setup.level = record.level;
    setup.mode = record.mode;
    setup.variant = record.variant;
    return setup.inRange();
}

LevelSetup LevelSetup::inRange() const {
    LevelSetup s = *this;
    if (s.mode < 0 || s.mode >= GameRules::kModeCount) s.mode = 0;
    s.level = std::clamp(s.level, 0, GameRules::kLevelCount - 1);
    if (s.variant < 0 || s.variant >= GameRules::kVariantCount) s.variant = 0;
    return s;
}
