/*
 * Converts tightly packed pixels between 8-bit RGBA and smaller formats, with optional
 * premultiplied alpha on the way down. The kFormats table answers size, name and alpha questions,
 * and sizes the output buffer. Each format packs through down() and unpacks through up(), which
 * both round to the nearest level. 16-bit pixels are stored in the machine's own byte order.
 * Narrow channels lose detail for good, so a round trip is not exact.
 */
#include "glint/pixel_format.h"

#include <cstring>

namespace glint {
namespace {

// v (0..255) to the nearest of 2^bits levels, and back.
template <int Bits>
constexpr uint32_t down(uint32_t v) {
    constexpr uint32_t max = (1u << Bits) - 1;
    // Adding 127 rounds to nearest: with 5 bits, 128 gives (3968 + 127) / 255 = 16, and 255 gives
    // the top level 31.
    return (v * max + 127) / 255;
}
template <int Bits>
constexpr uint8_t up(uint32_t v) {
    constexpr uint32_t max = (1u << Bits) - 1;
    // Spreads the levels over the full range, so the top level returns to 255 exactly. With 5
    // bits, 16 gives (4080 + 15) / 31 = 132, not the 128 it may have come from.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

// i counts pixels, not bytes. memcpy allows a byte buffer that is not aligned for 16-bit access.
void store16(uint8_t* out, size_t i, uint16_t v) { std::memcpy(out + i * 2, &v, 2); }
uint16_t load16(const uint8_t* in, size_t i) {
    uint16_t v;
    std::memcpy(&v, in + i * 2, 2);
    return v;
}

// A new format needs a row here and a case in both conversion switches.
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
    // A value outside the table is treated as RGBA8888, so the first row doubles as the fallback.
    return kFormats[0];
}

}  // namespace

int bytesPerPixel(PixelFormat format) { return info(format).bytes; }
const char* pixelFormatName(PixelFormat format) { return info(format).name; }
bool pixelFormatHasAlpha(PixelFormat format) { return info(format).alpha; }

// The match is exact, including upper and lower case; an unknown name gives an empty result.
std::optional<PixelFormat> pixelFormatFromName(std::string_view name) {
    for (const auto& i : kFormats)
        if (name == i.name) return i.format;
    return std::nullopt;
}

// Works in place on four bytes per pixel and must run once only: at alpha 128 a channel of 200
// becomes 100, and a second pass would make it 50.
void premultiplyAlpha(uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i, p += 4) {
        uint32_t a = p[3];
        if (a == 255) continue;
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
}

namespace {

// One pixel, premultiplied when asked; the common opaque and clear pixels skip the arithmetic.
struct Texel {
    // Channels are held in 32 bits so the packers can multiply and shift them without overflow.
    uint32_t r, g, b, a;
};
inline Texel texel(const uint8_t* p, bool premultiply) {
    uint32_t a = p[3];
    if (!premultiply || a == 255) return {p[0], p[1], p[2], a};
    if (a == 0) return {0, 0, 0, 0};
    // Rounds as premultiplyAlpha() does, so converting in one step or two gives the same colours.
    return {(p[0] * a + 127) / 255, (p[1] * a + 127) / 255, (p[2] * a + 127) / 255, a};
}

template <class Pack>
void convertLoop(const uint8_t* in, size_t count, uint8_t* out, bool premultiply, Pack pack) {
    // The packer gets the start of the output and a pixel index, since the output step differs by
    // format while the input step is four bytes.
    for (size_t i = 0; i < count; ++i, in += 4) pack(out, i, texel(in, premultiply));
}

}  // namespace

std::vector<uint8_t> convertFromRGBA8(const uint8_t* in, size_t count, PixelFormat format,
                                      bool premultiply) {
    std::vector<uint8_t> out(count * size_t(bytesPerPixel(format)));
    uint8_t* o = out.data();
    // A format without alpha could not undo the darkening later, so its colours stay as they are.
    premultiply = premultiply && pixelFormatHasAlpha(format);
    switch (format) {
        case PixelFormat::RGBA8888:
            convertLoop(in, count, o, premultiply, [](uint8_t* o, size_t i, Texel t) {
                o[i * 4] = uint8_t(t.r), o[i * 4 + 1] = uint8_t(t.g), o[i * 4 + 2] = uint8_t(t.b),
                      o[i * 4 + 3] = uint8_t(t.a);
            });
            break;
        case PixelFormat::RGB888:
            for (size_t i = 0; i < count; ++i) std::memcpy(o + i * 3, in + i * 4, 3);
            break;
        case PixelFormat::RGBA4444:
            convertLoop(in, count, o, premultiply, [](uint8_t* o, size_t i, Texel t) {
                // Red sits in the top four bits and alpha in the lowest: (255, 128, 0, 255) packs
                // to 0xF80F.
                store16(o, i,
                        uint16_t(down<4>(t.r) << 12 | down<4>(t.g) << 8 | down<4>(t.b) << 4 |
                                 down<4>(t.a)));
            });
            break;
        case PixelFormat::RGB5A1:
            convertLoop(in, count, o, premultiply, [](uint8_t* o, size_t i, Texel t) {
                // One bit of alpha is left, set from 128 upwards: (255, 128, 0, 255) packs to
                // 0xFC01, and alpha 127 would clear the last bit.
                store16(o, i,
                        uint16_t(down<5>(t.r) << 11 | down<5>(t.g) << 6 | down<5>(t.b) << 1 |
                                 (t.a >= 128)));
            });
            break;
        case PixelFormat::RGB565:
            convertLoop(in, count, o, false, [](uint8_t* o, size_t i, Texel t) {
                // Green gets the extra bit: (255, 128, 0) becomes 31, 32, 0 and packs to 0xFC00.
                store16(o, i, uint16_t(down<5>(t.r) << 11 | down<6>(t.g) << 5 | down<5>(t.b)));
            });
            break;
        case PixelFormat::A8:
            for (size_t i = 0; i < count; ++i) o[i] = in[i * 4 + 3];
            break;
    }
    return out;
}

std::vector<uint8_t> convertToRGBA8(const uint8_t* in, size_t count, PixelFormat format) {
    // Filling with 255 supplies the channels a format lacks: RGB pixels come out opaque and A8
    // pixels white. Premultiplied colours are not divided back.
    std::vector<uint8_t> out(count * 4, 255);
    uint8_t* o = out.data();
    for (size_t i = 0; i < count; ++i, o += 4) {
        switch (format) {
            case PixelFormat::RGBA8888: std::memcpy(o, in + i * 4, 4); break;
            case PixelFormat::RGB888: std::memcpy(o, in + i * 3, 3); break;
            case PixelFormat::RGBA4444: {
                uint16_t v = load16(in, i);
                o[0] = up<4>(v >> 12), o[1] = up<4>(v >> 8 & 15), o[2] = up<4>(v >> 4 & 15),
                o[3] = up<4>(v & 15);
                break;
            }
            case PixelFormat::RGB5A1: {
                uint16_t v = load16(in, i);
                o[0] = up<5>(v >> 11), o[1] = up<5>(v >> 6 & 31), o[2] = up<5>(v >> 1 & 31),
                o[3] = (v & 1) ? 255 : 0;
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
