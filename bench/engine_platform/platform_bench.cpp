// Costs the game pays on its main thread: saving the record (set + flush of the user-default
// store, once per save) and reading a sprite sheet's property list (once per sheet load).
#include "glint/property_list.h"
#include "glint/sprite_sheet.h"
#include "glint/user_default.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Makes a fresh directory on each call, so runs do not share files. mkdtemp replaces the six X
// characters in place, which is why it gets the string's own writable buffer and why the same
// string, now the real path, is returned. If the directory can't be made the process aborts;
// otherwise the caller must remove it.
std::string scratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glint-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// PageData::save(): one 3,768-byte record as Base64 (5,024 characters), then flush.
void BM_UserDefaultSaveRecord(benchmark::State& state) {
    std::string dir = scratchDir();
    {
        // The inner block destroys the store before remove_all deletes the directory that holds
        // its file.
        glint::UserDefault store(dir + "/ud.sqlite");
        // Gives the store other entries first, so the measured saves do not run against an
        // otherwise empty one.
        for (int i = 0; i < 20; ++i) store.setInt(std::to_string(i) + "_setting", i);
        store.flush();
        std::string record(5024, 'A');
        int n = 0;
        for (auto _ : state) {
            // Flips the low bit of one character, 'A' (0x41) to '@' (0x40), so each save writes a
            // value different from the one before. The index wraps after 5,024 saves, and the next
            // pass flips the characters back.
            record[static_cast<size_t>(n++ % 5024)] ^= 1;
            store.setString("data", record);
            benchmark::DoNotOptimize(store.flush());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDefaultSaveRecord)->Unit(benchmark::kMicrosecond);

// Times getString alone: the value is set and flushed once, before the loop.
void BM_UserDefaultGet(benchmark::State& state) {
    std::string dir = scratchDir();
    {
        glint::UserDefault store(dir + "/ud.sqlite");
        store.setString("data", std::string(5024, 'A'));
        store.flush();
        for (auto _ : state) benchmark::DoNotOptimize(store.getString("data"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDefaultGet)->Unit(benchmark::kMicrosecond);

// A format-2 sheet of the size the game's biggest sheets have (about 140 frames), and 200.
std::string sheetText(int frames) {
    glint::PlistValue root;
    glint::PlistValue meta;
    meta.set("format", glint::PlistValue::makeInteger(2));
    meta.set("textureFileName", glint::PlistValue::makeString("sheet.png"));
    root.set("metadata", meta);
    glint::PlistValue list = glint::PlistValue::makeDict();
    for (int i = 0; i < frames; ++i) {
        glint::PlistValue f;
        // Lays frames out 20 to a row in steps of 100, dividing as integers before the cast: frame
        // 27 gets x = 700, y = 100, size 96 x 90.
        f.set("frame", glint::PlistValue::makeString(glint::formatRectString(
                           {float(i % 20 * 100), float(i / 20 * 100), 96, 90})));
        f.set("offset", glint::PlistValue::makeString("{12,-340}"));
        f.set("sourceSize", glint::PlistValue::makeString("{768,1280}"));
        // Frames 0, 7, 14 and so on are rotated, 20 of 140, so the parser meets both cases.
        f.set("rotated", glint::PlistValue::makeBool(i % 7 == 0));
        std::string name = "p";
        name += std::to_string(i);
        name += "-01.png";
        // The index in the name keeps the keys distinct, so the sheet really has the requested
        // number of frames.
        list.set(name, f);
    }
    root.set("frames", list);
    return glint::writePropertyList(root);
}

// The text is built once outside the loop; an iteration covers both stages, text to property tree
// and tree to sheet.
void BM_SheetParse(benchmark::State& state) {
    std::string text = sheetText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto root = glint::parsePropertyList(text);
        auto sheet = glint::parseSpriteSheet(*root);
        benchmark::DoNotOptimize(sheet->frames.size());
    }
    // Counts the input text once per iteration, which gives a throughput that can be compared
    // between the two sheet sizes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SheetParse)->Arg(140)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
