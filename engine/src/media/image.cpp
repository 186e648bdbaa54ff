/*
 * Holds RGBA pictures in memory and moves them to and from PNG through libpng. Decoding checks the
 * signature, has libpng read from the caller's bytes, converts whatever layout the file has to
 * 8-bit RGBA and fills an Image; a lighter path reads only the size from the header. Encoding does
 * the reverse into a byte vector, which savePngFile writes out. The callbacks at the top serve
 * both directions, and an error in any of them jumps back to the setjmp of the running decode or
 * encode, which frees the libpng structs and reports the failure.
 */
#include "glint/image.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace glint {
namespace {

// libpng reports errors by longjmp: everything that owns memory across png_* calls lives in
// objects created before setjmp and is only touched through pointers afterwards, so a jump
// never skips a destructor that matters.
struct DecodeState {
    // Borrowed from the caller, who must keep the bytes alive until decoding ends.
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    std::string error;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
    // pos never exceeds size, so the subtraction cannot wrap, whereas pos + length could.
    if (length > state->size - state->pos) {
        // Set before png_error because onPngError keeps a text that is already there; the more
        // precise wording thus reaches the caller.
        state->error = "truncated PNG data";
        png_error(png, "truncated");
    }
    std::memcpy(out, state->data + state->pos, length);
    state->pos += length;
}

void onPngError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text && text->empty()) *text = message ? message : "libpng error";
    // libpng requires that an error handler does not return, so control leaves by the jump to the
    // active setjmp.
    png_longjmp(png, 1);
}

// Given explicitly because libpng prints warnings to stderr when it has no handler.
void onPngWarning(png_structp, png_const_charp) {}

struct EncodeState {
    std::vector<uint8_t>* out;
};

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<EncodeState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}

// Memory needs no flush, but with a null flush function libpng may fall back to its own, which
// takes the io pointer for a FILE.
void flushNothing(png_structp) {}

// Reads the file `name` resolves to and hands its bytes to `read`; what fails is logged with the
// file's path and told through `error`.
template <class Read>
auto readPngFile(const std::string& name, std::string* error, Read read)
    -> decltype(read(nullptr, 0, error)) {
    // The reason is gathered here rather than in error, which may be null, so the log line has it
    // in either case.
    std::string why;
    const std::string path = FileUtils::shared().fullPathForName(name);
    decltype(read(nullptr, 0, error)) out;
    if (auto bytes = readFileBytes(path, &why)) out = read(bytes->data(), bytes->size(), &why);
    if (!out) {
        logError("image %s: %s", path.c_str(), why.c_str());
        if (error) *error = why;
    }
    return out;
}

}  // namespace

// A negative side becomes 0, which gives an empty pixel buffer instead of a huge one after the
// cast to size_t.
Image::Image(int w, int h, Color4B fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

// Outside the picture the result is transparent black. Inside, pixel (3, 2) of a picture 10 wide
// starts at byte (2 * 10 + 3) * 4 = 92.
Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Writing outside the picture does nothing, so callers may draw over the edge without clipping
// first.
void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::flipVertically() {
    size_t stride = static_cast<size_t>(width) * 4;
    // Swaps rows in place from the outside in. With height 5, rows 0 and 4 then 1 and 3 change
    // places and row 2 stays; with height 0, bottom is -1 and nothing runs.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(top * stride),
                         pixels.begin() + static_cast<ptrdiff_t>((top + 1) * stride),
                         pixels.begin() + static_cast<ptrdiff_t>(bottom * stride));
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error) {
    return decodePng(data, size, PngChecks{}, error);
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, const PngChecks& checks,
                               std::string* error) {
    // The size is tested before png_sig_cmp, which reads eight bytes.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        if (error) *error = "not a PNG (bad signature)";
        return std::nullopt;
    }
    // Heap-held so nothing that changes after setjmp lives in a local the jump could restore.
    auto state = std::make_unique<DecodeState>(DecodeState{data, size, 0, {}});
    auto image = std::make_unique<Image>();
    auto rows = std::make_unique<std::vector<png_bytep>>();

    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &state->error, onPngError, onPngWarning);
    if (!png) {
        if (error) *error = "out of memory";
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the first pass; every later png_error comes back here with a nonzero
    // value. png and info are set before it and not changed again until they are destroyed, so
    // both can still be read after a jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (error)
            *error = "malformed PNG: " +
                     (state->error.empty() ? std::string("unknown error") : state->error);
        return std::nullopt;
    }
    png_set_read_fn(png, state.get(), readFromMemory);
    // Must come before png_read_info, which applies the limits while it reads the header.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // With checksums off, chunks whose CRC does not match are used without a warning. Where libpng
    // has the option, the checksum of the compressed stream is ignored as well.
    if (!checks.checksums) {
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    // Deflate expands at most about 1032:1, so a header that promises more pixels than the
    // data could ever hold is refused before its buffer is allocated.
    double rawBytes = (static_cast<double>(png_get_rowbytes(png, info)) + 1.0) * h;
    if (rawBytes > static_cast<double>(size) * 1100.0 + 4096.0) {
        state->error =
            "image data too short for its " + std::to_string(w) + "x" + std::to_string(h) + " size";
        png_error(png, "short");
    }
    // From here on the transforms bring every layout to four 8-bit channels. A 1-bit gray picture,
    // for instance, is expanded to 8 bits, turned into RGB and given an opaque alpha.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Opaque alpha is added only where none comes from elsewhere: neither from the colour type nor
    // from a tRNS chunk, which the step above has already turned into alpha.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After png_read_update_info the row size describes the converted rows. The buffer below has
    // exactly w * 4 bytes a row, so any other size would make libpng write across row bounds.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        state->error = "unexpected row layout";
        png_error(png, "layout");
    }

    image->width = static_cast<int>(w);
    image->height = static_cast<int>(h);
    // Sized before the row pointers are taken, since a later resize could move the buffer under
    // them.
    image->pixels.resize(static_cast<size_t>(w) * h * 4);
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        (*rows)[y] = image->pixels.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows->data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(*image);
}

// The lambda picks one decodePng overload; the bare name would be ambiguous as a template
// argument.
std::optional<Image> loadPngFile(const std::string& name, std::string* error) {
    return readPngFile(name, error, [](const uint8_t* data, size_t size, std::string* why) {
        return decodePng(data, size, why);
    });
}

// Looks only at the first 33 bytes, so damage further on goes unnoticed here and shows up only in
// decodePng.
std::optional<Size> decodePngSize(const uint8_t* data, size_t size, std::string* error) {
    // Signature, then the IHDR chunk: length 13, type, width, height, five bytes, checksum.
    constexpr size_t kHeader = 8 + 4 + 4 + 13 + 4;
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not a PNG (bad signature)");
    if (size < kHeader) return fail("truncated PNG data");
    // PNG stores numbers with the high byte first: 0, 0, 1, 0 is 256. Each byte is widened before
    // the shift, because a high byte of 128 or more would not fit a signed int.
    auto be32 = [&](size_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
               uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]);
    };
    if (be32(8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return fail("malformed PNG: no IHDR chunk first");
    // The checksum covers the type and the 13 data bytes, 17 in all from offset 12, and is stored
    // right after them at 29.
    if (uint32_t(crc32(crc32(0, nullptr, 0), data + 12, 17)) != be32(29))
        return fail("malformed PNG: IHDR checksum mismatch");
    const uint32_t w = be32(16), h = be32(20);
    // Uses the same side limit as decodePng, so no size is reported for a picture the decoder
    // would refuse as too large.
    if (w == 0 || h == 0 || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide))
        return fail("PNG size out of range");
    return Size(float(w), float(h));
}

std::optional<Size> loadPngFileSize(const std::string& name, std::string* error) {
    return readPngFile(name, error, decodePngSize);
}

// An empty result stands for every failure, be it an empty picture, a mismatched buffer or a
// libpng error.
std::vector<uint8_t> encodePng(const Image& image) {
    // The row pointers below are worked out from width and height alone, so a shorter pixel buffer
    // would be read past its end.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        return {};
    auto out = std::make_unique<std::vector<uint8_t>>();
    auto pngError = std::make_unique<std::string>();
    EncodeState state{out.get()};
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // The cast only satisfies libpng's non-const row type; it copies each row before working on it
    // and leaves the picture unchanged.
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.width * 4);

    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, pngError.get(), onPngError, onPngWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        logError("PNG encoding failed: %s", pngError->c_str());
        return {};
    }
    png_set_write_fn(png, &state, writeToMemory, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The pictures are screenshots written while someone waits (the share picture on the
    // player's tap, a tool's output). Unfiltered rows at level 3 encode the game's screens four
    // to five times faster than libpng's default (adaptive filters, level 6) into files of
    // about the same size: its flat and repeated art deflates well without filters.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(*out);
}

// The picture is encoded in full first, so a failed encode returns before path is touched.
bool savePngFile(const Image& image, const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        if (error) *error = "cannot encode an empty image";
        return false;
    }
    return writeFileAtomically(path, bytes.data(), bytes.size(), error);
}

}  // namespace glint
