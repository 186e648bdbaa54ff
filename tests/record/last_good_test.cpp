// The last good record beside the store, and one game per data folder: a store that is damaged,
// cut short or gone starts from the last good record (and says so once), a damaged copy is never
// taken, and a second game on a folder reads but never saves over the first one's record.
#include "child_process.h"
#include "glint/file_utils.h"
#include "glint/log.h"
#include "glint/user_default.h"
#include "kexovo.h"
#include "record/LastGoodRecord.h"
#include "record/PageData.h"
#include "record_store_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The framework's log lines, caught while a test looks at them.
std::vector<std::string> g_frameworkLog;
void keepLine(const std::string& line) { g_frameworkLog.push_back(line); }
bool frameworkLogged(const std::string& fragment) {
    for (const std::string& line : g_frameworkLog)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

class LastGoodTest : public RecordStoreTest {
  public:
    LastGoodTest() : RecordStoreTest("orvanta-last-good") {}
    void SetUp() override {
        RecordStoreTest::SetUp();
        fs::create_directories(dir_);
    }

    std::string lastGoodPath() const { return (dir_ / LastGoodRecord::kFileName).string(); }

    // The pattern a new game starts from, and what its title page would say.
    uint32_t started(std::string& notice) {
        glint::UserDefault::closeShared();
        PageData data;
        data.load();
        notice = data.takeNotice();
        EXPECT_TRUE(data.takeNotice().empty()) << "a notice is given once";
        return patternOf(data.record());
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void overwrite(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// ---------------------------------------------------------------------------------------------
// The copy follows every save

TEST_F(LastGoodTest, EverySaveThatReachedTheDiskIsCopiedBesideTheStore) {
    for (uint32_t k : {3u, 4u, 5u}) {
        saveRecord(k);
        std::optional<PlayerRecord> last = LastGoodRecord::read();
        ASSERT_TRUE(last) << k;
        EXPECT_EQ(patternOf(*last), k);
    }
    // The checksum is the CRC-32 every tool computes (its check value over "123456789").
    EXPECT_EQ(LastGoodRecord::checksum("123456789", 9), 0xcbf43926u);
    // Readable by a person: the header, the checksum and the record as the store keeps it.
    const std::string text = slurp(lastGoodPath());
    EXPECT_EQ(text.rfind("orvanta-last-good-record 1\ncrc32 ", 0), 0u) << text.substr(0, 60);
    PlayerRecord r;
    fillPattern(r, 5);
    EXPECT_NE(text.find(PageData::encode(r)), std::string::npos);
    // A save that does not reach the disk leaves the copy as it was.
    glint::UserDefault::refuseSharedWrites("the test holds the folder");
    saveRecord(6);
    glint::UserDefault::refuseSharedWrites("");
    EXPECT_EQ(patternOf(*LastGoodRecord::read()), 5u);
}

// ---------------------------------------------------------------------------------------------
// A store that lost its record starts from the copy

TEST_F(LastGoodTest, AStoreDamagedCutShortOrGoneStartsFromTheLastGoodRecordAndSaysSo) {
    struct Case {
        const char* what;
        std::function<void(LastGoodTest&)> damage;
    };
    auto cutAt = [](double fraction) {
        return [fraction](LastGoodTest& t) {
            fs::resize_file(t.storePath(),
                            uintmax_t(double(fs::file_size(t.storePath())) * fraction));
        };
    };
    const Case cases[] = {
        {"the store cut to nothing", cutAt(0)},
        {"the store cut in its first page", cutAt(0.01)},
        {"the store cut in half", cutAt(0.5)},
        {"the store cut by its last byte",
         [](LastGoodTest& t) { fs::resize_file(t.storePath(), fs::file_size(t.storePath()) - 1); }},
        {"the store filled with garbage",
         [](LastGoodTest& t) {
             t.overwrite(t.storePath(), std::string(fs::file_size(t.storePath()), '\x5a'));
         }},
        {"the store deleted", [](LastGoodTest& t) { fs::remove(t.storePath()); }},
        {"the stored value damaged",
         [](LastGoodTest&) {
             std::string text = glint::UserDefault::shared().getString(PageData::kStoreKey);
             text[text.size() / 3] = '*';
             glint::UserDefault::shared().setString(PageData::kStoreKey, text);
             glint::UserDefault::closeShared();
         }},
    };
    uint32_t k = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        saveRecord(++k);
        fs::remove(storePath() + "-journal");
        c.damage(*this);
        g_frameworkLog.clear();
        KXPlatformLogWriter previous = kx_set_platform_log_writer(keepLine);
        std::string notice;
        EXPECT_EQ(started(notice), k);
        kx_set_platform_log_writer(previous);
        EXPECT_NE(notice.find("brought back your last good save: level"), std::string::npos)
            << notice;
        EXPECT_TRUE(frameworkLogged("the last good record " + lastGoodPath() + " is restored"))
            << "the log names the copy";
        // Played on and saved: the store is whole again, the copy follows.
        saveRecord(k + 100);
        EXPECT_EQ(patternOnDisk(), k + 100);
        EXPECT_EQ(patternOf(*LastGoodRecord::read()), k + 100);
        ++k;
    }
}

TEST_F(LastGoodTest, ACopyThatFailsItsChecksumIsNeverTakenAndTheLossIsSaid) {
    struct Case {
        const char* what;
        std::function<void(LastGoodTest&)> spoil;  // the copy, after the store was lost
    };
    const Case cases[] = {
        {"one digit of the record changed",
         [](LastGoodTest& t) {
             std::string text = slurp(t.lastGoodPath());
             const size_t at = text.find('\n', text.find("crc32")) + 40;
             text[at] = text[at] == 'A' ? 'B' : 'A';
             t.overwrite(t.lastGoodPath(), text);
         }},
        {"the checksum changed",
         [](LastGoodTest& t) {
             std::string text = slurp(t.lastGoodPath());
             const size_t at = text.find("crc32 ") + 6;
             text[at] = text[at] == '0' ? '1' : '0';
             t.overwrite(t.lastGoodPath(), text);
         }},
        {"cut short",
         [](LastGoodTest& t) {
             fs::resize_file(t.lastGoodPath(), fs::file_size(t.lastGoodPath()) / 2);
         }},
        {"not a file but a FIFO",
         [](LastGoodTest& t) {
             fs::remove(t.lastGoodPath());
             ASSERT_EQ(mkfifo(t.lastGoodPath().c_str(), 0600), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        saveRecord(7);
        overwrite(storePath(), "no store here");
        c.spoil(*this);
        std::string notice;
        EXPECT_EQ(started(notice), 0u) << "a new player, never a damaged copy";
        EXPECT_NE(notice.find("could not be brought back"), std::string::npos) << notice;
    }
    // Nothing was ever saved: a first start, with nothing to say.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string notice = "unset";
    EXPECT_EQ(started(notice), 0u);
    EXPECT_EQ(notice, "");
}

// ---------------------------------------------------------------------------------------------
// One game per data folder

// The lines the tool printed so far, once it printed `count` of them (or after 30 s).
std::vector<std::string> linesOf(const fs::path& file, size_t count) {
    std::vector<std::string> lines;
    for (int waited = 0; waited < 30000; waited += 5) {
        lines.clear();
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return lines;
}

TEST_F(LastGoodTest, ASecondGameOnTheFolderReadsButSavesNothingUntilTheFirstIsGone) {
    auto own = [&](uint32_t k, const char* name) {
        const fs::path out = dir_ / name;
        pid_t pid = start({"own", std::to_string(k)}, out.string());
        EXPECT_GT(pid, 0);
        return std::make_pair(pid, linesOf(out, 2));
    };
    auto [first, firstSays] = own(5, "first.out");
    ASSERT_GE(firstSays.size(), 1u);
    EXPECT_EQ(firstSays[0], "owned");
    EXPECT_EQ(patternOnDisk(), 5u);

    auto [second, secondSays] = own(6, "second.out");
    ASSERT_GE(secondSays.size(), 2u);
    EXPECT_EQ(secondSays[0], "refused");
    EXPECT_NE(secondSays[1].find("already running with this saved progress"), std::string::npos)
        << secondSays[1];
    EXPECT_EQ(patternOnDisk(), 5u) << "the second game saved over the first one's record";
    EXPECT_EQ(patternOf(*LastGoodRecord::read()), 5u);

    // A tool that only reads takes nothing from the running game.
    EXPECT_EQ(patternOf(loadedElsewhere()), 5u);
    kill(second, SIGKILL);
    waitChild(second);
    auto [third, thirdSays] = own(7, "third.out");
    EXPECT_EQ(thirdSays.at(0), "refused") << "the first game still owns the folder";
    kill(third, SIGKILL);
    waitChild(third);

    // The first game dies; the system lets its folder go at once.
    kill(first, SIGKILL);
    waitChild(first);
    auto [fourth, fourthSays] = own(8, "fourth.out");
    EXPECT_EQ(fourthSays.at(0), "owned");
    EXPECT_EQ(fourthSays.at(1), "");
    EXPECT_EQ(patternOnDisk(), 8u);
    kill(fourth, SIGKILL);
    waitChild(fourth);
}

}  // namespace
