/*
 * Keeps one player record for the whole process: read from the store on first use and written back
 * by save, which the destructor also calls. m_persistent turns storage on or off, and m_unread
 * marks a record whose read failed, which blocks writing until a later read gets through. Stored
 * data of the wrong size is copied to a second key before a new record takes its place.
 */
#include "PageData.h"

#include "glint/user_default.h"
#include "kexovo.h"

#include <cstring>
#include <vector>

namespace {

PageData* g_instance = nullptr;
bool g_memoryOnly = false;

// Makes `instance` the process-wide one, released (and so saved) by the exit hooks.
void install(PageData* instance) {
    g_instance = instance;
    // Every new instance registers the hook again; a run that finds no instance does nothing.
    kx_atexit([](void*) { PageData::purgeInstance(); }, nullptr);
}

}  // namespace

PageData* PageData::shareInstance() {
    if (!g_instance) {
        PageData* instance = new PageData();
        // Must be set before load, which reads the store only for a persistent instance.
        instance->m_persistent = !g_memoryOnly;
        install(instance);
        instance->load();
    }
    return g_instance;
}

// The pointer leads into the instance, so it must not be used after purgeInstance has released it.
PlayerRecord* PageData::shareData() { return &shareInstance()->m_data; }

void PageData::purgeInstance() {
    PageData* instance = g_instance;
    g_instance = nullptr;
    if (instance) instance->release();
}

void PageData::useMemoryOnly() {
    g_memoryOnly = true;
    // Cleared before the purge, because the destructor saves and would otherwise still write the
    // old record.
    if (g_instance) g_instance->m_persistent = false;
    purgeInstance();
    shareInstance();
}

PageData::PageData() { m_data.reset(); }

PageData::~PageData() { save(); }

void PageData::load() {
    if (!m_persistent) return reset();
    int n = kx_data_read(kStoreKey, &m_data, PlayerRecord::kSize);
    // A negative count means the read failed and the stored record may still be whole; any other
    // wrong count means there is no whole record. Both start a new player, but only the second
    // looks for a damaged value to keep.
    m_unread = n < 0;
    if (n != PlayerRecord::kSize) {
        if (!m_unread) keepDamagedValue();
        reset();
    }
    if (m_unread) warn(kUnreadable);
    else if (glint::UserDefault::shared().readOnly()) warn(kNotKept);
}

void PageData::save() {
    m_data.reserved808 = 0;
    if (!m_persistent) return;
    // Never a stand-in over a record that could not be read.
    if (m_unread && !readAgain()) return;
    kx_data_save(kStoreKey, &m_data, PlayerRecord::kSize);
    glint::UserDefault& store = glint::UserDefault::shared();
    if (!store.flush()) warn(store.readOnly() ? kNotKept : kNotSaved);
}

// Returns true only when the record in memory may be written. A read that still fails leaves
// m_unread set; a whole stored record replaces the one in memory, so there is nothing to write.
bool PageData::readAgain() {
    // Read into a separate record, so a failed or short read leaves the one being played
    // untouched.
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

void PageData::keepDamagedValue() {
    glint::UserDefault& store = glint::UserDefault::shared();
    std::string text, kept;
    if (store.readString(kStoreKey, text) != glint::UserDefault::ReadResult::Found || text.empty())
        return;
    // The first damaged value is the one closest to what the player had.
    if (store.readString(kDamagedKey, kept) != glint::UserDefault::ReadResult::Missing) return;
    store.setString(kDamagedKey, text);
    __KXLOG(__FILE__, __LINE__)
    ("PageData: the stored record is not a whole record (%zu characters); it is kept under \"%s\" "
     "and a new player starts",
     text.size(), kDamagedKey);
}

void PageData::warn(Trouble trouble) {
    // Each trouble is one bit of m_warned, so its message shows once per instance however often
    // saving fails.
    if (m_warned & trouble) return;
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
        case kNotSaved:
            text =
                "Your progress could not be saved (the disk may be full). The game tries again at "
                "the next save.";
            break;
    }
    kx_msg_utf8(kTroubleTitle, "%s", text);
}

void PageData::reset() { m_data.reset(); }

std::string PageData::encode(PlayerRecord& record) {
    record.reserved808 = 0;
    std::vector<char> text(static_cast<size_t>(kx_base64_encode_len(PlayerRecord::kSize)));
    int n = kx_base64_encode(text.data(), &record, PlayerRecord::kSize, false);
    // The count n includes the terminating zero: 3 bytes would give 4 characters and n = 5. A
    // failed encoding gives an empty string.
    return std::string(text.data(), n > 0 ? static_cast<size_t>(n - 1) : 0);
}

bool PageData::decode(const std::string& text, PlayerRecord& out) {
    if (text.empty()) return false;
    // Decoded into its own buffer first, so out changes only when the text yields exactly kSize
    // bytes.
    std::vector<unsigned char> bytes(static_cast<size_t>(kx_base64_decode_len(text.c_str())));
    if (kx_base64_decode(bytes.data(), text.c_str()) != PlayerRecord::kSize) return false;
    std::memcpy(&out, bytes.data(), PlayerRecord::kSize);
    return true;
}
