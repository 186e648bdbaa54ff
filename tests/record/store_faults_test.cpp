// The player's record under the store's faults: a store that cannot be read (locked, failing
// reads), a read-only folder, a nearly full disk, saves that fail, a damaged row and a damaged
// file. Each keeps the record on disk, lets the game go on and tells the player once.
#include "faulty_disk.h"
#include "glint/clock.h"
#include "glint/log.h"
#include "glint/message_box.h"
#include "glint/user_default.h"
#include "kexovo.h"
#include "log_capture.h"
#include "record/PageData.h"
#include "record_store_fixture.h"
#include "store_child.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Moves one second per reading, so the 0.5 s rule of message boxes never hides one.
int64_t g_clock = 0;
int64_t steppingClock() { return g_clock += 1'000'000; }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StoreFaultTest : public RecordStoreTest {
  public:
    StoreFaultTest() : RecordStoreTest("orvanta-faults") {}

    void SetUp() override {
        RecordStoreTest::SetUp();
        fs::create_directories(dir_);
        glint::setWallClockSource(steppingClock);
        glint::clearRecordedMessageBoxes();
    }
    void TearDown() override {
        RecordStoreTest::TearDown();
        glint::setWallClockSource(nullptr);
    }

    // An empty folder again, with nothing open in it.
    void emptyFolder() {
        glint::UserDefault::closeShared();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // The message boxes about the store shown since the test began.
    static int storeBoxes() {
        int n = 0;
        for (const auto& box : glint::recordedMessageBoxes())
            if (box.title == PageData::kTroubleTitle) ++n;
        return n;
    }

    FaultyDisk disk;  // a member: it outlives TearDown, which closes the shared store
};

// ---------------------------------------------------------------------------------------------
// A store that cannot be read

// Another program holding the store's exclusive lock.
class Lock {
  public:
    explicit Lock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    }
    ~Lock() { sqlite3_close(db_); }

  private:
    sqlite3* db_ = nullptr;
};

TEST_F(StoreFaultTest, AStoreThatCannotBeReadIsNeverSavedOverAndIsReadAgainOnceItCan) {
    struct Case {
        const char* what;
        std::function<std::function<void()>(StoreFaultTest&)> fail;  // returns the lift
    };
    const Case cases[] = {
        {"locked by another program",
         [](StoreFaultTest& t) {
             auto lock = std::make_shared<Lock>(t.storePath());
             return [lock]() mutable { lock.reset(); };
         }},
        {"every read fails",
         [](StoreFaultTest& t) {
             t.disk.failReads(true);
             return [&t] { t.disk.failReads(false); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glint::clearRecordedMessageBoxes();
        saveRecord(7);
        auto lift = c.fail(*this);
        {
            PageData data;
            data.load();
            PlayerRecord fresh;
            fresh.reset();
            EXPECT_EQ(std::memcmp(&data.record(), &fresh, sizeof fresh), 0);
            EXPECT_FALSE(data.stored());
            EXPECT_EQ(storeBoxes(), 1);
            // Played on in memory: saves write nothing and say nothing more.
            fillPattern(data.record(), 8);
            data.save();
            EXPECT_EQ(storeBoxes(), 1);
            lift();
            EXPECT_EQ(patternOnDisk(), 7u);
            // Readable again: the stored record is the player's again, and later saves keep it.
            data.save();
            EXPECT_TRUE(data.stored());
            EXPECT_EQ(patternOf(data.record()), 7u);
            fillPattern(data.record(), 9);
            data.save();
        }
        EXPECT_EQ(patternOnDisk(), 9u);
        EXPECT_EQ(storeBoxes(), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// A read-only folder

TEST_F(StoreFaultTest, AReadOnlyFolderShowsTheRecordAndSaysProgressWillNotBeKept) {
    struct Case {
        const char* what;
        bool walStore;
    };
    const Case cases[] = {{"this build's store", false},
                          {"a store an earlier build kept in WAL mode", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        saveRecord(11);
        if (c.walStore) {
            fs::remove(storePath() + "-journal");
            sqlite3* db = nullptr;
            sqlite3_open(storePath().c_str(), &db);
            sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        ASSERT_FALSE(fs::exists(storePath() + "-wal"));
        ASSERT_FALSE(fs::exists(storePath() + "-shm"));

        int status = runAsOtherUser(dir_.string(), [] {
            glint::clearRecordedMessageBoxes();
            PageData data;
            data.load();
            if (patternOf(data.record()) != 11 || !data.stored()) {
                std::fprintf(stderr, "the record was not read (pattern %u)\n",
                             patternOf(data.record()));
                return 1;
            }
            fillPattern(data.record(), 12);
            data.save();
            data.save();
            auto boxes = glint::recordedMessageBoxes();
            if (boxes.size() != 1 || boxes[0].text.find("will not be kept") == std::string::npos) {
                std::fprintf(stderr, "%zu boxes, not the one that says so\n", boxes.size());
                return 2;
            }
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(patternOnDisk(), 11u);
    }
}

// ---------------------------------------------------------------------------------------------
// A full disk

// Saves the patterns first..last, each checked on disk right away; the number of the first that
// did not reach the disk, or 0 when all did.
uint32_t saveEach(StoreFaultTest& t, uint32_t first, uint32_t last) {
    PageData data;
    data.load();
    for (uint32_t k = first; k <= last; ++k) {
        fillPattern(data.record(), k);
        data.save();
        if (t.patternOnDisk() != k) return k;
    }
    return 0;
}

TEST_F(StoreFaultTest, ANearlyFullDiskKeepsSavingWhileTheRecordFits) {
    constexpr uint64_t kDisk = 256 * 1024;
    // On a real small disk: a few saves, then a file takes every byte that is left.
    int status = runOnSmallDisk(dir_.string(), kDisk, [this] {
        if (uint32_t k = saveEach(*this, 1, 3)) return static_cast<int>(k);
        std::ofstream filler(dir_ / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {}
        if (uint32_t k = saveEach(*this, 4, 60)) {
            std::fprintf(stderr, "save %u did not reach the full disk\n", k);
            return 1;
        }
        // The game started on the full disk finds the record.
        glint::UserDefault::closeShared();
        PageData started;
        started.load();
        if (!started.stored() || patternOf(started.record()) != 60) return 3;
        return storeBoxes() == 0 ? 0 : 2;
    });
    if (status == kNoSmallDisk) std::fprintf(stderr, "no tmpfs here: the injected disk only\n");
    else EXPECT_EQ(status, 0) << "on a tmpfs of 256 KiB";

    // The same on a disk held to what the store already uses.
    emptyFolder();
    EXPECT_EQ(saveEach(*this, 1, 3), 0u);
    disk.limitTo(disk.used());
    EXPECT_EQ(saveEach(*this, 4, 60), 0u) << "on a disk with no byte left";
    glint::UserDefault::closeShared();
    PageData started;
    started.load();
    EXPECT_TRUE(started.stored());
    EXPECT_EQ(patternOf(started.record()), 60u) << "the game started on the full disk";
    EXPECT_EQ(storeBoxes(), 0);
}

TEST_F(StoreFaultTest, ASaveThatFailsKeepsTheLastRecordAndIsTriedAgain) {
    struct Case {
        const char* what;
        uint32_t before;  // the record on disk before, 0 for none
        std::function<void(FaultyDisk&)> fail;
    };
    const Case cases[] = {
        {"a full disk before the first save", 0, [](FaultyDisk& d) { d.limitTo(1); }},
        {"every write fails", 5, [](FaultyDisk& d) { d.failWrites(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        glint::clearRecordedMessageBoxes();
        if (c.before) saveRecord(c.before);
        {
            PageData data;
            data.load();
            c.fail(disk);
            fillPattern(data.record(), 6);
            data.save();
            data.save();
            EXPECT_EQ(storeBoxes(), 1);
            EXPECT_EQ(patternOnDisk(), c.before);
            disk.limitTo(0);
            disk.failWrites(false);
            data.save();
            EXPECT_EQ(patternOnDisk(), 6u);
        }
        EXPECT_EQ(storeBoxes(), 1);
    }
}

TEST_F(StoreFaultTest, ASaveThatFailsSaysWhatFailed) {
    struct Case {
        const char* what;
        std::function<std::function<void()>(StoreFaultTest&)> fail;  // returns the lift
        const char* says;
        bool savedBefore = true;
    };
    const Case cases[] = {
        // Before any save: once one fit, the store keeps the room the next one needs.
        {"a full disk",
         [](StoreFaultTest& t) {
             t.disk.limitTo(1);
             return [&t] { t.disk.limitTo(0); };
         },
         "the disk is full", false},
        {"another program holding the store",
         [](StoreFaultTest& t) {
             auto lock = std::make_shared<Lock>(t.storePath());
             return [lock]() mutable { lock.reset(); };
         },
         "another program is using the save file"},
        {"the store deleted while the game runs",
         [](StoreFaultTest& t) {
             fs::remove(t.storePath());
             fs::remove(t.storePath() + "-journal");
             return [] {};
         },
         "its file was deleted or moved"},
        {"a disk that fails every write",
         [](StoreFaultTest& t) {
             t.disk.failWrites(true);
             return [&t] { t.disk.failWrites(false); };
         },
         "the disk reported an error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        if (c.savedBefore) saveRecord(3);
        glint::clearRecordedMessageBoxes();
        {
            PageData data;
            data.load();
            auto lift = c.fail(*this);
            fillPattern(data.record(), 4);
            data.save();
            lift();
            ASSERT_EQ(storeBoxes(), 1);
            const std::string text = glint::recordedMessageBoxes().back().text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_EQ(text.find("may be full"), std::string::npos) << text;
            // The next save gets through.
            data.save();
        }
        EXPECT_EQ(patternOnDisk(), 4u);
    }
}

// ---------------------------------------------------------------------------------------------
// Damage

TEST_F(StoreFaultTest, ADamagedRecordRowIsKeptAsideOnceAndTheGameStartsFromWhatWasSavedBefore) {
    PlayerRecord r;
    fillPattern(r, 21);
    std::string first = PageData::encode(r);
    first[first.size() / 2] = '*';
    std::string second = first;
    second[10] = '!';
    for (const std::string& damaged : {first, second}) {
        glint::UserDefault::shared().setString(PageData::kStoreKey, damaged);
        ASSERT_TRUE(glint::UserDefault::shared().flush());
        {
            PageData data;
            data.load();
            EXPECT_TRUE(data.stored());
            // Nothing was saved before the first damage: a new player; the record saved after
            // it comes back from the last good copy beside the store.
            EXPECT_EQ(patternOf(data.record()), damaged == first ? 0u : 22u);
            fillPattern(data.record(), 22);
            data.save();
        }
        EXPECT_EQ(patternOnDisk(), 22u);
        // The first damaged value stays where a person can find it.
        EXPECT_TRUE(glint::UserDefault::shared().getString(PageData::kDamagedKey) == first);
    }
    EXPECT_EQ(storeBoxes(), 0);
}

TEST_F(StoreFaultTest, ADamagedFileIsMovedAsideWithoutReplacingAnEarlierCopy) {
    std::vector<std::string> copies;
    for (const char* aside : {".damaged", ".damaged-2"}) {
        saveRecord(31);
        {
            std::fstream f(storePath(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(0);
            f << "this is not a store any more " << aside;
        }
        copies.push_back(readFile(storePath()));
        glint_test::LogCapture log;
        PageData data;
        data.load();
        EXPECT_TRUE(data.stored());
        EXPECT_EQ(patternOf(data.record()), 31u) << "the last good copy beside the store";
        int warnings = 0;
        for (const auto& e : log.entries)
            warnings +=
                e.level == glint::LogLevel::Warning && e.text.find("damaged") != std::string::npos;
        EXPECT_EQ(warnings, 1) << aside;
        EXPECT_TRUE(readFile(storePath() + aside) == copies.back())
            << aside << " holds other bytes";
        glint::UserDefault::closeShared();
    }
    EXPECT_TRUE(readFile(storePath() + ".damaged") == copies.front())
        << "the first copy was replaced";
}

}  // namespace
