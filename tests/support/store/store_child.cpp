/*
 * Runs a function in a forked child under altered conditions and reports its exit status.
 * runInChild() does the fork and the wait; the other two build on it, changing rights or mounts
 * inside the child so that the test process keeps its own. Only file modes are changed in the
 * parent, before the fork, and put back after the child has ended.
 */
#include "store_child.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

constexpr uid_t kNobody = 65534;

int waitFor(pid_t pid) {
    int status = 0;
    // A failed fork gives -1, which waitpid() would take as "any child".
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Becomes root of a user namespace of its own when not root already, so an ordinary user may
// mount there too.
bool mayMount() {
    if (geteuid() == 0) return true;
    // Both ids are read before unshare(): in the new namespace they have no mapping yet and would
    // read as the overflow id.
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER) != 0) return false;
    // The kernel refuses an unprivileged gid_map until setgroups is denied, so this comes first.
    // Each temporary stream closes at the end of its statement, which keeps the writes in order. A
    // map of "0 1000 1" makes outside user 1000 root inside, for one id.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    return true;
}

}  // namespace

int runInChild(const std::function<int()>& body) {
    // Text still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    // An exit status keeps only the low 8 bits: a body returning 256 would look like 0.
    if (pid == 0) _exit(body());
    return waitFor(pid);
}

int runAsOtherUser(const std::string& folder, const std::function<int()>& body) {
    namespace fs = std::filesystem;
    const bool root = geteuid() == 0;
    // Stays empty for root, so the loop that restores modes then does nothing.
    std::map<fs::path, fs::perms> modes;
    if (!root) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            modes[entry.path()] = entry.status().permissions();
            fs::permissions(
                entry.path(),
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        }
        modes[folder] = fs::status(folder).permissions();
        fs::permissions(folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    int status = runInChild([&] {
        // The order matters: once setuid() has given up root, the groups could no longer be
        // changed.
        if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            std::perror("dropping to nobody");
            return 100;
        }
        return body();
    });
    for (const auto& [path, mode] : modes) fs::permissions(path, mode);
    return status;
}

int runOnSmallDisk(const std::string& folder, uint64_t bytes, const std::function<int()>& body) {
    std::filesystem::create_directories(folder);
    int status = runInChild([&] {
        // mayMount() goes first because a new mount namespace needs its privileges. Making all
        // mounts private keeps the tmpfs from spreading back to the parent's namespace.
        if (!mayMount() || unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return 99;
        std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return 99;
        return body();
    });
    // An exit status cannot be negative, so the child reports 99 and it is translated here; a body
    // must therefore not return 99 itself.
    return status == 99 ? kNoSmallDisk : status;
}
