// PageShop: the shop screen. This unit holds its static lives rules, which every screen calls:
// lives come back one per 300 s of wall-clock time up to the ceiling maxLives, and a lost level
// spends one.
//
// The regeneration state is the record's lives, maxLives and lifeTimer; it advances only when
// sGetLives() runs. lifeTimer moves on by whole periods, so the remainder of a partly elapsed
// period is kept and the countdown stays on the 300-second grid.
#pragma once

#include <cstdint>

class KXScene;
struct PlayerRecord;

class PageShop {
  public:
    // The shop's launch steps with its scene factory; the caller sets shopPage and shopReturn
    // and pushes the result. Null while the shop screen is not part of the game yet.
    static KXScene* __scene2(const char* file, int line);

    static constexpr int kLifePeriod = 300;

    // Brings the player's lives up to date with the wall clock and returns the stock.
    static int sGetLives();
    // Seconds until the next life (0 when no period runs).
    static int sGetTime();
    // Spends one life (never below 0) and starts a period when none runs. The caller saves.
    static void sSubLives();

    // The same three rules on a given record at a given wall-clock second.
    static int sGetLives(PlayerRecord& record, int64_t now);
    static int sGetTime(PlayerRecord& record, int64_t now);
    static void sSubLives(PlayerRecord& record, int64_t now);
};
