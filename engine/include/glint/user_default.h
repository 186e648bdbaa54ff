// Glint user-default store: a small persistent key -> typed value map (bool, int, float, double,
// string) that survives restarts, crashes and a disk that fills up.
//
// Depends on: SQLite (one table `kv(key PRIMARY KEY, value)`, the value kept with its own SQLite
// type), file utilities (the store lives in the writable directory).
//
// Durability contract:
// - set… changes what get… returns at once, but only in memory.
// - flush() writes every pending change in ONE transaction (rollback journal kept in place,
//   synchronous=FULL), so when flush() returns the changes are on disk, and a crash at any moment
//   leaves every key at its value of the last completed flush: never a torn value, never half of
//   a flush. The journal keeps its room between flushes, so once a flush fit on the disk the
//   next ones of the same size fit too, however full the disk gets.
// - A flush that cannot write keeps its changes pending; the next flush (and closing) tries
//   again.
// - Closing the store (destructor, closeShared) flushes what is pending.
//
// Faults, and what a reader sees:
// - A store that cannot be opened or read (locked by another program, an I/O error, a file this
//   process may not read) is not an empty store: readString() says Unreadable, and every access
//   tries again. The typed getters give their default then, as for a missing key.
// - A store whose file or folder refuses writes is opened for reading only (readOnly()); its
//   values read as stored, and every flush fails until writing works again.
// - A store file that is damaged or not a database is moved aside (name + ".damaged", or
//   ".damaged-2" and so on: an earlier copy is never overwritten) and replaced by an empty store,
//   with a logged warning.
// - A store whose folder another process owns (folder_lock.h) is opened for reading only and
//   never written, not even to move a damaged file aside: writesRefused() says so, and every
//   flush fails, keeping its changes in memory.
// - A failure is logged once, not at every access; the log says when the store works again.
//
// Thread-safe: the host's bridge may write a flag from another thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

struct sqlite3;

namespace glint {

class UserDefault {
  public:
    // The store of the game: "UserDefault.sqlite" in the writable directory, opened on first use.
    static UserDefault& shared();
    // Flushes and closes the shared store; the next shared() opens it again.
    static void closeShared();
    // The file name of the shared store inside the writable directory.
    static constexpr const char* kFileName = "UserDefault.sqlite";
    // The shared store, from its next opening on, reads but never writes: another process owns
    // its folder (`why` is what the log says). Empty lifts it (tests).
    static void refuseSharedWrites(std::string why);

    // Opens (or creates) a store at an explicit path; with a reason in writesRefusedBecause it
    // only ever reads it.
    explicit UserDefault(std::string path, std::string writesRefusedBecause = {});
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Values of another stored type are converted (an int read as a string gives its decimal
    // text, a string read as a number gives its leading number or 0); a missing key, or a store
    // that cannot be read, gives def.
    bool getBool(const std::string& key, bool def = false);
    int getInt(const std::string& key, int def = 0);
    float getFloat(const std::string& key, float def = 0.f);
    double getDouble(const std::string& key, double def = 0.0);
    std::string getString(const std::string& key, const std::string& def = {});
    bool contains(const std::string& key);

    // What a read found: for a caller that must not take a store it could not read for one
    // without the key (and so, say, start a new player over a saved one).
    enum class ReadResult { Found, Missing, Unreadable };
    // The value under key as text (getString's conversions) into out; out is emptied otherwise.
    ReadResult readString(const std::string& key, std::string& out);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    // Removes the key (at the next flush on disk).
    void remove(const std::string& key);

    // Writes every pending change durably; true when nothing is left pending.
    bool flush();
    // Number of changes waiting for flush().
    size_t pendingCount() const;
    // True while the store can only be read: its file or its folder refuses writes.
    bool readOnly() const;
    // True when this store never writes (its folder is another process's); readOnly() too.
    bool writesRefused() const { return !refusal_.empty(); }
    // Why the last flush failed, for a message in words; None once a flush worked.
    enum class WriteFailure { None, DiskFull, Locked, FileGone, ReadOnly, DiskError, Refused };
    WriteFailure lastWriteFailure() const;
    // Where a damaged store file was moved in this store's life, "" when none was.
    std::string damagedCopy() const;
    const std::string& path() const { return path_; }

  private:
    // A pending change: a value, or monostate for a removal.
    using Value = std::variant<std::monostate, int64_t, double, std::string>;
    // A value as read, from the pending changes or from disk.
    struct Lookup {
        enum Kind { Missing, Integer, Real, Text } kind = Missing;
        int64_t i = 0;
        double d = 0.0;
        std::string s;
    };

    // user_default_file.cpp: the SQLite file.
    bool open();
    bool connect(bool readWrite, bool immutable, std::string& why);
    void configure();
    int check(std::string& why);
    bool moveDamagedAside(const std::string& why);
    void close();
    ReadResult readStored(const std::string& key, Lookup& out);
    bool writePending();
    void reportFailure(const std::string& what);
    void reportWorking();

    ReadResult lookup(const std::string& key, Lookup& out);
    void setValue(const std::string& key, Value value);

    std::string path_;
    const std::string refusal_;  // why nothing is written, empty when writes are allowed
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    std::string failure_;  // the failure logged last, empty while the store works
    WriteFailure writeFailure_ = WriteFailure::None;
    std::string damagedCopy_;
    std::map<std::string, Value> pending_;
    mutable std::mutex mutex_;
};

}  // namespace glint
