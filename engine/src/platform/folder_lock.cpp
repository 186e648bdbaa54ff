#include "glint/folder_lock.h"

#include <mutex>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#endif

namespace glint {
namespace {

std::mutex g_mutex;
int g_fd = -1;
std::string g_folder;

std::string lockPathOf(const std::string& folder) {
    if (folder.empty()) return kLockFileName;
    return folder.back() == '/' ? folder + kLockFileName : folder + "/" + kLockFileName;
}

#ifndef __EMSCRIPTEN__
// What the owner writes into the lock file: enough for a person to find the other game.
std::string ownerText() {
    char when[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return "process " + std::to_string(::getpid()) + ", started " + when;
}

std::string readOwner(int fd) {
    char buf[256];
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string text(buf, n > 0 ? size_t(n) : 0);
    text = text.substr(0, text.find('\n'));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}
#endif

}  // namespace

FolderClaim claimFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    FolderClaim claim;
    claim.lockFile = lockPathOf(folder);
#ifdef __EMSCRIPTEN__
    claim.owned = true;
    g_folder = folder;
    return claim;
#else
    if (g_fd >= 0 && g_folder == folder) {
        claim.owned = true;
        return claim;
    }
    if (g_fd >= 0) {
        ::close(g_fd);
        g_fd = -1;
    }
    const char* path = claim.lockFile.c_str();
    // A folder we may only read still has a lock to honour (flock needs no right to write).
    int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        claim.error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return claim;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        claim.error = std::string(path) + " is not a regular file";
        ::close(fd);
        return claim;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) claim.owner = readOwner(fd);
        else claim.error = std::string("cannot lock ") + path + ": " + std::strerror(errno);
        ::close(fd);
        return claim;
    }
    const std::string text = ownerText() + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, text.data(), text.size(), 0);
        (void)ignored;
    }
    g_fd = fd;
    g_folder = folder;
    claim.owned = true;
    return claim;
#endif
}

void releaseFolder() {
    std::lock_guard<std::mutex> lock(g_mutex);
#ifndef __EMSCRIPTEN__
    if (g_fd >= 0) ::close(g_fd);
#endif
    g_fd = -1;
    g_folder.clear();
}

void closeInheritedFolderLock() {
    // A forked child: no other thread of it can hold the mutex, and only its own copy of the
    // descriptor goes.
#ifndef __EMSCRIPTEN__
    if (g_fd >= 0) ::close(g_fd);
#endif
    g_fd = -1;
}

}  // namespace glint
