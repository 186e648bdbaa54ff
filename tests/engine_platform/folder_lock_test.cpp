// One process per data folder: the claim holds against every other process and goes with the
// process that holds it, however that process ends, while helpers it forked live on; a store
// in a folder that another process owns reads and never writes.
#include "glint/folder_lock.h"
#include "glint/user_default.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using glint_test::TempDir;

// Whether another open file of this process could lock the folder's lock file now (as another
// process would see it: flock works per open file).
bool freeForOthers(const std::string& folder) {
    int fd = ::open((folder + "/" + glint::kLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Runs body in a forked child that then waits to be killed; returns its pid once body is done.
pid_t childThat(const std::function<void()>& body) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        body();
        ssize_t ignored = write(ready[1], "x", 1);
        (void)ignored;
        for (;;) pause();
    }
    char c;
    ssize_t ignored = read(ready[0], &c, 1);
    (void)ignored;
    close(ready[0]);
    close(ready[1]);
    return pid;
}

void killChild(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(FolderLock, OneProcessOwnsAFolderUntilItEndsHoweverItEnds) {
    TempDir dir;
    glint::FolderClaim mine = glint::claimFolder(dir.path());
    ASSERT_TRUE(mine.owned) << mine.error;
    EXPECT_TRUE(glint::claimFolder(dir.path()).owned) << "claiming one's own folder again";
    EXPECT_FALSE(freeForOthers(dir.path()));
    glint::releaseFolder();
    EXPECT_TRUE(freeForOthers(dir.path()));

    // Another process holds it: the claim is refused and names that process.
    pid_t other = childThat([&] { glint::claimFolder(dir.path()); });
    glint::FolderClaim refused = glint::claimFolder(dir.path());
    EXPECT_FALSE(refused.owned);
    EXPECT_TRUE(refused.error.empty()) << refused.error;
    EXPECT_EQ(refused.owner.rfind("process " + std::to_string(other) + ", started ", 0), 0u)
        << refused.owner;
    // Killed: the system lets the folder go at once.
    killChild(other);
    EXPECT_TRUE(glint::claimFolder(dir.path()).owned);
    glint::releaseFolder();
}

TEST(FolderLock, AHelperForkedByTheGameDoesNotKeepItsFolder) {
    TempDir dir;
    // The game claims and forks a helper that lives on; then the game dies.
    int helperPipe[2];
    ASSERT_EQ(pipe(helperPipe), 0);
    pid_t game = childThat([&] {
        glint::claimFolder(dir.path());
        if (fork() == 0) {
            glint::closeInheritedFolderLock();
            const pid_t self = getpid();
            ssize_t ignored = write(helperPipe[1], &self, sizeof self);
            (void)ignored;
            for (;;) pause();
        }
    });
    pid_t helper = -1;
    ASSERT_EQ(read(helperPipe[0], &helper, sizeof helper), ssize_t(sizeof helper));
    close(helperPipe[0]);
    close(helperPipe[1]);
    EXPECT_FALSE(glint::claimFolder(dir.path()).owned);
    killChild(game);
    EXPECT_EQ(kill(helper, 0), 0) << "the helper lives on";
    EXPECT_TRUE(glint::claimFolder(dir.path()).owned) << "the helper kept the folder";
    glint::releaseFolder();
    kill(helper, SIGKILL);
}

TEST(FolderLock, AStoreInAFolderOfAnotherProcessReadsAndNeverWrites) {
    TempDir dir;
    const std::string path = dir.file("UserDefault.sqlite");
    {
        glint::UserDefault store(path);
        store.setString("data", "the owner's record");
        ASSERT_TRUE(store.flush());
    }
    const auto before = std::filesystem::last_write_time(path);
    const auto size = std::filesystem::file_size(path);
    {
        glint::UserDefault store(path, "the folder is another game's");
        EXPECT_TRUE(store.writesRefused());
        EXPECT_TRUE(store.readOnly());
        EXPECT_EQ(store.getString("data"), "the owner's record");
        store.setString("data", "the second game's record");
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.lastWriteFailure(), glint::UserDefault::WriteFailure::Refused);
        // What it holds in memory it still reads back.
        EXPECT_EQ(store.getString("data"), "the second game's record");
    }
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(glint::UserDefault(path).getString("data"), "the owner's record");

    // A damaged store there is not moved aside: the folder is not this process's to change.
    {
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        std::fputs("this is no store", f);
        std::fclose(f);
    }
    {
        glint::UserDefault store(path, "the folder is another game's");
        std::string text;
        EXPECT_EQ(store.readString("data", text), glint::UserDefault::ReadResult::Unreadable);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

}  // namespace
