// lives: the lives rules at a given wall-clock second, optionally after spending one.
#include "cli.h"
#include "game_args.h"
#include "record/PlayerRecord.h"
#include "screens/PageShop.h"

#include <climits>

namespace {

void runLives(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens),
                   {{"--lives", 1}, {"--max", 1}, {"--timer", 1}, {"--now", 1}, {"--spend", 0}});
    args.finish();
    PlayerRecord r;
    r.reset();
    // The record keeps these as 32-bit values; the clock is seconds since 1970 (up to the year
    // 9999) and the timer its stored form (the low 32 bits, negative from 2038 on).
    r.lives = static_cast<int32_t>(cli::requiredInteger(args, "--lives", 0, INT32_MAX));
    r.maxLives = static_cast<int32_t>(cli::requiredInteger(args, "--max", 0, INT32_MAX));
    r.lifeTimer = static_cast<int32_t>(cli::requiredInteger(args, "--timer", INT32_MIN, INT32_MAX));
    const int64_t now = cli::requiredInteger(args, "--now", 0, 253'402'300'799);

    if (args.has("--spend")) PageShop::sSubLives(r, now);
    PageShop::sGetLives(r, now);
    int wait = PageShop::sGetTime(r, now);
    out.beginObject()
        .field("lives", r.lives)
        .field("lifeTimer", r.lifeTimer)
        .field("secondsToNext", wait)
        .endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(lives, "lives", "lives --lives N --max M --timer T --now NOW [--spend]",
                    runLives);
