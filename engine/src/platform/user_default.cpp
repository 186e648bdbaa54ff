/*
 * Keeps typed key/value settings over a store file, holding changes in memory until they are
 * saved. Setters put values in pending_; reads look there first and then in the file through
 * readStored(), so a change is visible at once. flush() and the destructor hand pending_ to
 * writePending(). mutex_ is not recursive: lookup() expects it held, and methods built on another
 * locking method must not take it themselves. A second mutex guards the shared instance, which
 * shared() creates on demand and closeShared() destroys.
 */
#include "glint/user_default.h"

#include "glint/decimal_text.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace glint {

namespace {

// Hold sharedMutex() while using this or sharedRefusal(); neither locks by itself.
std::unique_ptr<UserDefault>& sharedStore() {
    static std::unique_ptr<UserDefault> store;
    return store;
}
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}
std::string& sharedRefusal() {
    static std::string why;
    return why;
}

// A leading decimal number of a text ("12abc" -> 12, "x" -> 0), the way a number stored as text
// is read back.
double leadingNumber(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Overflow and spelled-out infinities or NaN also end as 0: "1e999" parses to infinity, so the
    // result is 0.
    return std::isfinite(v) ? v : 0.0;
}

// The limits are tested before the cast because casting an out-of-range double to an integer is
// undefined. 3e9 gives 2147483647, -2.9 is cut to -2, and NaN, the one value unequal to itself,
// gives 0.
int64_t clampToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int64_t>(v);
}

std::string realToText(double v) { return decimalText(v); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared instance

UserDefault& UserDefault::shared() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    auto& store = sharedStore();
    if (!store)
        store = std::make_unique<UserDefault>(FileUtils::shared().writablePathFor(kFileName),
                                              sharedRefusal());
    return *store;
}

// Takes effect when shared() next creates the store: the constructor copies the reason, so an
// instance that already exists keeps its own.
void UserDefault::refuseSharedWrites(std::string why) {
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedRefusal() = std::move(why);
}

// Destroying the store tries to write what is pending. References from shared() dangle afterwards,
// while a later shared() call opens a new store.
void UserDefault::closeShared() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedStore().reset();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing (the file itself: user_default_file.cpp)

UserDefault::UserDefault(std::string path, std::string writesRefusedBecause)
    : path_(std::move(path)), refusal_(std::move(writesRefusedBecause)) {
    std::lock_guard<std::mutex> lock(mutex_);
    open();
}

UserDefault::~UserDefault() {
    std::lock_guard<std::mutex> lock(mutex_);
    // One last attempt to save. With writes refused, writePending() reports the reason itself, so
    // the count of lost changes is not logged as well.
    if (!pending_.empty() && !writePending() && refusal_.empty())
        logError("user defaults: %zu change(s) could not be written to %s", pending_.size(),
                 path_.c_str());
    close();
}

bool UserDefault::readOnly() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return readOnly_;
}

UserDefault::WriteFailure UserDefault::lastWriteFailure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writeFailure_;
}

std::string UserDefault::damagedCopy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return damagedCopy_;
}

// ---------------------------------------------------------------------------------------------
// Reading

UserDefault::ReadResult UserDefault::lookup(const std::string& key, Lookup& out) {
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        ReadResult result = readStored(key, out);
        // A stored SQL NULL comes back as Found with kind Missing; callers should see it as an
        // absent key.
        return result == ReadResult::Found && out.kind == Lookup::Missing ? ReadResult::Missing
                                                                          : result;
    }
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
    // A pending removal holds monostate, matches no branch above and stays Missing, which hides
    // the value still in the file.
    return out.kind == Lookup::Missing ? ReadResult::Missing : ReadResult::Found;
}

bool UserDefault::contains(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    // An unreadable store also answers false here; readString() tells the two apart.
    return lookup(key, v) == ReadResult::Found;
}

bool UserDefault::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    if (lookup(key, v) != ReadResult::Found) return def;
    switch (v.kind) {
        case Lookup::Integer: return v.i != 0;
        case Lookup::Real: return v.d != 0.0;
        // "true" must match exactly; other text counts by its leading number, so "0.5" is true
        // while "TRUE" and "false" are false.
        case Lookup::Text: return v.s == "true" || leadingNumber(v.s) != 0.0;
        default: return def;
    }
}

int UserDefault::getInt(const std::string& key, int def) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    if (lookup(key, v) != ReadResult::Found) return def;
    switch (v.kind) {
        // Going through double loses nothing: every int is exact in a double, and larger values
        // are clamped anyway, 5000000000 to 2147483647.
        case Lookup::Integer: return static_cast<int>(clampToInt(static_cast<double>(v.i)));
        case Lookup::Real: return static_cast<int>(clampToInt(v.d));
        case Lookup::Text: return static_cast<int>(clampToInt(leadingNumber(v.s)));
        default: return def;
    }
}

double UserDefault::getDouble(const std::string& key, double def) {
    std::lock_guard<std::mutex> lock(mutex_);
    Lookup v;
    if (lookup(key, v) != ReadResult::Found) return def;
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
    std::string text;
    return readString(key, text) == ReadResult::Found ? text : def;
}

UserDefault::ReadResult UserDefault::readString(const std::string& key, std::string& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared first, so a failed read never leaves the caller's old text in place.
    out.clear();
    Lookup v;
    ReadResult result = lookup(key, v);
    if (result != ReadResult::Found) return result;
    switch (v.kind) {
        case Lookup::Integer: out = std::to_string(v.i); break;
        case Lookup::Real: out = realToText(v.d); break;
        default: out = std::move(v.s);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Writing

void UserDefault::setValue(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The last change to a key replaces earlier ones, so a save writes each key once.
    pending_[key] = std::move(value);
}

void UserDefault::setBool(const std::string& key, bool value) {
    setValue(key, int64_t{value ? 1 : 0});
}
void UserDefault::setInt(const std::string& key, int value) { setValue(key, int64_t{value}); }
void UserDefault::setFloat(const std::string& key, float value) {
    // Widening is exact, so getFloat() returns the same float, but getDouble() shows its rounding:
    // 0.1f reads as about 0.100000001.
    setValue(key, static_cast<double>(value));
}
void UserDefault::setDouble(const std::string& key, double value) { setValue(key, value); }
void UserDefault::setString(const std::string& key, const std::string& value) {
    setValue(key, value);
}
// Records a removal instead of dropping the pending entry, which would uncover the stored value;
// writePending() turns it into a DELETE.
void UserDefault::remove(const std::string& key) { setValue(key, std::monostate{}); }

// Counts changed keys, not calls: setting "a" twice and removing "b" gives 2.
size_t UserDefault::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // With nothing pending this succeeds without touching the file. After a failure the changes
    // stay in pending_ for the next call; the lock is held throughout, so other accesses wait for
    // the write.
    return pending_.empty() || writePending();
}

}  // namespace glint
