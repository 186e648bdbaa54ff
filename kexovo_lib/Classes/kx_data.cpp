#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "glint/file_utils.h"
#include "glint/user_default.h"
#include "kx_data.h"
#include "kx_log.h"

void kx_data_save(const char* key, const void* bytes, int length) {
    if (!key) return;
    // Too long for a Base64 text: the blob stored before is kept rather than emptied.
    if (bytes && length > kx_base64_max_plain_len) {
        __KXLOG(__FILE__, __LINE__)
        ("kx_data_save: %d bytes under key %s are too many, nothing stored", length, key);
        return;
    }
    // Stays empty for null bytes or a length of 0 or less, so such a call replaces the earlier
    // blob with "no blob".
    std::string text;
    if (bytes && length > 0) {
        text.resize(static_cast<size_t>(kx_base64_encode_len(length)));
        int written = kx_base64_encode(text.data(), bytes, length, false);
        text.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    }
    glint::UserDefault::shared().setString(key, text);
}

int kx_data_load(const char* key, void* dest, int capacity) {
    // Only -1 falls through, and it is turned into the same result as an absent blob.
    int n = kx_data_read(key, dest, capacity);
    if (n >= 0) return n;
    // As for a missing blob.
    if (dest && capacity > 0) static_cast<unsigned char*>(dest)[0] = 0;
    return 0;
}

int kx_data_read(const char* key, void* dest, int capacity) {
    unsigned char* d = static_cast<unsigned char*>(dest);
    std::string text;
    // A null key skips the read, leaves text empty and ends up as "no blob".
    if (key && glint::UserDefault::shared().readString(key, text) ==
                   glint::UserDefault::ReadResult::Unreadable)
        return -1;
    if (text.empty()) {
        if (d && capacity > 0) d[0] = 0;
        return 0;
    }
    // Decoding goes through a scratch buffer because the exact length is known only afterwards; an
    // oversized blob must leave dest untouched.
    std::vector<unsigned char> scratch(static_cast<size_t>(kx_base64_decode_len(text.c_str())));
    int n = kx_base64_decode(scratch.data(), text.c_str());
    if (!d || n > capacity) return 0;
    std::memcpy(d, scratch.data(), static_cast<size_t>(n));
    if (n < capacity) d[n] = 0;
    return n;
}

unsigned char* kx_bin_load(const char* name, int* size, size_t maxBytes) {
    if (size) *size = 0;
    if (!name) return nullptr;
    // Callers report a file they cannot read in their own words.
    auto bytes = glint::FileUtils::shared().readBytes(
        name, nullptr, maxBytes ? maxBytes : glint::kMaxAssetFileBytes);
    if (!bytes || bytes->size() >= static_cast<size_t>(INT_MAX)) return nullptr;
    unsigned char* out = new (std::nothrow) unsigned char[bytes->size() + 1];
    if (!out) return nullptr;
    if (!bytes->empty()) std::memcpy(out, bytes->data(), bytes->size());
    out[bytes->size()] = 0;
    if (size) *size = static_cast<int>(bytes->size());
    return out;
}

void kx_bin_dump(const void* bytes, int length, const char* name) {
    if (!name || !*name) return;
    // Reading name[1] is fine because the empty name has already returned.
    bool absolute = name[0] == '/' || name[1] == ':';
    std::string path =
        absolute ? std::string(name) : glint::FileUtils::shared().writablePath() + name;
    // Null bytes or a negative length write an empty file.
    if (!bytes || length < 0) length = 0;
    // Through a temporary file and a rename, so a crash mid-write never leaves a torn file.
    glint::writeFileAtomically(path, bytes, static_cast<size_t>(length));
}

std::string kx_path_get_read(const char* name) {
    return glint::FileUtils::shared().fullPathForName(name ? name : "");
}

std::string kx_path_get_write(const char* name) {
    if (!name) name = "";
    // Testing name[0] first keeps an empty name from being read past its terminator.
    bool absolute = name[0] == '/' || name[0] == '\\' || (name[0] && name[1] == ':');
    return absolute ? std::string(name) : glint::FileUtils::shared().writablePath() + name;
}
