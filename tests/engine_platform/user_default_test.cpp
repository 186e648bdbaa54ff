/*
 * Exercises a key-value store that keeps typed values in an SQLite file and holds changes in
 * memory until flush() or the closing of the store writes them. Durability is judged from outside:
 * a child process writes and dies without running destructors, then a second store on the same
 * path shows what was kept. The damage and fault tests set up the log capture first, then open or
 * flush a store on a bad file or disk, and check both the logged text and how the store behaves
 * afterwards.
 */
#include "glint/user_default.h"

#include "faulty_disk.h"
#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>

using glint::LogLevel;
using glint::UserDefault;
using glint_test::LogCapture;
using glint_test::TempDir;

namespace {

// Runs body in a child process that ends with _exit, so no destructor runs: what the parent
// sees afterwards is exactly what reached the disk.
template <class Body>
void inChildProcess(Body body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A body that returns normally counts as success. To report a failure it must call _exit
        // with a nonzero code itself, because gtest failures recorded in the child never reach the
        // parent's results.
        body();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The letter repeats every 26 records, the number does not: recordFor(3) and recordFor(29) are
// both filled with 'd' but start differently, so a mixed-up record is still noticed.
std::string recordFor(int i) {
    return "record-" + std::to_string(i) + std::string(3000, 'a' + i % 26);
}

TEST(UserDefault, TypedValuesAndConversions) {
    TempDir dir;
    UserDefault store(dir.file("ud.sqlite"));
    store.setBool("b", true);
    store.setInt("i", -42);
    store.setFloat("f", 0.25f);
    store.setDouble("d", 1.0 / 3.0);
    // The explicit length of 8 keeps the embedded NUL; built from the literal alone, the string
    // would end at "with".
    store.setString("s", std::string("with\0nul", 8));
    store.setString("num", "17 apples");

    for (bool flushed : {false, true}) {
        SCOPED_TRACE(flushed ? "after flush" : "pending");
        EXPECT_TRUE(store.getBool("b"));
        EXPECT_EQ(store.getInt("i"), -42);
        EXPECT_EQ(store.getFloat("f"), 0.25f);
        EXPECT_EQ(store.getDouble("d"), 1.0 / 3.0);
        EXPECT_EQ(store.getString("s"), std::string("with\0nul", 8));
        // Cross-type reads convert instead of failing.
        EXPECT_EQ(store.getString("i"), "-42");
        EXPECT_EQ(store.getInt("num"), 17);
        EXPECT_EQ(store.getInt("d"), 0);
        EXPECT_TRUE(store.getBool("i"));
        // Missing keys give the caller's default.
        EXPECT_EQ(store.getInt("missing", 7), 7);
        EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
        EXPECT_FALSE(store.contains("missing"));
        // Flushing at the end of the body is what makes the first pass read pending values and the
        // second pass read the same values with nothing pending.
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.pendingCount(), 0u);
    }
    // The value -42 was already flushed, so getting the default of 5 here shows that a pending
    // removal hides the stored value before the next flush.
    store.remove("i");
    EXPECT_EQ(store.getInt("i", 5), 5);
    store.flush();
    EXPECT_FALSE(store.contains("i"));
}

TEST(UserDefault, FlushedValuesSurviveInANewProcessUnflushedOnesDoNot) {
    TempDir dir;
    std::string path = dir.file("ud.sqlite");
    {
        // This block closes the store before the fork below; an open SQLite connection must not be
        // carried into a child process.
        UserDefault store(path);
        store.setString("data", "old");
        store.flush();
    }
    inChildProcess([&] {
        UserDefault store(path);
        store.setString("data", recordFor(3));
        store.setInt("lives", 6);
        store.setBool("rate_never", true);
        store.flush();
        store.setInt("lives", 5);  // never flushed: the process "crashes" below
        store.setString("late", "x");
        _exit(0);
    });
    inChildProcess([&] {
        UserDefault store(path);
        if (store.getString("data") != recordFor(3)) _exit(1);
        if (store.getInt("lives") != 6 || !store.getBool("rate_never") || store.contains("late"))
            _exit(2);
    });
    // Closing flushes what is pending.
    {
        UserDefault store(path);
        store.setInt("lives", 4);
    }
    UserDefault store(path);
    EXPECT_EQ(store.getInt("lives"), 4);
}

TEST(UserDefault, KilledWhileFlushingLeavesAConsistentStore) {
    TempDir dir;
    std::string path = dir.file("ud.sqlite");
    // The child sends each i through this pipe only after its flush has returned, so a number the
    // parent has read stands for a finished flush.
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(progress[0]);
        UserDefault store(path);
        for (int i = 1;; ++i) {
            store.setInt("n", i);
            store.setString("data", recordFor(i));
            store.flush();
            if (write(progress[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // Without closing the parent's copy of the write end, read would block forever instead of
    // reporting end of file if the child died early.
    close(progress[1]);
    int acknowledged = 0, i = 0;
    while (acknowledged < 40 && read(progress[0], &i, sizeof i) == sizeof i) acknowledged = i;
    // The child does not wait for the parent, so the kill can land anywhere in a later flush. With
    // 40 acknowledged and the kill during flush 43, n may be 42 or 43, but the data must belong to
    // that same n.
    kill(pid, SIGKILL);
    // Reaping the child first makes sure it has let go of the file before the parent opens it.
    waitpid(pid, nullptr, 0);
    close(progress[0]);

    UserDefault store(path);
    int n = store.getInt("n");
    // Every acknowledged flush is on disk, and both keys come from the same flush.
    EXPECT_GE(n, acknowledged);
    EXPECT_EQ(store.getString("data"), recordFor(n));
}

TEST(UserDefault, DamagedStoreIsReplacedByAnEmptyOne) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
    } cases[] = {
        {"not a database",
         [](const std::string& p) { glint_test::writeFile(p, std::string(5000, 'z')); }},
        {"truncated", [](const std::string& p) { std::filesystem::resize_file(p, 4096 + 100); }},
        {"scribbled pages",
         [](const std::string& p) {
             // Opening for both in and out overwrites in place, where out alone would truncate the
             // file. Bytes 4096 to 12287 are spoiled, while the SQLite header at the start stays
             // intact.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             f << std::string(8192, '\xa5');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.file("ud.sqlite");
        {
            UserDefault store(path);
            // About 600,000 bytes of records make the file reach well past the offsets that the
            // damage functions cut or overwrite.
            for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), recordFor(i));
            ASSERT_TRUE(store.flush());
        }
        c.damage(path);

        LogCapture log;
        UserDefault store(path);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "damaged")) << c.name;
        EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
        EXPECT_EQ(store.getString("key7", "gone"), "gone");
        store.setInt("fresh", 1);
        EXPECT_TRUE(store.flush());
        UserDefault reopened(dir.file("ud.sqlite"));
        EXPECT_EQ(reopened.getInt("fresh"), 1);
    }
}

TEST(UserDefault, FailuresAreLoggedInSQLitesOwnWords) {
    struct Case {
        const char* what;
        LogLevel level;
        const char* words;  // SQLite's, or its integrity check's
        void (*fail)(UserDefault& store, FaultyDisk& disk, const std::string& path);
    };
    const Case cases[] = {
        {"a write on a full disk", LogLevel::Error, "database or disk is full",
         [](UserDefault& store, FaultyDisk& disk, const std::string&) {
             disk.limitTo(1);
             store.setString("k", "v");
             EXPECT_FALSE(store.flush());
         }},
        {"a write that fails", LogLevel::Error, "disk I/O error",
         [](UserDefault& store, FaultyDisk& disk, const std::string&) {
             disk.failWrites(true);
             store.setString("k", "v");
             EXPECT_FALSE(store.flush());
         }},
        {"a file that is not a database", LogLevel::Warning, "file is not a database",
         [](UserDefault&, FaultyDisk&, const std::string& path) {
             glint_test::writeFile(path, std::string(5000, 'z'));
             UserDefault again(path);
         }},
        {"scribbled pages", LogLevel::Warning, "database main",
         [](UserDefault& store, FaultyDisk&, const std::string& path) {
             for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), recordFor(i));
             ASSERT_TRUE(store.flush());
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             f << std::string(8192, '\xa5');
             // Closing pushes the buffered bytes into the file; otherwise the store opened next
             // could still see intact pages.
             f.close();
             UserDefault again(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        FaultyDisk disk;
        std::string path = dir.file("ud.sqlite");
        LogCapture log;
        {
            UserDefault store(path);
            c.fail(store, disk, path);
            // The faults are reset inside the block, before the store is destroyed, because
            // closing it flushes whatever is still pending.
            disk.limitTo(0);
            disk.failWrites(false);
        }
        std::string logged;
        for (const auto& e : log.entries) logged += e.text + "\n";
        EXPECT_TRUE(log.contains(c.level, c.words)) << logged;
        // "not an error" is SQLite's text for a success code; it would show up if the message were
        // fetched after the failing call's error had been replaced.
        EXPECT_FALSE(log.contains(c.level, "not an error")) << logged;
    }
}

TEST(UserDefault, UnwritableLocationKeepsChangesPending) {
    LogCapture log;
    // Nothing can be created under /proc, even by root, so this path fails whoever runs the tests.
    UserDefault store("/proc/no-such-dir/ud.sqlite");
    store.setInt("k", 3);
    EXPECT_EQ(store.getInt("k"), 3);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.pendingCount(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot"));
}

}  // namespace
