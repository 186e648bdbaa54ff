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
#include <vector>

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

// The checks below decode what the game stored. Most inputs are no whole record, so the game
// stores the same record again and again: a text or file already decoded and checked is not
// decoded again (the same bytes give the same record), which is most of the time an input takes.
struct Checked {
    std::string bytes;
    PlayerRecord record{};
    bool valid = false;
};

// Whether `bytes` decode (by `decode`) to `want`.
template <class Decode>
bool decodesTo(Checked& cache, const std::string& bytes, const PlayerRecord& want, Decode decode) {
    if (!cache.valid || cache.bytes != bytes) {
        cache.valid = decode(bytes, cache.record);
        cache.bytes = bytes;
    }
    return cache.valid && same(cache.record, want);
}

std::string fileBytes(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = glint::readFileBytes(path, nullptr, 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    static const bool ready = [] {
        glint::FileUtils::shared().setWritablePath(fuzzScratchDir());
        return true;
    }();
    (void)ready;
    // What the input before saved, beside the store too (checked at its end): what the game
    // falls back to for a text that is no whole record.
    static std::optional<PlayerRecord> lastGood = LastGoodRecord::read();
    static Checked storedText, lastGoodFile;
    const std::string text(reinterpret_cast<const char*>(data), size);
    glint::UserDefault& store = glint::UserDefault::shared();
    store.setString(PageData::kStoreKey, text);
    store.remove(PageData::kDamagedKey);
    if (!store.flush()) std::abort();

    PlayerRecord expected;
    expected.reset();
    const bool whole = PageData::decode(text, expected);
    if (!whole && lastGood) expected = *lastGood;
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

    // What that save stored, read back by load()'s own rules, and the same record beside it.
    std::string stored;
    loaded.reserved808 = 0;
    if (store.readString(PageData::kStoreKey, stored) != glint::UserDefault::ReadResult::Found ||
        !decodesTo(storedText, stored, loaded, PageData::decode))
        std::abort();
    if (!decodesTo(lastGoodFile, fileBytes(LastGoodRecord::path()), loaded,
                   [](const std::string&, PlayerRecord& out) {
                       std::optional<PlayerRecord> copy = LastGoodRecord::read();
                       if (copy) out = *copy;
                       return copy.has_value();
                   }))
        std::abort();
    lastGood = loaded;
    return 0;
}
