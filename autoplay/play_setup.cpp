/*
 * Fills both definitions from scratch, so nothing a caller left in them survives. The level's seed
 * doubles as the bot's, and unlocking the boosters changes only the copied record, not the one in
 * the choices.
 */
#include "play_setup.h"

void preparePlay(const PlayChoices& choices, ScreenDef& screen, AttemptDef& attempt) {
    screen = ScreenDef{};
    screen.level = choices.level;
    screen.virtualClockStart = kPlayClockStart;
    PlayerRecord record;
    if (choices.record) record = *choices.record;
    else record.reset();
    if (choices.boosters)
        for (uint8_t& unlocked : record.boosterUnlocked) unlocked = 1;
    screen.record = record;

    attempt = AttemptDef{};
    attempt.style = choices.bot;
    attempt.effort = choices.effort;
    attempt.paceMs = choices.paceMs;
    attempt.seed = choices.level.seed;
    attempt.boosters = choices.boosters;
    attempt.playOn = choices.playOn;
    attempt.maxFrames = choices.maxFrames;
}
