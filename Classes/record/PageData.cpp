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
    kx_atexit([](void*) { PageData::purgeInstance(); }, nullptr);
}

}  // namespace

PageData* PageData::shareInstance() {
    if (!g_instance) {
        PageData* instance = new PageData();
        instance->m_persistent = !g_memoryOnly;
        install(instance);
        instance->load();
    }
    return g_instance;
}

PlayerRecord* PageData::shareData() { return &shareInstance()->m_data; }

void PageData::purgeInstance() {
    PageData* instance = g_instance;
    g_instance = nullptr;
    if (instance) instance->release();
}

void PageData::useMemoryOnly() {
    g_memoryOnly = true;
    if (g_instance) g_instance->m_persistent = false;
    purgeInstance();
    shareInstance();
}

PageData::PageData() { m_data.reset(); }

PageData::~PageData() { save(); }

void PageData::load() {
    if (!m_persistent) return reset();
    if (kx_data_load(kStoreKey, &m_data, PlayerRecord::kSize) != PlayerRecord::kSize) reset();
}

void PageData::save() {
    m_data.reserved808 = 0;
    if (!m_persistent) return;
    kx_data_save(kStoreKey, &m_data, PlayerRecord::kSize);
    glint::UserDefault::shared().flush();
}

void PageData::reset() { m_data.reset(); }

std::string PageData::encode(PlayerRecord& record) {
    record.reserved808 = 0;
    std::vector<char> text(static_cast<size_t>(kx_base64_encode_len(PlayerRecord::kSize)));
    int n = kx_base64_encode(text.data(), &record, PlayerRecord::kSize, false);
    return std::string(text.data(), n > 0 ? static_cast<size_t>(n - 1) : 0);
}

bool PageData::decode(const std::string& text, PlayerRecord& out) {
    if (text.empty()) return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(kx_base64_decode_len(text.c_str())));
    if (kx_base64_decode(bytes.data(), text.c_str()) != PlayerRecord::kSize) return false;
    std::memcpy(&out, bytes.data(), PlayerRecord::kSize);
    return true;
}
