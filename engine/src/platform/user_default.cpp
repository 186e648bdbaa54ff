#include "glint/user_default.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <sqlite3.h>

#include <unistd.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace glint {

struct UserDefault::Lookup {
    enum Kind { Missing, Integer, Real, Text } kind = Missing;
    int64_t i = 0;
    double d = 0.0;
    std::string s;
};

namespace {

std::unique_ptr<UserDefault>& sharedStore() {
    static std::unique_ptr<UserDefault> store;
    return store;
}
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A leading decimal number of a text ("12abc" -> 12, "x" -> 0), the way a number stored as text
// is read back.
double leadingNumber(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return std::isfinite(v) ? v : 0.0;
}

int64_t clampToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int64_t>(v);
}

std::string realToText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepared() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared instance

UserDefault& UserDefault::shared() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    auto& store = sharedStore();
    if (!store)
        store = std::make_unique<UserDefault>(FileUtils::shared().writablePathFor(kFileName));
    return *store;
}

void UserDefault::closeShared() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedStore().reset();
}

// ---------------------------------------------------------------------------------------------
// Opening, closing, recovery

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    std::lock_guard<std::mutex> lock(mutex_);
    open();
}

UserDefault::~UserDefault() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_.empty() && !writePending())
        logError("user defaults: %zu change(s) could not be written to %s", pending_.size(),
                 path_.c_str());
    close();
}

bool UserDefault::open() {
    if (db_) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 2000);
            // synchronous=FULL makes every commit durable when it returns; WAL keeps a commit
            // atomic without rewriting the main file in place.
            rc =
                sqlite3_exec(db_,
                             "PRAGMA journal_mode=WAL;"
                             "PRAGMA synchronous=FULL;"
                             "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value);",
                             nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            Statement check(db_, "PRAGMA quick_check;");
            rc = check.prepared();
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(check.get());
                if (rc == SQLITE_ROW) {
                    const auto* text = sqlite3_column_text(check.get(), 0);
                    rc = text && std::string(reinterpret_cast<const char*>(text)) == "ok"
                             ? SQLITE_OK
                             : SQLITE_CORRUPT;
                }
            }
        }
        if (rc == SQLITE_OK) return true;
        if (attempt == 0 && isDamage(rc)) {
            replaceDamagedStore(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
            continue;
        }
        logError("user defaults: cannot open %s: %s", path_.c_str(),
                 db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        close();
        return false;
    }
    return false;
}

void UserDefault::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void UserDefault::replaceDamagedStore(const char* why) {
    logWarning(
        "user defaults: %s is damaged (%s); it is moved to %s.damaged and replaced by an empty "
        "store",
        path_.c_str(), why ? why : "unknown error", path_.c_str());
    close();
    std::string aside = path_ + ".damaged";
    if (std::rename(path_.c_str(), aside.c_str()) != 0) ::unlink(path_.c_str());
    // A journal left beside a damaged file belongs to it; replaying it into the new store would
    // mix the two.
    ::unlink((path_ + "-wal").c_str());
    ::unlink((path_ + "-shm").c_str());
    ::unlink((path_ + "-journal").c_str());
}

// ---------------------------------------------------------------------------------------------
// Reading

bool UserDefault::readStored(const std::string& key, Lookup& out) {
    out = Lookup{};
    if (!open()) return false;
    Statement select(db_, "SELECT value FROM kv WHERE key = ?1;");
    int rc = select.prepared();
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(select.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = sqlite3_step(select.get());
        if (rc == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            switch (sqlite3_column_type(s, 0)) {
                case SQLITE_INTEGER:
                    out.kind = Lookup::Integer;
                    out.i = sqlite3_column_int64(s, 0);
                    break;
                case SQLITE_FLOAT:
                    out.kind = Lookup::Real;
                    out.d = sqlite3_column_double(s, 0);
                    break;
                case SQLITE_NULL: out.kind = Lookup::Missing; break;
                default: {
                    out.kind = Lookup::Text;
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
                    out.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
                }
            }
            return true;
        }
        if (rc == SQLITE_DONE) return true;
    }
    if (isDamage(rc)) {
        replaceDamagedStore(sqlite3_errmsg(db_));
        open();
    } else {
        logError("user defaults: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
    }
    return false;
}

bool UserDefault::lookup(const std::string& key, Lookup& out) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return readStored(key, out) && out.kind != Lookup::Missing;
    out = Lookup{};
    if (auto* i = std::get_if<int64_t>(&it->second)) {
        out.kind = Lookup::Integer;
        out.i = *i;
    } else if (auto* d = std::get_if<double>(&it->second)) {
        out.kind = Lookup::Real;
        out.d = *d;
    } else if (auto* s = std::get_if<std::string>(&it->second)) {
        out.kind = Lookup::Text;
        out.s = *s;
    }
    return out.kind != Lookup::Missing;
}

bool UserDefault::contains(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    return lookup(key, v);
}

bool UserDefault::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    if (!lookup(key, v)) return def;
    switch (v.kind) {
        case Lookup::Integer: return v.i != 0;
        case Lookup::Real: return v.d != 0.0;
        case Lookup::Text: return v.s == "true" || leadingNumber(v.s) != 0.0;
        default: return def;
    }
}

int UserDefault::getInt(const std::string& key, int def) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    if (!lookup(key, v)) return def;
    switch (v.kind) {
        case Lookup::Integer: return static_cast<int>(clampToInt(static_cast<double>(v.i)));
        case Lookup::Real: return static_cast<int>(clampToInt(v.d));
        case Lookup::Text: return static_cast<int>(clampToInt(leadingNumber(v.s)));
        default: return def;
    }
}

double UserDefault::getDouble(const std::string& key, double def) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    if (!lookup(key, v)) return def;
    switch (v.kind) {
        case Lookup::Integer: return static_cast<double>(v.i);
        case Lookup::Real: return v.d;
        case Lookup::Text: return leadingNumber(v.s);
        default: return def;
    }
}

float UserDefault::getFloat(const std::string& key, float def) {
    return static_cast<float>(getDouble(key, def));
}

std::string UserDefault::getString(const std::string& key, const std::string& def) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    if (!lookup(key, v)) return def;
    switch (v.kind) {
        case Lookup::Integer: return std::to_string(v.i);
        case Lookup::Real: return realToText(v.d);
        case Lookup::Text: return v.s;
        default: return def;
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

void UserDefault::setValue(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_[key] = std::move(value);
}

void UserDefault::setBool(const std::string& key, bool value) {
    setValue(key, int64_t{value ? 1 : 0});
}
void UserDefault::setInt(const std::string& key, int value) { setValue(key, int64_t{value}); }
void UserDefault::setFloat(const std::string& key, float value) {
    setValue(key, static_cast<double>(value));
}
void UserDefault::setDouble(const std::string& key, double value) { setValue(key, value); }
void UserDefault::setString(const std::string& key, const std::string& value) {
    setValue(key, value);
}
void UserDefault::remove(const std::string& key) { setValue(key, std::monostate{}); }

size_t UserDefault::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) return true;
    if (writePending()) return true;
    logError("user defaults: flush of %zu change(s) to %s failed; they stay pending",
             pending_.size(), path_.c_str());
    return false;
}

bool UserDefault::writePending() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open()) return false;
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            Statement upsert(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2);");
            Statement erase(db_, "DELETE FROM kv WHERE key = ?1;");
            rc = upsert.prepared() != SQLITE_OK ? upsert.prepared() : erase.prepared();
            for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
                const std::string& key = it->first;
                sqlite3_stmt* s =
                    std::holds_alternative<std::monostate>(it->second) ? erase.get() : upsert.get();
                sqlite3_reset(s);
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (auto* i = std::get_if<int64_t>(&it->second)) {
                    sqlite3_bind_int64(s, 2, *i);
                } else if (auto* d = std::get_if<double>(&it->second)) {
                    sqlite3_bind_double(s, 2, *d);
                } else if (auto* t = std::get_if<std::string>(&it->second)) {
                    sqlite3_bind_text(s, 2, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
                }
                rc = sqlite3_step(s);
                rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            }
            if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            pending_.clear();
            return true;
        }
        std::string message = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        if (attempt == 0 && isDamage(rc)) {
            replaceDamagedStore(message.c_str());
            continue;
        }
        logError("user defaults: cannot write %s: %s", path_.c_str(), message.c_str());
        return false;
    }
    return false;
}

}  // namespace glint
