#include "glint/file_utils.h"

#include "glint/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace glint {
namespace {

// An empty path stays empty: adding a slash would turn the working directory into the root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The per-user data directory of the desktop, following the XDG convention.
std::string defaultWritablePath() {
    if (const char* over = std::getenv("ORVANTA_WRITABLE_DIR"); over && *over) return over;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::string(xdg) + "/orvanta-burst";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/orvanta-burst";
    return "./orvanta-burst-data";
}

// Call this before close() or unlink(), which may overwrite errno.
std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withTrailingSlash(p));
    searchPathsVersion_.fetch_add(1, std::memory_order_release);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string p = withTrailingSlash(path);
    // A folder is searched once. Every session that opens the asset pack adds it, and a process
    // that runs many (a difficulty run's worker, the tests, a fuzzer) would otherwise grow the
    // list by one each time, and every name that is found nowhere would cost one more look.
    auto at = std::find(searchPaths_.begin(), searchPaths_.end(), p);
    if (at != searchPaths_.end()) {
        if (!front || at == searchPaths_.begin()) return;
        searchPaths_.erase(at);
    }
    if (front) searchPaths_.insert(searchPaths_.begin(), p);
    else searchPaths_.push_back(p);
    searchPathsVersion_.fetch_add(1, std::memory_order_release);
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

// The first directory that holds a regular file wins: with "hd/" and "base/", "a.png" gives
// "hd/a.png" if present, else "base/a.png". A name found nowhere comes back unchanged, so a later
// open tries it from the working directory and its error names it.
std::string FileUtils::fullPathForName(const std::string& name) const {
    if (name.empty() || isAbsolutePath(name)) return name;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return name;
}

bool FileUtils::fileExists(const std::string& name) const {
    return !name.empty() && isRegularFile(fullPathForName(name));
}

// The default is worked out at the first call and kept, even when the directory cannot be created,
// so the warning is not repeated at each call.
std::string FileUtils::writablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (writablePath_.empty()) {
        writablePath_ = withTrailingSlash(defaultWritablePath());
        if (!makeDirectories(writablePath_))
            logWarning("cannot create the writable directory %s", writablePath_.c_str());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path stays empty, which makes the next writablePath() choose the default again.
    writablePath_ = withTrailingSlash(path);
    if (!writablePath_.empty() && !makeDirectories(writablePath_))
        logWarning("cannot create the writable directory %s", writablePath_.c_str());
}

std::string FileUtils::writablePathFor(const std::string& name) const {
    if (isAbsolutePath(name)) return name;
    // writablePath() takes mutex_ itself, so this must not run with the lock held. Folders inside
    // the name are not created.
    return writablePath() + name;
}

std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& name,
                                                         std::string* error,
                                                         size_t maxBytes) const {
    if (name.empty()) {
        if (error) *error = "empty file name";
        return std::nullopt;
    }
    return readFileBytes(fullPathForName(name), error, maxBytes);
}

std::optional<std::string> FileUtils::readString(const std::string& name, std::string* error,
                                                 size_t maxBytes) const {
    auto bytes = readBytes(name, error, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// ---------------------------------------------------------------------------------------------

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

// Keeps the slash so that a name can be appended directly: "ui/main.json" gives "ui/" and
// "main.json" gives an empty text.
std::string directoryOf(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash + 1));
}

std::string pathRelativeTo(std::string_view referringFile, std::string_view name) {
    if (isAbsolutePath(name)) return std::string(name);
    return directoryOf(referringFile) + std::string(name);
}

// The new extension brings its own dot: with ".png", "x.tar.gz" becomes "x.tar.png", "a.b/c"
// becomes "a.b/c.png" and ".cfg" becomes ".cfg.png".
std::string replaceExtension(std::string_view path, std::string_view newExtension) {
    size_t slash = path.rfind('/');
    size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    // A dot in a directory name, or a leading dot of a hidden file, is not an extension.
    if (dot == std::string_view::npos || dot < start || dot == start)
        return std::string(path) + std::string(newExtension);
    return std::string(path.substr(0, dot)) + std::string(newExtension);
}

const char* fileKindName(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG: return "a regular file";
        case S_IFDIR: return "a folder";
        case S_IFLNK: return "a symbolic link";
        case S_IFIFO: return "a FIFO";
        case S_IFCHR: return "a character device";
        case S_IFBLK: return "a block device";
        case S_IFSOCK: return "a socket";
        default: return "not a regular file";
    }
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path, std::string* error,
                                                  size_t maxBytes) {
    // Every refusal reads "cannot read PATH: why", one line.
    auto refuse = [&](const std::string& why, int fd) {
        if (error) *error = "cannot read " + path + ": " + why;
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO without a writer (or a device that waits) must not hang; a
    // regular file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refuse(std::strerror(errno), -1);
    struct stat st;
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno), fd);
    if (!S_ISREG(st.st_mode))
        return refuse(std::string("it is ") + fileKindName(st.st_mode) + ", not a regular file",
                      fd);
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) return refuse(tooLarge, fd);
    std::vector<uint8_t> data;
    try {
        data.reserve(static_cast<size_t>(st.st_size));
        uint8_t chunk[65536];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                return refuse(std::strerror(errno), fd);
            }
            if (n == 0) break;
            // A file that grows while it is read is held to the cap as well.
            if (data.size() + static_cast<size_t>(n) > maxBytes) return refuse(tooLarge, fd);
            data.insert(data.end(), chunk, chunk + n);
        }
    } catch (const std::bad_alloc&) {
        return refuse("not enough memory", fd);
    }
    ::close(fd);
    return data;
}

namespace {

// A temporary file of our own beside the target: O_EXCL | O_NOFOLLOW, so a name that someone
// else made (a symbolic link planted there) is never written through. A stale one of an
// earlier run with the same process id is removed first.
int createTemporary(const std::string& temp) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
        fd = ::open(temp.c_str(), flags, 0644);
    return fd;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* error) {
    // The rename replaces whatever directory entry stands at the path: a device node, a FIFO
    // or a link there would be lost (and nothing written where the caller meant).
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error)
            *error = "refusing to replace " + path + ": it is " + fileKindName(st.st_mode) +
                     ", not a regular file";
        return false;
    }
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = createTemporary(temp);
    if (fd < 0) {
        if (error) *error = errnoText("cannot create", temp);
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = errnoText("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Closed whether or not the sync worked: a failed fsync must not leak the descriptor.
    bool synced = ::fsync(fd) == 0;
    if (!synced && error) *error = errnoText("cannot sync", temp);
    if (::close(fd) != 0 && synced) {
        synced = false;
        if (error) *error = errnoText("cannot close", temp);
    }
    if (!synced) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = errnoText("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the directory entry is on disk.
    std::string dir = directoryOf(path);
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Creates each prefix in turn: "/x/y" tries "/x", then "/x/y", skipping the empty piece before the
// first slash.
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string current;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        current = path.substr(0, next);
        if (!current.empty() && ::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        pos = next + 1;
    }
    // mkdir() also gives EEXIST for a plain file of that name, so the full path is checked to be a
    // directory.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace glint
