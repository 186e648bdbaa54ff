// The SQLite file behind UserDefault: opening it (for writing, else for reading only), the damage
// check, moving a damaged file aside, reading one key and writing the pending changes — and
// telling every failure apart from an empty store.
#include "glint/user_default.h"

#include "glint/log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace glint {

namespace {

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that writing brings (permissions, a full disk, the files a writer needs beside the
// store): the file may still be read by a connection that never writes.
bool mayStillBeRead(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM: return true;
        default: return false;
    }
}

// Only a file that is not there is an empty store: one we may not even look at is not.
bool fileIsAbsent(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// A failed write in words a message can use.
UserDefault::WriteFailure failureOf(int rc, const std::string& path) {
    using F = UserDefault::WriteFailure;
    if (rc == SQLITE_READONLY_DBMOVED || fileIsAbsent(path)) return F::FileGone;
    switch (rc & 0xff) {
        case SQLITE_FULL: return F::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return F::Locked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return F::ReadOnly;
        default: return F::DiskError;
    }
}

bool fileHasContent(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// A rollback journal that still holds a transaction to undo: its header starts with the
// journal's magic (between transactions a kept journal has its header cleared).
bool holdsUnfinishedTransaction(const std::string& journal) {
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char header[8] = {};
    ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    return n == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file: URI for the path, with SQLite's escapes for the characters a URI gives meaning to.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Runs SQL; on failure `why` gets SQLite's own message for it.
int exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) why = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

// A prepared statement. SQLite's message for a failure is only good until the next call on the
// connection (finalising included), so step() keeps it.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc_ != SQLITE_OK) why_ = sqlite3_errmsg(db);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepared() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    int step() {
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) why_ = sqlite3_errmsg(db_);
        return rc;
    }
    const std::string& why() const { return why_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
    std::string why_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

bool UserDefault::connect(bool readWrite, bool immutable, std::string& why) {
    close();
    std::string name = readWrite ? path_ : fileUri(path_, immutable ? "immutable=1" : "mode=ro");
    int flags = readWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                          : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // Extended codes tell a file deleted under the store from other read-only failures.
    sqlite3_extended_result_codes(db_, 1);
    // SQLite opens a file it may not write for reading only.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    return true;
}

void UserDefault::configure() {
    std::string ignored;
    if (!readOnly_) {
        // A journal kept in place between transactions (its header cleared) holds on to the room
        // a commit needs, so a disk that fills up later cannot stop the next save; a store that
        // an earlier build kept in WAL mode is turned into this one. While that cannot be done
        // (another connection, a full disk) the store is used as it is.
        exec(db_, "PRAGMA journal_mode=PERSIST;", ignored);
    }
    exec(db_, "PRAGMA synchronous=FULL;", ignored);
}

int UserDefault::check(std::string& why) {
    Statement check(db_, "PRAGMA quick_check;");
    if (check.prepared() != SQLITE_OK) {
        why = check.why();
        return check.prepared();
    }
    std::string problems;
    int rc;
    while ((rc = check.step()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string line = text ? text : "";
        if (line != "ok" && problems.size() < 300)
            problems += (problems.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE) {
        why = check.why();
        return rc;
    }
    if (problems.empty()) return SQLITE_OK;
    why = problems;
    return SQLITE_CORRUPT;
}

bool UserDefault::open() {
    if (db_) return true;
    std::string why;
    if (!refusal_.empty()) {
        // Another process's folder: read what is there, touch nothing (no journal mode, no
        // damaged file moved aside), and nothing at all is an empty store.
        const bool opened =
            !fileIsAbsent(path_) &&
            ((connect(false, false, why) && check(why) == SQLITE_OK) ||
             (!fileHasContent(path_ + "-wal") && !holdsUnfinishedTransaction(path_ + "-journal") &&
              connect(false, true, why) && check(why) == SQLITE_OK));
        readOnly_ = true;
        if (opened) {
            reportWorking();
        } else if (!fileIsAbsent(path_)) {
            close();
            reportFailure("cannot read " + path_ + ": " + why);
        }
        return opened;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool absentBefore = fileIsAbsent(path_);
        int rc = connect(true, false, why) ? check(why) : SQLITE_CANTOPEN;
        if (rc == SQLITE_OK) {
            configure();
            reportWorking();
            return true;
        }
        if (isDamage(rc)) {
            if (attempt == 0 && moveDamagedAside(why)) continue;
            break;
        }
        if (absentBefore && fileIsAbsent(path_)) {
            // Nothing stored, and nowhere to create the file: an empty store that cannot be
            // written (read-only when its folder refuses writes).
            close();
            readOnly_ = ::access(folderOf(path_).c_str(), W_OK) != 0;
            reportFailure("cannot create " + path_ + ": " + why);
            return false;
        }
        if (!mayStillBeRead(rc)) break;
        // Reading needs no journal, no write and no room on the disk. A store left in WAL mode
        // needs its shared-memory file even for reading; when that cannot be made and no
        // write-ahead log holds anything, the file alone is the whole store.
        if (connect(false, false, why) && check(why) == SQLITE_OK) {
            readOnly_ = true;
            reportWorking();
            return true;
        }
        if (!fileHasContent(path_ + "-wal") && !holdsUnfinishedTransaction(path_ + "-journal") &&
            connect(false, true, why) && check(why) == SQLITE_OK) {
            readOnly_ = true;
            reportWorking();
            return true;
        }
        break;
    }
    close();
    reportFailure("cannot open " + path_ + ": " + why);
    return false;
}

void UserDefault::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool UserDefault::moveDamagedAside(const std::string& why) {
    close();
    // Never over an earlier copy: it may be the one that still holds what was lost.
    std::string aside = path_ + ".damaged";
    for (int n = 2; !fileIsAbsent(aside) && n < 1000; ++n)
        aside = path_ + ".damaged-" + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        reportFailure("cannot move the damaged " + path_ + " aside (" + why +
                      "): " + std::strerror(errno));
        return false;
    }
    logWarning(
        "user defaults: %s is damaged (%s); it is moved to %s and replaced by an empty store",
        path_.c_str(), why.c_str(), aside.c_str());
    damagedCopy_ = aside;
    // A journal or log beside the damaged file belongs to it: it goes along (a copy opened by
    // hand then sees what the file saw) instead of being replayed into the new store.
    for (const char* suffix : {"-journal", "-wal"})
        std::rename((path_ + suffix).c_str(), (aside + suffix).c_str());
    ::unlink((path_ + "-shm").c_str());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading and writing

UserDefault::ReadResult UserDefault::readStored(const std::string& key, Lookup& out) {
    out = Lookup{};
    if (!open()) return fileIsAbsent(path_) ? ReadResult::Missing : ReadResult::Unreadable;
    Statement select(db_, "SELECT value FROM kv WHERE key = ?1;");
    int rc = select.prepared();
    std::string why = select.why();
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(select.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = select.step();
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
            reportWorking();
            return ReadResult::Found;
        }
        if (rc == SQLITE_DONE) return ReadResult::Missing;
        why = select.why();
    } else if (rc == SQLITE_ERROR) {
        // A store nobody has written to yet has no table.
        Statement table(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv';");
        if (table.prepared() == SQLITE_OK && table.step() == SQLITE_DONE)
            return ReadResult::Missing;
    }
    if (isDamage(rc) && refusal_.empty()) {
        moveDamagedAside(why);
    } else {
        reportFailure("cannot read \"" + key + "\" from " + path_ + ": " + why);
        // Opened afresh at the next access, unless another program only holds it for a while.
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) close();
    }
    return ReadResult::Unreadable;
}

bool UserDefault::writePending() {
    if (!refusal_.empty()) {
        writeFailure_ = WriteFailure::Refused;
        reportFailure(path_ + " is not written: " + refusal_);
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Opened for reading only before: writing may work again now.
        if (readOnly_) close();
        if (!open()) {
            writeFailure_ = readOnly_ ? WriteFailure::ReadOnly : WriteFailure::DiskError;
            return false;
        }
        if (readOnly_) {
            writeFailure_ = WriteFailure::ReadOnly;
            reportFailure(path_ + " can only be read: changes stay pending");
            return false;
        }
        std::string why;
        int rc = exec(db_, "BEGIN IMMEDIATE;", why);
        if (rc == SQLITE_OK)
            rc = exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value);",
                      why);
        if (rc == SQLITE_OK) {
            Statement upsert(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2);");
            Statement erase(db_, "DELETE FROM kv WHERE key = ?1;");
            rc = upsert.prepared() != SQLITE_OK ? upsert.prepared() : erase.prepared();
            why = upsert.prepared() != SQLITE_OK ? upsert.why() : erase.why();
            for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
                const std::string& key = it->first;
                Statement& s = std::holds_alternative<std::monostate>(it->second) ? erase : upsert;
                sqlite3_reset(s.get());
                sqlite3_bind_text(s.get(), 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                if (auto* i = std::get_if<int64_t>(&it->second)) {
                    sqlite3_bind_int64(s.get(), 2, *i);
                } else if (auto* d = std::get_if<double>(&it->second)) {
                    sqlite3_bind_double(s.get(), 2, *d);
                } else if (auto* t = std::get_if<std::string>(&it->second)) {
                    sqlite3_bind_text(s.get(), 2, t->data(), static_cast<int>(t->size()),
                                      SQLITE_STATIC);
                }
                rc = s.step();
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
                else why = s.why();
            }
            if (rc == SQLITE_OK) rc = exec(db_, "COMMIT;", why);
        }
        if (rc == SQLITE_OK) {
            pending_.clear();
            writeFailure_ = WriteFailure::None;
            reportWorking();
            return true;
        }
        std::string ignored;
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK;", ignored);
        writeFailure_ = failureOf(rc, path_);
        if (attempt == 0 && isDamage(rc) && moveDamagedAside(why)) continue;
        reportFailure("cannot write " + path_ + ": " + why + "; changes stay pending");
        // Opened afresh for the next try (the file may have been replaced or moved meanwhile),
        // unless another program only holds it for a while.
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) close();
        return false;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reporting: once per failure, not at every access

void UserDefault::reportFailure(const std::string& what) {
    if (what == failure_) return;
    failure_ = what;
    logError("user defaults: %s", what.c_str());
}

void UserDefault::reportWorking() {
    if (failure_.empty()) return;
    failure_.clear();
    logInfo("user defaults: %s works again", path_.c_str());
}

}  // namespace glint
