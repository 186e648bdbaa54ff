#include "glint/pixel_format.h"

#include <cstring>

namespace glint {
namespace {

// v (0..255) to the nearest of 2^bits levels, and back.
template <int Bits>
constexpr uint32_t down(uint32_t v) {
    constexpr uint32_t max = (1u << Bits) - 1;
    return (v * max + 127) / 255;
}
template <int Bits>
constexpr uint8_t up(uint32_t v) {
    constexpr uint32_t max = (1u << Bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

void store16(uint8_t* out, size_t i, uint16_t v) { std::memcpy(out + i * 2, &v, 2); }
uint16_t load16(const uint8_t* in, size_t i) {
    uint16_t v;
    std::memcpy(&v, in + i * 2, 2);
    return v;
}

constexpr struct {
    PixelFormat format;
    const char* name;
    int bytes;
    bool alpha;
} kFormats[] = {
    {PixelFormat::RGBA8888, "RGBA8888", 4, true}, {PixelFormat::RGB888, "RGB888", 3, false},
    {PixelFormat::RGBA4444, "RGBA4444", 2, true}, {PixelFormat::RGB5A1, "RGB5A1", 2, true},
    {PixelFormat::RGB565, "RGB565", 2, false},    {PixelFormat::A8, "A8", 1, true},
};

const auto& info(PixelFormat f) {
    for (const auto& i : kFormats)
        if (i.format == f) return i;
    return kFormats[0];
}

}  // namespace

int bytesPerPixel(PixelFormat format) { return info(format).bytes; }
const char* pixelFormatName(PixelFormat format) { return info(format).name; }
bool pixelFormatHasAlpha(PixelFormat format) { return info(format).alpha; }

std::optional<PixelFormat> pixelFormatFromName(std::string_view name) {
    for (const auto& i : kFormats)
        if (name == i.name) return i.format;
    return std::nullopt;
}

void premultiplyAlpha(uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i, p += 4) {
        uint32_t a = p[3];
        if (a == 255) continue;
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
}

std::vector<uint8_t> convertFromRGBA8(const uint8_t* in, size_t count, PixelFormat format) {
    std::vector<uint8_t> out(count * size_t(bytesPerPixel(format)));
    uint8_t* o = out.data();
    switch (format) {
        case PixelFormat::RGBA8888: std::memcpy(o, in, count * 4); break;
        case PixelFormat::RGB888:
            for (size_t i = 0; i < count; ++i) std::memcpy(o + i * 3, in + i * 4, 3);
            break;
        case PixelFormat::RGBA4444:
            for (size_t i = 0; i < count; ++i, in += 4)
                store16(o, i, uint16_t(down<4>(in[0]) << 12 | down<4>(in[1]) << 8 | down<4>(in[2]) << 4 | down<4>(in[3])));
            break;
        case PixelFormat::RGB5A1:
            for (size_t i = 0; i < count; ++i, in += 4)
                store16(o, i, uint16_t(down<5>(in[0]) << 11 | down<5>(in[1]) << 6 | down<5>(in[2]) << 1 | (in[3] >= 128)));
            break;
        case PixelFormat::RGB565:
            for (size_t i = 0; i < count; ++i, in += 4)
                store16(o, i, uint16_t(down<5>(in[0]) << 11 | down<6>(in[1]) << 5 | down<5>(in[2])));
            break;
        case PixelFormat::A8:
            for (size_t i = 0; i < count; ++i) o[i] = in[i * 4 + 3];
            break;
    }
    return out;
}

std::vector<uint8_t> convertToRGBA8(const uint8_t* in, size_t count, PixelFormat format) {
    std::vector<uint8_t> out(count * 4, 255);
    uint8_t* o = out.data();
    for (size_t i = 0; i < count; ++i, o += 4) {
        switch (format) {
            case PixelFormat::RGBA8888: std::memcpy(o, in + i * 4, 4); break;
            case PixelFormat::RGB888: std::memcpy(o, in + i * 3, 3); break;
            case PixelFormat::RGBA4444: {
                uint16_t v = load16(in, i);
                o[0] = up<4>(v >> 12), o[1] = up<4>(v >> 8 & 15), o[2] = up<4>(v >> 4 & 15), o[3] = up<4>(v & 15);
                break;
            }
            case PixelFormat::RGB5A1: {
                uint16_t v = load16(in, i);
                o[0] = up<5>(v >> 11), o[1] = up<5>(v >> 6 & 31), o[2] = up<5>(v >> 1 & 31), o[3] = (v & 1) ? 255 : 0;
                break;
            }
            case PixelFormat::RGB565: {
                uint16_t v = load16(in, i);
                o[0] = up<5>(v >> 11), o[1] = up<6>(v >> 5 & 63), o[2] = up<5>(v & 31);
                break;
            }
            case PixelFormat::A8: o[3] = in[i]; break;
        }
    }
    return out;
}

}  // namespace glint
