// What a save of the player's record costs the game's thread: the store's transaction, and the
// same with the last good copy beside the store that every save now writes too (both synced to
// the disk before save() returns, so the figures are the disk's more than the code's).
#include "glint/file_utils.h"
#include "glint/user_default.h"
#include "record/LastGoodRecord.h"
#include "record/PageData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string scratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvanta-save-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// PageData::save(): the record into the store, then its copy beside it.
void BM_RecordSave(benchmark::State& state) {
    const std::string dir = scratchDir();
    glint::UserDefault::closeShared();
    glint::FileUtils::shared().setWritablePath(dir);
    {
        PageData data;
        data.load();
        int n = 0;
        for (auto _ : state) {
            data.record().gold = n++;  // a record that changed, as every save's does
            data.save();
        }
    }
    glint::UserDefault::closeShared();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMicrosecond);

// The last good copy alone: what the copy adds to each save.
void BM_LastGoodRecordWrite(benchmark::State& state) {
    const std::string dir = scratchDir();
    glint::FileUtils::shared().setWritablePath(dir);
    PlayerRecord record;
    record.reset();
    for (auto _ : state) {
        ++record.gold;
        benchmark::DoNotOptimize(LastGoodRecord::write(record));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LastGoodRecordWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
