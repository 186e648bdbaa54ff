/*
 * Keeps one record in memory for the process and moves it between the store and the copy beside
 * it. The first shareInstance() creates and loads the instance, and releasing the last reference
 * saves it through the destructor. load() sets m_unread when the store gives no answer, and save()
 * then writes nothing until readAgain() has settled which record counts. m_persistent switches off
 * both loading and saving. Trouble reaches the player either as the text takeNotice() hands over
 * or as a message box from warn().
 */
#include "PageData.h"

#include "LastGoodRecord.h"

#include "glint/user_default.h"
#include "kexovo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

PageData* g_instance = nullptr;
bool g_memoryOnly = false;

// Makes `instance` the process-wide one, released (and so saved) by the exit hooks.
void install(PageData* instance) {
    g_instance = instance;
    // Each new instance registers another hook; one that runs after the instance is gone finds a
    // null pointer and does nothing.
    kx_atexit([](void*) { PageData::purgeInstance(); }, nullptr);
}

}  // namespace

PageData* PageData::shareInstance() {
    if (!g_instance) {
        PageData* instance = new PageData();
        // load() reads m_persistent, so it is set first. Installing before loading means that a
        // shareInstance() call made during load() gets this instance instead of creating a second
        // one.
        instance->m_persistent = !g_memoryOnly;
        install(instance);
        instance->load();
    }
    return g_instance;
}

PlayerRecord* PageData::shareData() { return &shareInstance()->m_data; }

void PageData::purgeInstance() {
    PageData* instance = g_instance;
    // Cleared before the release, so that nothing called from the destructor's save() can pick up
    // the dying instance.
    g_instance = nullptr;
    if (instance) instance->release();
}

void PageData::useMemoryOnly() {
    g_memoryOnly = true;
    // Must come before the purge: the destructor saves, and this keeps that save from writing.
    if (g_instance) g_instance->m_persistent = false;
    purgeInstance();
    shareInstance();
}

PageData::PageData() { m_data.reset(); }

PageData::~PageData() { save(); }

void PageData::load() {
    if (!m_persistent) return reset();
    glint::UserDefault& store = glint::UserDefault::shared();
    int n = kx_data_read(kStoreKey, &m_data, PlayerRecord::kSize);
    // A negative count means the store could not be read, which says nothing about its contents,
    // so no copy is restored. Any other wrong length means it was read and holds no whole record;
    // the damaged value is then put aside before a later save() writes over kStoreKey.
    m_unread = n < 0;
    if (n != PlayerRecord::kSize) {
        const bool damaged = !m_unread && (keepDamagedValue() || !store.damagedCopy().empty());
        reset();
        if (!m_unread) restoreLastGood(damaged);
    }
    // Tested first, so a refused store opens no message box. m_notice holds a single text, and
    // this one replaces whatever restoreLastGood() put there.
    if (store.writesRefused()) {
        m_notice =
            "Orvanta Burst is already running with this saved progress, in another window. You "
            "can play here, but nothing you do in this window is saved: carry on in the other "
            "window to keep your progress.";
    } else if (m_unread) {
        warn(kUnreadable);
    } else if (store.readOnly()) {
        warn(kNotKept);
    }
}

// Runs after reset(), so returning without a copy leaves the defaults in place.
void PageData::restoreLastGood(bool damaged) {
    std::string why;
    std::optional<PlayerRecord> last = LastGoodRecord::read(&why);
    if (!last) {
        // A store that never held a record and no copy of one: a new player, as on a first
        // start. A record that was there and is lost is said.
        if (!why.empty()) __KXLOG(__FILE__, __LINE__)
        ("PageData: the last good record is not used: %s", why.c_str());
        if (damaged) {
            m_notice =
                "Your saved progress was damaged and could not be brought back, so a new game "
                "starts. The damaged copy is kept in the game's data folder.";
        }
        return;
    }
    m_data = *last;
    __KXLOG(__FILE__, __LINE__)
    ("PageData: the store holds no whole record (%s); the last good record %s is restored "
     "(checksum verified, top level %d)",
     damaged ? "damaged" : "missing", LastGoodRecord::path().c_str(), m_data.topLevel);
    int stars = 0;
    for (uint8_t s : m_data.stars) stars += s;
    char text[400];
    // topLevel counts from 0: a value of 41 is told as level 42, and the clamp keeps the number
    // within 1 to 105 whatever the record holds.
    std::snprintf(text, sizeof text,
                  "Your saved progress could not be read, so the game has brought back your last "
                  "good save: level %d reached, %d stars, %d gold and %d jewels.",
                  std::clamp(m_data.topLevel + 1, 1, 105), stars, m_data.gold, m_data.jewels);
    m_notice = text;
}

void PageData::save() {
    m_data.reserved808 = 0;
    if (!m_persistent) return;
    glint::UserDefault& store = glint::UserDefault::shared();
    // Another game owns the folder: it saves, this one never does (the player was told).
    if (store.writesRefused()) return;
    // Never a stand-in over a record that could not be read.
    if (m_unread && !readAgain()) return;
    kx_data_save(kStoreKey, &m_data, PlayerRecord::kSize);
    // Returning here leaves the copy at the last record that reached the disk.
    if (!store.flush()) return warn(store.readOnly() ? kNotKept : kNotSaved);
    // The copy beside the store follows every save that reached the disk.
    std::string why;
    if (!LastGoodRecord::write(m_data, &why)) __KXLOG(__FILE__, __LINE__)
    ("PageData: the last good record is not written: %s", why.c_str());
}

std::string PageData::takeNotice() {
    std::string notice;
    notice.swap(m_notice);
    return notice;
}

// True only when the record in memory may be written. False covers two cases: the store still
// cannot be read, or its record has just replaced m_data, so this save has nothing to write. In
// the second case m_unread is already false and the next save() goes through normally.
bool PageData::readAgain() {
    // Read into a local, so that a failed attempt leaves the record being played untouched.
    PlayerRecord stored;
    int n = kx_data_read(kStoreKey, &stored, PlayerRecord::kSize);
    if (n < 0) return false;
    m_unread = false;
    if (n != PlayerRecord::kSize) {
        // Nothing whole was stored: the record played in memory is the player's.
        keepDamagedValue();
        return true;
    }
    __KXLOG(__FILE__, __LINE__)
    ("PageData: the saved record can be read again and replaces the one played without it");
    m_data = stored;
    return false;
}

// Does not test the value itself: callers use it only after a read that gave no whole record.
// Anything but Missing under kDamagedKey, even a value that could not be read, leaves that key
// alone.
bool PageData::keepDamagedValue() {
    glint::UserDefault& store = glint::UserDefault::shared();
    std::string text, kept;
    if (store.readString(kStoreKey, text) != glint::UserDefault::ReadResult::Found || text.empty())
        return false;
    // The first damaged value is the one closest to what the player had.
    if (store.readString(kDamagedKey, kept) != glint::UserDefault::ReadResult::Missing) return true;
    store.setString(kDamagedKey, text);
    __KXLOG(__FILE__, __LINE__)
    ("PageData: the stored record is not a whole record (%zu characters); it is kept under \"%s\"",
     text.size(), kDamagedKey);
    return true;
}

void PageData::warn(Trouble trouble) {
    if (m_warned & trouble) return;
    // One bit for each kind: after kUnreadable and kNotSaved the mask is 5, and only kNotKept can
    // still open a box. The bit is set before the box opens, so a save() made meanwhile cannot
    // open the same one again.
    m_warned |= trouble;
    const char* text = "";
    switch (trouble) {
        case kUnreadable:
            text =
                "Your saved progress cannot be read right now. You can play on, but nothing is "
                "saved until it can be read again.";
            break;
        case kNotKept:
            text = "Progress will not be kept: the game's save folder cannot be written.";
            break;
        case kNotSaved: text = notSavedText(); break;
    }
    kx_msg_utf8(kTroubleTitle, "%s", text);
}

const char* PageData::notSavedText() {
    using Failure = glint::UserDefault::WriteFailure;
    switch (glint::UserDefault::shared().lastWriteFailure()) {
        case Failure::DiskFull:
            return "Your progress could not be saved: the disk is full. The game tries again at "
                   "the next save.";
        case Failure::Locked:
            return "Your progress could not be saved: another program is using the save file. "
                   "The game tries again at the next save.";
        case Failure::FileGone:
            return "Your progress could not be saved: its file was deleted or moved while the "
                   "game ran. The game saves it afresh at the next save.";
        default:
            return "Your progress could not be saved: the disk reported an error. The game "
                   "tries again at the next save.";
    }
}

void PageData::reset() { m_data.reset(); }

std::string PageData::encode(PlayerRecord& record) {
    record.reserved808 = 0;
    std::vector<char> text(static_cast<size_t>(kx_base64_encode_len(PlayerRecord::kSize)));
    int n = kx_base64_encode(text.data(), &record, PlayerRecord::kSize, false);
    // The count includes one character after the text, which is dropped. 3,768 bytes are 1,256
    // groups of three, so the text has 5,024 characters and needs no padding.
    return std::string(text.data(), n > 0 ? static_cast<size_t>(n - 1) : 0);
}

bool PageData::decode(const std::string& text, PlayerRecord& out) {
    if (text.empty()) return false;
    // The buffer is sized from the text, not from the record, so text of the wrong length is
    // decoded in full and refused before `out` is written.
    std::vector<unsigned char> bytes(static_cast<size_t>(kx_base64_decode_len(text.c_str())));
    if (kx_base64_decode(bytes.data(), text.c_str()) != PlayerRecord::kSize) return false;
    std::memcpy(&out, bytes.data(), PlayerRecord::kSize);
    return true;
}
