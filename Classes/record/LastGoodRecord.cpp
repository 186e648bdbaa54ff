/*
 * Turns a record into a three-line text file and back. write() takes the text form from PageData
 * and adds a checksum of the record's bytes. read() takes the file apart again, checking size,
 * header, decoded length and checksum in that order, and hands out a record only after the last
 * check.
 */
#include "LastGoodRecord.h"

#include "PageData.h"

#include "glint/file_utils.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kHeader = "orvanta-last-good-record 1";
// The header, the checksum line and the Base64 of 3,768 bytes, with room to spare.
constexpr size_t kMaxFileBytes = 16 * 1024;

}  // namespace

uint32_t LastGoodRecord::checksum(const void* bytes, size_t size) {
    // One table step a byte, not eight bit steps.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // `0u - (c & 1u)` is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is applied without a branch.
            for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            t[n] = c;
        }
        return t;
    }();
    const auto* p = static_cast<const unsigned char*>(bytes);
    // Starting from all ones and inverting at the end makes the checksum of no bytes 0.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

std::string LastGoodRecord::path() { return glint::FileUtils::shared().writablePathFor(kFileName); }

bool LastGoodRecord::write(const PlayerRecord& record, std::string* error) {
    // encode() clears byte 808 in its argument, hence the copy. It must run before checksum(), or
    // the sum would cover a byte that the text does not hold.
    PlayerRecord saved = record;
    const std::string text = PageData::encode(saved);
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", checksum(&saved, PlayerRecord::kSize));
    const std::string file = std::string(kHeader) + "\ncrc32 " + sum + "\n" + text + "\n";
    return glint::writeFileAtomically(path(), file.data(), file.size(), error);
}

std::optional<PlayerRecord> LastGoodRecord::read(std::string* error) {
    const std::string where = path();
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = glint::readFileBytes(where, &why, kMaxFileBytes);
    auto refuse = [&](const std::string& what) {
        if (error) *error = what;
        return std::nullopt;
    };
    if (!bytes) {
        // An empty reason tells the caller that no file exists. lstat() does not follow links, so
        // a link to a missing file still counts as present and reports why it failed.
        struct stat st;
        return refuse(::lstat(where.c_str(), &st) == 0 ? why : std::string());
    }
    const std::string text(bytes->begin(), bytes->end());
    const size_t first = text.find('\n');
    const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second == std::string::npos || text.compare(0, first, kHeader) != 0 ||
        text.compare(first + 1, 6, "crc32 ") != 0)
        return refuse(where + " is not a last good record");
    // The offset 7 skips the newline and the six characters of "crc32 ".
    const std::string sum = text.substr(first + 7, second - first - 7);
    std::string record = text.substr(second + 1);
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
    PlayerRecord out{};
    if (!PageData::decode(record, out)) return refuse(where + " does not hold a whole record");
    char computed[16];
    std::snprintf(computed, sizeof computed, "%08x", checksum(&out, PlayerRecord::kSize));
    if (sum != computed)
        return refuse(where + " fails its checksum (it says " + sum + ", the record gives " +
                      computed + ")");
    return out;
}
