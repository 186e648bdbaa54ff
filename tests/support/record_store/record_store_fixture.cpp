/*
 * Exchanges player records with a helper program that is pointed at dir_ through
 * ORVANTA_WRITABLE_DIR. Saves made in this process go through PageData and the shared UserDefault,
 * and patternOnDisk then checks the stored file through a separate store.
 */
#include "record_store_fixture.h"

#include <filesystem>

#include "child_process.h"
#include "glint/user_default.h"
#include "kexovo.h"
#include "record/PageData.h"

namespace {

std::vector<std::string> toolCommand(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ORVANTA_RECORD_STORE_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

// Returns without waiting, so the caller must pass the pid to waitChild; unlike run(), it does not
// create dir_.
pid_t RecordStoreTest::start(const std::vector<std::string>& args, const std::string& outFile) {
    return startChild(toolCommand(args), {"ORVANTA_WRITABLE_DIR=" + dir_.string()}, outFile);
}

std::string RecordStoreTest::run(const std::vector<std::string>& args) {
    std::filesystem::create_directories(dir_);
    ChildRun r = runChild(toolCommand(args), {"ORVANTA_WRITABLE_DIR=" + dir_.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

PlayerRecord RecordStoreTest::loadedElsewhere() {
    std::string hex = run({"dump"});
    PlayerRecord r{};
    EXPECT_EQ(hex.size(), PlayerRecord::kSize * 2 + 1);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&r);
    // Byte i comes from characters 2i and 2i+1, so byte 3 is read from 6 and 7; a short dump
    // leaves the remaining bytes zero.
    for (int i = 0; i < PlayerRecord::kSize && 2 * i + 1 < static_cast<int>(hex.size()); ++i)
        bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return r;
}

void RecordStoreTest::storeBlob(int n) {
    std::vector<unsigned char> bytes(static_cast<size_t>(n), 0x5A);
    kx_data_save(PageData::kStoreKey, bytes.data(), n);
    glint::UserDefault::shared().flush();
}

std::string RecordStoreTest::storePath() const {
    return (dir_ / glint::UserDefault::kFileName).string();
}

void RecordStoreTest::saveRecord(uint32_t k) {
    {
        // The inner block destroys data before the shared store is closed.
        PageData data;
        data.load();
        fillPattern(data.record(), k);
        data.save();
    }
    glint::UserDefault::closeShared();
}

// Missing, undecodable and mixed records all give 0, so save with a nonzero k.
uint32_t RecordStoreTest::patternOnDisk() {
    glint::UserDefault::closeShared();
    glint::UserDefault store(storePath());
    PlayerRecord r{};
    std::string text;
    if (store.readString(PageData::kStoreKey, text) != glint::UserDefault::ReadResult::Found ||
        !PageData::decode(text, r))
        return 0;
    return patternOf(r);
}
