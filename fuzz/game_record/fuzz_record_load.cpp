// The record as the game loads it: any text stored under "data" goes through the real store (a
// SQLite file in a private folder), kx_data_load and PageData::load. What comes out is the whole
// record the text decodes to, or else the last good record beside the store (the one the input
// before saved), with the unreadable text kept aside; the lives rules stay defined on it; and
// the save PageData makes when it goes stores a record that decodes back byte for byte, and
// the same record beside the store.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "glint/file_utils.h"
#include "glint/user_default.h"
#include "kexovo.h"
#include "quiet_logs.h"
#include "record/LastGoodRecord.h"
#include "record/PageData.h"
#include "scratch_dir.h"
#include "screens/PageShop.h"

namespace {

bool same(const PlayerRecord& a, const PlayerRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    static const bool ready = [] {
        glint::FileUtils::shared().setWritablePath(fuzzScratchDir());
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    glint::UserDefault& store = glint::UserDefault::shared();
    store.setString(PageData::kStoreKey, text);
    store.remove(PageData::kDamagedKey);
    if (!store.flush()) std::abort();

    PlayerRecord expected;
    expected.reset();
    const bool whole = PageData::decode(text, expected);
    if (!whole) {
        std::optional<PlayerRecord> last = LastGoodRecord::read();
        if (last) expected = *last;
    }
    PlayerRecord loaded;
    {
        PageData record;
        record.load();
        if (!record.stored() || !same(record.record(), expected)) std::abort();
        // A text that is not a whole record is kept, as it was, before it is replaced.
        std::string kept;
        auto found = store.readString(PageData::kDamagedKey, kept);
        if (!whole && !text.empty() &&
            (found != glint::UserDefault::ReadResult::Found || kept != text))
            std::abort();
        if (whole && found != glint::UserDefault::ReadResult::Missing) std::abort();
        for (int64_t now : {int64_t(0), int64_t(1'700'000'000), INT64_MIN, INT64_MAX}) {
            PlayerRecord r = record.record();
            PageShop::sGetLives(r, now);
            PageShop::sGetTime(r, now);
            PageShop::sSubLives(r, now);
        }
        loaded = record.record();
    }  // saves

    // What that save stored, read back by load()'s own rules.
    std::string stored;
    PlayerRecord again;
    if (store.readString(PageData::kStoreKey, stored) != glint::UserDefault::ReadResult::Found ||
        !PageData::decode(stored, again))
        std::abort();
    loaded.reserved808 = 0;
    if (!same(again, loaded)) std::abort();
    std::optional<PlayerRecord> copy = LastGoodRecord::read();
    if (!copy || !same(*copy, loaded)) std::abort();
    return 0;
}
