// Glint file utilities: where files are looked up, where the game may write, and whole-file I/O.
//
// A relative name is resolved against the search paths in order; the first directory holding a
// file of that name wins, and a name found nowhere resolves to itself (so a later open fails
// with the name the caller gave). Absolute names are used as they are. The writable directory
// is a per-user data directory on the desktop (ORVANTA_WRITABLE_DIR overrides it, which the
// tests use); hosts that know better (Android) set it explicitly.
//
// Reads are whole-file and binary, and take files as they are: a read opens without blocking
// (a FIFO or a device never holds the game up), reads only a regular file, and refuses one
// larger than the cap its caller gives for that kind of file (a sparse file of 64 GiB is not
// read into memory). A write replaces only a missing file or a regular one: never a device, a
// FIFO, a folder or a symbolic link that happens to stand at the path. Failures are reported
// through the return value (and an optional error text), never by throwing; the caller decides
// whether to log.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

// ---------------------------------------------------------------------------------------------
// Size caps of the files the game and the tools read, by kind

// Settings, INI and rules files: a few lines each.
inline constexpr size_t kMaxTextFileBytes = size_t(1) << 20;
// Pictures, sprite sheets, fonts, particle descriptions, sounds: the asset pack's largest file
// is a few MB.
inline constexpr size_t kMaxAssetFileBytes = size_t(64) << 20;

class FileUtils {
  public:
    // The process-wide instance every engine module resolves names through.
    static FileUtils& shared();

    // ---------------------------------------------------------------------------------------
    // Search paths

    // Replaces the search paths; each is kept with a trailing '/', an empty entry means the
    // current directory.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds one search path at the end (or at the front, to take precedence over the others). A
    // path already searched stays where it is, or moves to the front when asked to.
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> searchPaths() const;
    // A number that changes whenever the search paths do: what a cache of resolved names checks.
    uint64_t searchPathsVersion() const {
        return searchPathsVersion_.load(std::memory_order_acquire);
    }

    // The full path of a name: absolute names unchanged, relative ones from the first search
    // path holding a regular file of that name, else the name itself.
    std::string fullPathForName(const std::string& name) const;

    // True when the name resolves to an existing regular file.
    bool fileExists(const std::string& name) const;

    // ---------------------------------------------------------------------------------------
    // Writable directory

    // The directory the game may write to, with a trailing '/'; created on first use.
    std::string writablePath() const;
    // Overrides the writable directory (a trailing '/' is added); the directory is created.
    void setWritablePath(const std::string& path);
    // A name under the writable directory, or the name itself when it is absolute.
    std::string writablePathFor(const std::string& name) const;

    // ---------------------------------------------------------------------------------------
    // Whole-file I/O (names resolved with fullPathForName; readFileBytes's rules)

    std::optional<std::vector<uint8_t>> readBytes(const std::string& name,
                                                  std::string* error = nullptr,
                                                  size_t maxBytes = kMaxAssetFileBytes) const;
    std::optional<std::string> readString(const std::string& name, std::string* error = nullptr,
                                          size_t maxBytes = kMaxAssetFileBytes) const;

  private:
    FileUtils() = default;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::atomic<uint64_t> searchPathsVersion_{1};
    mutable std::string writablePath_;
};

// ---------------------------------------------------------------------------------------------
// Path helpers (pure string functions)

// True for names starting with '/' (the only absolute form on the systems we run on).
bool isAbsolutePath(std::string_view path);
// The directory part of a path with its trailing '/', or "" when the path has none.
std::string directoryOf(std::string_view path);
// A file named relative to another file (a texture named by a sheet or a font): the name
// itself when absolute, else the referring file's directory followed by the name.
std::string pathRelativeTo(std::string_view referringFile, std::string_view name);
// The path with the extension of its last component replaced ("a/b.plist" -> "a/b.png"); a
// last component without a '.' gets the extension appended.
std::string replaceExtension(std::string_view path, std::string_view newExtension);

// Whole-file helpers on plain paths (no search-path resolution).

// The bytes of the regular file at path, at most maxBytes of them: opened without blocking, so
// a FIFO or a device is refused at once ("... is a FIFO, not a regular file"), as is a file
// larger than the cap ("... is larger than N bytes") or one there is no memory for.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path,
                                                  std::string* error = nullptr,
                                                  size_t maxBytes = kMaxAssetFileBytes);
// Writes the bytes to path through a temporary file and a rename, so a reader (or a crash)
// sees either the old or the new file, never a torn one. Only a missing file or a regular one
// is replaced: anything else at the path is refused ("refusing to replace ...: it is a FIFO").
bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* error = nullptr);
// What a file of this mode is, in words ("a regular file", "a FIFO", "a symbolic link", ...).
const char* fileKindName(unsigned mode);
// Creates a directory and its missing parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);

}  // namespace glint
