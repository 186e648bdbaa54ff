// Kills at random moments: a child process loads the record and saves it over and over, as the
// game does, and is killed with SIGKILL at a random moment — while it opens the store, writes,
// commits or syncs — hundreds of times. After every kill the store holds exactly one of the
// records saved: the last one the child reported as saved, or the one it was saving. Never a
// torn record, never a new player.
//
// ORVANTA_KILL_ROUNDS sets the number of kills (default 400) and ORVANTA_KILL_SEED the moments;
// scripts/kill-test runs a long series.
#include "glint/user_default.h"
#include "record/PageData.h"
#include "record_store_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

class StoreKillTest : public RecordStoreTest {
  public:
    StoreKillTest() : RecordStoreTest("orvanta-kill") {}

    // The record pattern the game's load finds in the store now (0: none, or a torn or foreign
    // record): the stored text decoded by load()'s rules, without the save a PageData makes
    // when it goes.
    uint32_t reloaded() const {
        glint::UserDefault store((dir_ / glint::UserDefault::kFileName).string());
        std::string text;
        PlayerRecord r{};
        if (store.readString(PageData::kStoreKey, text) != glint::UserDefault::ReadResult::Found ||
            !PageData::decode(text, r))
            return 0;
        return patternOf(r);
    }
};

uint32_t envNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

// Saves until killed; reports each completed save (its pattern) on `acks`.
[[noreturn]] void saveUntilKilled(int acks) {
    PageData data;
    data.load();
    uint32_t k = patternOf(data.record());
    if (k == 0) _exit(3);  // a new player, or a record that is none of the saved ones
    for (;;) {
        fillPattern(data.record(), ++k);
        data.save();
        if (write(acks, &k, sizeof k) != sizeof k) _exit(4);
    }
}

TEST_F(StoreKillTest, EveryKillLeavesTheLastSavedRecordOrTheOneBeingSaved) {
    const uint32_t rounds = envNumber("ORVANTA_KILL_ROUNDS", 400);
    const uint32_t seed = envNumber("ORVANTA_KILL_SEED", std::random_device()());
    SCOPED_TRACE("ORVANTA_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // Every other kill comes at a moment counted from the child's start (opening and loading
    // included), the others from the end of its first save (so within later saves).
    std::uniform_int_distribution<int> fromStart(0, 8000), fromFirstSave(0, 5000);

    std::filesystem::create_directories(dir_);
    {
        PageData data;
        fillPattern(data.record(), 1);
        data.save();
    }
    glint::UserDefault::closeShared();
    uint32_t last = 1, saves = 0;
    for (uint32_t round = 0; round < rounds; ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(acks[0]);
            saveUntilKilled(acks[1]);
        }
        close(acks[1]);
        uint32_t acknowledged = last, k = 0;
        if (round % 2 == 1 && read(acks[0], &k, sizeof k) == sizeof k) {
            acknowledged = k;
            ++saves;
        }
        usleep(static_cast<useconds_t>(round % 2 == 0 ? fromStart(random) : fromFirstSave(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFEXITED(status)) << "round " << round << ": the child found no saved record"
                                        << " (exit " << WEXITSTATUS(status) << ")";
        while (read(acks[0], &k, sizeof k) == sizeof k) {
            acknowledged = k;
            ++saves;
        }
        close(acks[0]);
        uint32_t found = reloaded();
        ASSERT_TRUE(found == acknowledged || found == acknowledged + 1)
            << "round " << round << ": found record " << found << " after the save of "
            << acknowledged << " was reported";
        last = found;
    }
    std::printf("%u kills, %u saves between them\n", rounds, saves);
}

}  // namespace
