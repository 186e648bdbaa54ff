// The stored record: first start, blobs of the wrong length or undecodable text, save then load
// in another process, and a kill at any moment of a save.
#include "glint/file_utils.h"
#include "glint/user_default.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "record_store_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// A private store for each test, shared with the tool's process.
class StoreTest : public RecordStoreTest {
  public:
    StoreTest() : RecordStoreTest("orvanta-record") {}
};

PlayerRecord defaults() {
    PlayerRecord r;
    r.reset();
    return r;
}

bool same(const PlayerRecord& a, const PlayerRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(StoreTest, AnythingButAWholeRecordGivesANewPlayer) {
    struct Case {
        const char* what;
        void (*store)(StoreTest&);
    };
    const Case cases[] = {
        {"empty store", [](StoreTest&) {}},
        {"3,767 bytes", [](StoreTest& t) { t.storeBlob(3767); }},
        {"3,769 bytes", [](StoreTest& t) { t.storeBlob(3769); }},
        {"no bytes", [](StoreTest& t) { t.storeBlob(0); }},
        {"not Base64",
         [](StoreTest&) { glint::UserDefault::shared().setString("data", "{\"gold\": 99999}"); }},
        {"a whole record cut by a foreign character",
         [](StoreTest&) {
             PlayerRecord r;
             fillPattern(r, 9);
             std::string text = PageData::encode(r);
             text[text.size() / 2] = '*';
             glint::UserDefault::shared().setString("data", text);
         }},
    };
    for (const Case& c : cases) {
        glint::UserDefault::shared().remove("data");
        c.store(*this);
        glint::UserDefault::shared().flush();
        PageData data;
        fillPattern(data.record(), 3);
        data.load();
        EXPECT_TRUE(same(data.record(), defaults())) << c.what;
        PlayerRecord out = defaults();
        EXPECT_FALSE(PageData::decode(glint::UserDefault::shared().getString("data"), out))
            << c.what;
        // The next save writes a whole record again.
        data.save();
        data.load();
        EXPECT_TRUE(same(data.record(), defaults())) << c.what;
    }
}

TEST_F(StoreTest, ASavedRecordComesBackInAnotherProcessWithByte808Cleared) {
    {
        PageData data;
        fillPattern(data.record(), 77);
        ASSERT_NE(data.record().reserved808, 0);
        data.record().bestResult[PlayerRecord::tableIndex(2, 104)] = 314;
        data.save();
    }  // the destructor saves the same record once more
    glint::UserDefault::closeShared();
    PlayerRecord loaded = loadedElsewhere();
    PlayerRecord expected;
    fillPattern(expected, 77);
    expected.bestResult[314] = 314;
    expected.reserved808 = 0;
    EXPECT_TRUE(same(loaded, expected));
    EXPECT_EQ(loaded.reserved808, 0);
}

TEST_F(StoreTest, ARecordWrittenByAnotherProcessLoadsAsIs) {
    run({"write", "4242"});
    PageData data;
    data.load();
    EXPECT_EQ(patternOf(data.record()), 4242u);
}

TEST_F(StoreTest, TheEndOfTheProgramSavesTheSharedRecord) {
    run({"write", "5"});
    run({"exit", "6"});
    EXPECT_EQ(patternOf(loadedElsewhere()), 6u);
}

TEST_F(StoreTest, AKillAtAnyMomentLeavesOneWholeSavedRecord) {
    std::filesystem::create_directories(dir_);
    uint32_t last = 0;
    for (int round = 0; round < 12; ++round) {
        std::filesystem::path out = dir_ / "hammer.out";
        pid_t pid = start({"hammer"}, out.string());
        ASSERT_GT(pid, 0);
        // Wait for the first completed save (start-up is slow under sanitizers on a busy
        // machine), then kill at a moment that moves from round to round.
        std::error_code ec;
        for (int waited = 0; waited < 30000; ++waited) {
            auto size = std::filesystem::file_size(out, ec);
            if (!ec && size > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + 11 * round));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        PlayerRecord r = loadedElsewhere();
        uint32_t k = patternOf(r);
        // A save completed before the kill, so the store holds one whole pattern.
        EXPECT_NE(k, 0u) << "round " << round << ": a torn or mixed record";
        last = std::max(last, k);
    }
    EXPECT_GT(last, 0u) << "no save completed in any round";
}

}  // namespace
