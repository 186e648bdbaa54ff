// Glint user-default store: a small persistent key -> typed value map (bool, int, float, double,
// string) that survives restarts and crashes.
//
// Depends on: SQLite (one table `kv(key PRIMARY KEY, value)`, the value kept with its own SQLite
// type), file utilities (the store lives in the writable directory).
//
// Durability contract:
// - set… changes what get… returns at once, but only in memory.
// - flush() writes every pending change in ONE transaction (WAL journal, synchronous=FULL), so
//   when flush() returns the changes are on disk, and a crash at any moment leaves every key at
//   its value of the last completed flush: never a torn value, never half of a flush.
// - Closing the store (destructor, closeShared) flushes what is pending.
// - A store file that is damaged or not a database is moved aside (name + ".damaged") and
//   replaced by an empty store with a logged warning; a flush that cannot write keeps its changes
//   pending and retries at the next flush.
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

    // Opens (or creates) a store at an explicit path.
    explicit UserDefault(std::string path);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Values of another stored type are converted (an int read as a string gives its decimal
    // text, a string read as a number gives its leading number or 0); a missing key gives def.
    bool getBool(const std::string& key, bool def = false);
    int getInt(const std::string& key, int def = 0);
    float getFloat(const std::string& key, float def = 0.f);
    double getDouble(const std::string& key, double def = 0.0);
    std::string getString(const std::string& key, const std::string& def = {});
    bool contains(const std::string& key);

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
    const std::string& path() const { return path_; }

  private:
    // A pending change: a value, or monostate for a removal.
    using Value = std::variant<std::monostate, int64_t, double, std::string>;
    struct Lookup;

    bool open();
    void close();
    void replaceDamagedStore(const char* why);
    bool readStored(const std::string& key, Lookup& out);
    bool lookup(const std::string& key, Lookup& out);
    void setValue(const std::string& key, Value value);
    bool writePending();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> pending_;
    mutable std::mutex mutex_;
};

}  // namespace glint
