// The stored record text, as a damaged or edited store could hold it: decoding never crashes, a
// text it accepts re-encodes to a record that decodes to the same bytes, and the lives rules
// stay defined on whatever values the record carries, at any wall-clock time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kexovo.h"
#include "quiet_logs.h"
#include "record/PageData.h"
#include "screens/PageShop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    if (size < 9) return 0;
    // The first eight bytes pick the clock. Then an even byte means: the rest is the stored
    // text; an odd one: the rest is the record's bytes (zero-filled), stored by our own encoder,
    // so that every field takes hostile values and not only the text's framing.
    int64_t now = 0;
    std::memcpy(&now, data, sizeof now);
    const bool asText = data[8] % 2 == 0;
    data += 9;
    size -= 9;
    std::string text;
    if (asText) {
        text.assign(reinterpret_cast<const char*>(data), size);
    } else {
        PlayerRecord raw;
        std::memset(&raw, 0, sizeof raw);
        std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
        text = PageData::encode(raw);
    }

    PlayerRecord record;
    record.reset();
    if (!PageData::decode(text, record)) {
        if (!asText) std::abort();  // our own whole-record encoding must always be accepted
        return 0;
    }

    PlayerRecord again;
    std::string encoded = PageData::encode(record);
    if (!PageData::decode(encoded, again)) std::abort();
    if (PageData::encode(again) != encoded) std::abort();

    // Out-of-range fields are not repaired on load; the rules must stay defined on them (the
    // sanitizers watch), and on a record that keeps the screens' invariants they must answer
    // within those invariants: a clock at or after the period's start (read, as the rules read
    // it, from the low 32 bits of both, on either side of their wrap in 2038).
    const int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(record.lifeTimer));
    const bool sane =
        record.lives >= 0 && (record.maxLives == 6 || record.maxLives == 9) && elapsed >= 0;
    int lives = PageShop::sGetLives(record, now);
    int seconds = PageShop::sGetTime(record, now);
    if (sane && (lives < 0 || seconds < 0 || seconds > PageShop::kLifePeriod)) std::abort();
    PageShop::sSubLives(record, now);
    if (sane && record.lives < 0) std::abort();
    return 0;
}
