/*
 * Renders text into images with FreeType. A font name is resolved to a file, which is opened at
 * one size together with the fallback fonts as a chain. Line breaking asks the chain for metrics,
 * which renders and caches the glyphs, and renderText() then copies the cached coverage into the
 * image's alpha. The face cache owns the open faces and the chains point into it, so a face may go
 * only after the chains that use it. The caches change without locking, so calls on one library
 * must not overlap.
 */
#include "glint/font_face.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

namespace glint {
namespace {

// Bounds of the caches: a few sizes of a few fonts are what a game uses.
constexpr size_t kMaxSizedFaces = 24;
// Tested before a new glyph is added, so the total can pass this limit by one glyph.
constexpr size_t kMaxGlyphBytes = 8u << 20;

std::string lowerCase(std::string s) {
    // std::tolower is undefined for negative values, which bytes of UTF-8 names can be where char
    // is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool hasFontExtension(const std::string& name) {
    std::string lower = lowerCase(name);
    // The length test rejects a name that is nothing but an extension.
    for (const char* ext : {".ttf", ".ttc", ".otf"})
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ext) == 0) return true;
    return false;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

// A rendered glyph: coverage bitmap and placement relative to the pen on the baseline.
struct RasterGlyph {
    std::vector<uint8_t> coverage;  // width * height, row 0 at the top
    int width = 0, height = 0;
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top edge
    float advance = 0.f;
};

// One face opened at one size.
struct SizedFace {
    FT_Face face = nullptr;
    std::string path;
    FontLineMetrics metrics;
    std::unordered_map<uint32_t, RasterGlyph> glyphs;

    ~SizedFace() {
        if (face) FT_Done_Face(face);
    }
};

// A primary face and its fallbacks at one size, with the character-to-face map they share.
struct FaceChain {
    std::vector<SizedFace*> faces;  // primary first; owned by the library's face cache
    std::unordered_map<char32_t, std::pair<int, uint32_t>> characters;  // -> (face, glyph index)
};

}  // namespace

struct FontLibrary::Impl {
    FT_Library ft = nullptr;
    // Searched in this order. Entries end in a slash because findFile() simply appends the file
    // name.
    std::vector<std::string> directories{
        "/usr/share/fonts/truetype/liberation/", "/usr/share/fonts/truetype/wqy/",
        "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/"};
    std::map<std::string, std::string> aliases;  // lower-case name -> file name
    std::vector<std::string> fallbacks{"wqy-microhei.ttc", "DejaVuSans.ttf"};
    std::set<std::string> warnedNames;

    // Sized faces by (path, 26.6 size), least recently used at the front.
    std::list<std::pair<std::pair<std::string, long>, std::unique_ptr<SizedFace>>> faces;
    // Keyed by the resolved file and not the requested name, so aliases of one font share a chain.
    // The face pointers inside stay valid while the list reorders, since each face sits in its own
    // allocation.
    std::map<std::pair<std::string, long>, FaceChain> chains;
    // Sum of the coverage sizes over all cached faces. Code that removes glyphs or faces must
    // lower it to match.
    size_t glyphBytes = 0;

    // The keys must be lower case, since resolve() lowers a name before looking it up.
    Impl() {
        const char* sans = "LiberationSans-Regular.ttf";
        const char* sansBold = "LiberationSans-Bold.ttf";
        const char* cjk = "wqy-microhei.ttc";
        for (const char* n :
             {"", "arial", "arialmt", "helvetica", "sans", "sans-serif", "marker felt", "thonburi"})
            aliases[n] = sans;
        for (const char* n : {"arial bold", "arial-boldmt", "helvetica-bold", "helvetica bold"})
            aliases[n] = sansBold;
        for (const char* n : {"times", "times new roman", "serif"})
            aliases[n] = "LiberationSerif-Regular.ttf";
        for (const char* n : {"courier", "courier new", "monospace"})
            aliases[n] = "LiberationMono-Regular.ttf";
        for (const char* n :
             {"simhei", "simsun", "microsoft yahei", "heiti sc", "stheitisc-light",
              "droid sans fallback", "\xe9\xbb\x91\xe4\xbd\x93", "\xe5\xae\x8b\xe4\xbd\x93",
              "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91"})
            aliases[n] = cjk;  // 黑体, 宋体, 微软雅黑
        aliases["dejavu sans"] = "DejaVuSans.ttf";
    }

    ~Impl() {
        // Faces have to close before the library. FT_Done_FreeType destroys the faces it still
        // has, and a later ~SizedFace would then free them a second time.
        chains.clear();
        faces.clear();
        if (ft) FT_Done_FreeType(ft);
    }

    // An absolute path is used as it is or not at all. Other names are tried through FileUtils
    // first, so the game's own files win over the system directories. An empty result means not
    // found.
    std::string findFile(const std::string& fileName) const {
        if (fileName.empty()) return {};
        if (isAbsolutePath(fileName)) return isRegularFile(fileName) ? fileName : std::string();
        FileUtils& files = FileUtils::shared();
        if (files.fileExists(fileName)) return files.fullPathForName(fileName);
        for (const std::string& dir : directories) {
            std::string path = dir + fileName;
            if (isRegularFile(path)) return path;
        }
        return {};
    }

    // A name with a font extension is looked up as a file and never as an alias; other names go
    // through the aliases alone. "Arial" becomes "arial", then LiberationSans-Regular.ttf, then
    // the first place that has it. Both routes end at the default font, and if that is missing too
    // the result is empty.
    std::string resolve(const std::string& name, bool warn) {
        if (hasFontExtension(name)) {
            std::string path = findFile(name);
            if (!path.empty()) return path;
        } else if (auto it = aliases.find(lowerCase(name)); it != aliases.end()) {
            std::string path = findFile(it->second);
            if (!path.empty()) return path;
        }
        // insert() reports true the first time a name is added, so a name is warned about once and
        // not on each call.
        if (warn && warnedNames.insert(name).second)
            logWarning("font \"%s\" not found; using the default font", name.c_str());
        return findFile(aliases[""]);
    }

    // The size is in 64ths of a pixel, so 12.5 is passed as 800. Returns null if the file cannot
    // be opened at that size.
    SizedFace* sizedFace(const std::string& path, long size26_6) {
        auto key = std::make_pair(path, size26_6);
        for (auto it = faces.begin(); it != faces.end(); ++it) {
            if (it->first == key) {
                // A hit moves to the back, which leaves the least recently used face at the front.
                // splice() relinks the node without moving the face, so pointers held by chains
                // survive.
                faces.splice(faces.end(), faces, it);
                return faces.back().second.get();
            }
        }
        // FreeType starts with the first face that is needed. After a failure the handle is null
        // again, so the next call makes a new attempt.
        if (!ft && FT_Init_FreeType(&ft) != 0) {
            ft = nullptr;
            logError("FreeType could not be initialised");
            return nullptr;
        }
        auto sized = std::make_unique<SizedFace>();
        sized->path = path;
        // Index 0 picks the first font of a .ttc collection.
        if (FT_New_Face(ft, path.c_str(), 0, &sized->face) != 0) {
            sized->face = nullptr;
            logError("font file %s could not be opened", path.c_str());
            return nullptr;
        }
        // At 72 dpi one point is one pixel, so font sizes are pixel sizes. On failure the
        // unique_ptr closes the face.
        if (FT_Set_Char_Size(sized->face, 0, size26_6, 72, 72) != 0) {
            logError("font file %s has no size %.2f", path.c_str(), size26_6 / 64.0);
            return nullptr;
        }
        // FreeType gives 64ths and a descender that is negative below the baseline; here it is
        // stored as a positive depth. Ascender 928, descender -192 and height 1088 become 14.5, 3
        // and 17, and the line height is raised to 17.5 so that both parts fit.
        const FT_Size_Metrics& m = sized->face->size->metrics;
        sized->metrics.ascender = float(m.ascender) / 64.f;
        sized->metrics.descender = float(-m.descender) / 64.f;
        sized->metrics.lineHeight =
            std::max(float(m.height) / 64.f, sized->metrics.ascender + sized->metrics.descender);
        if (faces.size() >= kMaxSizedFaces) dropOldestFace();
        faces.emplace_back(key, std::move(sized));
        return faces.back().second.get();
    }

    // Erases the chains that point to the face before freeing it, as their pointers would dangle.
    // chain() builds them again when next asked.
    void dropOldestFace() {
        SizedFace* victim = faces.front().second.get();
        for (auto it = chains.begin(); it != chains.end();) {
            bool uses = std::find(it->second.faces.begin(), it->second.faces.end(), victim) !=
                        it->second.faces.end();
            it = uses ? chains.erase(it) : std::next(it);
        }
        for (auto& [index, g] : victim->glyphs) glyphBytes -= g.coverage.size();
        faces.pop_front();
    }

    // The returned pointer holds until a later call evicts one of its faces, a setter clears the
    // chains or purge() runs, so callers use it at once and do not store it.
    FaceChain* chain(const std::string& fontName, float fontSize, std::string* error) {
        std::string primary = resolve(fontName, true);
        long size = std::lround(fontSize * 64.f);
        auto key = std::make_pair(primary, size);
        if (auto it = chains.find(key); it != chains.end()) {
            // Keep its faces fresh in the LRU order.
            for (SizedFace* f : it->second.faces) (void)sizedFace(f->path, size);
            return &chains.find(key)->second;
        }
        FaceChain c;
        std::vector<std::string> paths;
        if (!primary.empty()) paths.push_back(primary);
        for (const std::string& file : fallbacks) {
            std::string path = findFile(file);
            // Skips a fallback that is also the primary or that was already listed.
            if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        // A file that fails to open is left out, and the next one moves up. The first face that
        // opens therefore acts as the primary.
        for (const std::string& path : paths)
            if (SizedFace* f = sizedFace(path, size)) c.faces.push_back(f);
        if (c.faces.empty()) {
            if (error) *error = "no font file found for \"" + fontName + "\" nor any fallback font";
            return nullptr;
        }
        return &chains.emplace(key, std::move(c)).first->second;
    }

    // The reference lasts until the glyphs are cleared, which a later miss can do. Use it before
    // asking for another glyph.
    const RasterGlyph& glyph(SizedFace& face, uint32_t index) {
        if (auto it = face.glyphs.find(index); it != face.glyphs.end()) return it->second;
        // Clearing happens before the new glyph is stored, so a call cannot drop the glyph it
        // returns. Faces stay open and their glyphs are rendered again on demand.
        if (glyphBytes > kMaxGlyphBytes) {
            for (auto& [key, f] : faces) f->glyphs.clear();
            glyphBytes = 0;
        }
        RasterGlyph g;
        // If loading fails, an empty glyph with no advance is cached, and the load is not tried
        // again while it stays there.
        if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
            FT_GlyphSlot slot = face.face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.advance = float(slot->advance.x) / 64.f;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY || bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                g.width = static_cast<int>(bm.width);
                g.height = static_cast<int>(bm.rows);
                g.coverage.resize(size_t(g.width) * size_t(g.height));
                for (int y = 0; y < g.height; ++y) {
                    // Rows can be padded, so they are found through the pitch and not the width.
                    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
                    for (int x = 0; x < g.width; ++x) {
                        // Mono bitmaps hold eight pixels per byte, highest bit first: x = 10 reads
                        // byte 1 shifted right by 5. The bit becomes 0 or 255 to match gray
                        // coverage.
                        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_GRAY
                                        ? row[x]
                                        : ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255;
                        g.coverage[size_t(y) * g.width + x] = v;
                    }
                }
            }
        }
        glyphBytes += g.coverage.size();
        return face.glyphs.emplace(index, std::move(g)).first->second;
    }

    class ChainMetrics;
};

// Answers layout's questions from a face chain, rendering (and caching) glyphs as it goes.
class FontLibrary::Impl::ChainMetrics final : public TextMetrics {
  public:
    ChainMetrics(FontLibrary::Impl& lib, FaceChain& chain) : lib_(lib), chain_(chain) {}

    // The face and glyph that show `c`: the first face that has it, else the primary's box.
    std::pair<int, uint32_t> locate(char32_t c) const {
        if (auto it = chain_.characters.find(c); it != chain_.characters.end()) return it->second;
        std::pair<int, uint32_t> found{0, 0};
        for (size_t f = 0; f < chain_.faces.size(); ++f) {
            // Index 0 means that the face lacks the character, so the search goes on.
            if (FT_UInt index = FT_Get_Char_Index(chain_.faces[f]->face, c)) {
                found = {static_cast<int>(f), index};
                break;
            }
        }
        // Misses are stored too, as face 0 and glyph 0, so a chain is searched once per character.
        chain_.characters.emplace(c, found);
        return found;
    }

    const RasterGlyph& raster(char32_t c, int* faceOut = nullptr) const {
        auto [f, index] = locate(c);
        if (faceOut) *faceOut = f;
        // One bit per face. Faces from 31 on share the last bit, because a shift by 32 or more
        // would be undefined.
        usedFaces_ |= 1u << std::min(f, 31);
        return lib_.glyph(*chain_.faces[f], index);
    }

    // Reports every character as present, since one that no face has is drawn as the primary's
    // glyph 0. Going through raster() also marks the face as used, which lineMetrics() depends on.
    GlyphMetrics glyphMetrics(char32_t c) const override {
        const RasterGlyph& g = raster(c);
        return {true, g.advance, float(g.left + g.width)};
    }

    float kerning(char32_t left, char32_t right) const override {
        auto [fl, il] = locate(left);
        auto [fr, ir] = locate(right);
        FT_Face face = chain_.faces[fl]->face;
        // Glyph indices mean something only within their own face, so a pair split across two
        // faces gets no kerning.
        if (fl != fr || !FT_HAS_KERNING(face)) return 0.f;
        FT_Vector k{};
        if (FT_Get_Kerning(face, il, ir, FT_KERNING_DEFAULT, &k) != 0) return 0.f;
        return float(k.x) / 64.f;
    }

    // Metrics of a line holding every face the text used.
    FontLineMetrics lineMetrics() const {
        // Call this after the text has been measured, or the fallback faces will not be marked
        // yet. The primary always counts. If it has 14 up, 4 down and height 18, a used fallback
        // with 16 and 5 raises the height to 21.
        FontLineMetrics m = chain_.faces[0]->metrics;
        for (size_t f = 1; f < chain_.faces.size() && f < 32; ++f) {
            if (!(usedFaces_ & (1u << f))) continue;
            const FontLineMetrics& o = chain_.faces[f]->metrics;
            m.ascender = std::max(m.ascender, o.ascender);
            m.descender = std::max(m.descender, o.descender);
        }
        m.lineHeight = std::max(m.lineHeight, m.ascender + m.descender);
        return m;
    }

  private:
    FontLibrary::Impl& lib_;
    FaceChain& chain_;
    mutable uint32_t usedFaces_ = 1;
};

namespace {

bool validSize(float v, float max) { return std::isfinite(v) && v >= 0.f && v <= max; }

}  // namespace

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
// Defined after Impl because destroying the unique_ptr needs the complete type.
FontLibrary::~FontLibrary() = default;

void FontLibrary::addFontDirectory(const std::string& directory, bool front) {
    std::string dir = directory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    auto& dirs = impl_->directories;
    // Adding a known directory again moves it to the chosen end instead of listing it twice.
    dirs.erase(std::remove(dirs.begin(), dirs.end(), dir), dirs.end());
    dirs.insert(front ? dirs.begin() : dirs.end(), dir);
    // Chains keep the fallback files found under the old search order, so they are built anew.
    // Open faces can stay, being keyed by full path.
    impl_->chains.clear();
}

void FontLibrary::setFontAlias(const std::string& name, const std::string& fileName) {
    impl_->aliases[lowerCase(name)] = fileName;
    impl_->chains.clear();
}

void FontLibrary::setFallbackFonts(std::vector<std::string> fileNames) {
    impl_->fallbacks = std::move(fileNames);
    impl_->chains.clear();
}

std::string FontLibrary::resolveFontFile(const std::string& name) const {
    // Passes false so that a mere query logs no warning.
    return impl_->resolve(name, false);
}

std::optional<Image> FontLibrary::renderText(std::string_view utf8, const TextRenderDef& def,
                                             std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // NaN would pass both comparisons, so the finite test is needed.
    if (!std::isfinite(def.fontSize) || def.fontSize < 1.f || def.fontSize > kMaxFontSize)
        return fail("font size " + std::to_string(def.fontSize) + " is outside 1.." +
                    std::to_string(int(kMaxFontSize)));
    if (!validSize(def.dimensions.width, float(kMaxImageSide)) ||
        !validSize(def.dimensions.height, float(kMaxImageSide)))
        return fail("text dimensions must be numbers in 0.." + std::to_string(kMaxImageSide));

    std::string why;
    FaceChain* chain = impl_->chain(def.fontName, def.fontSize, &why);
    if (!chain) return fail(why);

    std::u32string text;
    decodeUtf8(utf8, text);
    Impl::ChainMetrics metrics(*impl_, *chain);
    TextLines lines;
    breakLines(text, metrics, def.dimensions.width, lines);
    // Must follow breakLines(), whose measuring decides which fallback faces count towards the
    // line height.
    FontLineMetrics lm = metrics.lineMetrics();
    float textHeight = std::ceil(float(lines.lines.size()) * lm.lineHeight);

    // A dimension of 0 means fitting the text on that side, rounded up: a widest line of 50.2
    // needs 51 pixels. The values stay double so that the limit is tested before the cast to int.
    double width =
        def.dimensions.width > 0.f ? std::ceil(def.dimensions.width) : std::ceil(lines.widestLine);
    double height = def.dimensions.height > 0.f ? std::ceil(def.dimensions.height) : textHeight;
    if (width > kMaxImageSide || height > kMaxImageSide)
        return fail("the text would need an image of " + std::to_string(long(width)) + " x " +
                    std::to_string(long(height)) + " pixels, more than " +
                    std::to_string(kMaxImageSide) + " on a side");
    // Pixels start white and fully transparent. Drawing changes alpha alone, so the image can be
    // tinted to any text colour.
    Image image(int(width), int(height), Color4B{255, 255, 255, 0});
    // An image without pixels, as from text with no width, is returned as a success and not as an
    // error.
    if (image.empty()) return image;

    const float top = std::round(alignOffset(def.vAlign, textHeight, float(height)));
    for (const TextLine& line : lines.lines) {
        float x0 = alignOffset(def.hAlign, line.width, float(width));
        for (uint32_t k = line.first; k < line.first + line.count; ++k) {
            const PlacedGlyph& pg = lines.glyphs[k];
            const RasterGlyph& g = metrics.raster(pg.codepoint);
            if (g.coverage.empty()) continue;
            // The offset is rounded per line from the exact value, so errors do not add up. With
            // line height 17.5 and ascender 14.5 the baselines fall at 15, 32 and 50 below top.
            int baseline = int(top + std::round(float(pg.line) * lm.lineHeight + lm.ascender));
            int gx = int(std::round(x0 + pg.penX)) + g.left;
            int gy = baseline - g.top;
            // Clips in glyph coordinates. With gx = -3, a glyph 10 wide and an image 5 wide, x
            // runs from 3 to 7 and lands in columns 0 to 4.
            int xBegin = std::max(0, -gx), xEnd = std::min(g.width, image.width - gx);
            int yBegin = std::max(0, -gy), yEnd = std::min(g.height, image.height - gy);
            for (int y = yBegin; y < yEnd; ++y) {
                uint8_t* dst =
                    image.pixels.data() + (size_t(gy + y) * image.width + size_t(gx)) * 4;
                const uint8_t* src = g.coverage.data() + size_t(y) * g.width;
                // Takes the maximum because neighbouring glyph boxes may overlap; plain copying
                // would let a clear edge erase ink already drawn.
                for (int x = xBegin; x < xEnd; ++x)
                    dst[x * 4 + 3] = std::max(dst[x * 4 + 3], src[x]);
            }
        }
    }
    return image;
}

// Describes the primary face alone, so renderText() can use taller lines when fallback faces take
// part. A bad size or a missing font gives default metrics.
FontLineMetrics FontLibrary::lineMetrics(const std::string& fontName, float fontSize) {
    if (!std::isfinite(fontSize) || fontSize < 1.f || fontSize > kMaxFontSize) return {};
    FaceChain* chain = impl_->chain(fontName, fontSize, nullptr);
    return chain ? chain->faces[0]->metrics : FontLineMetrics{};
}

void FontLibrary::purge() {
    // Chains go first, as they point into the faces. FreeType itself stays open for the next
    // request.
    impl_->chains.clear();
    impl_->faces.clear();
    impl_->glyphBytes = 0;
}

size_t FontLibrary::cachedGlyphCount() const {
    size_t n = 0;
    // A glyph cached at two sizes counts twice, as each size has its own face entry.
    for (const auto& [key, face] : impl_->faces) n += face->glyphs.size();
    return n;
}

std::optional<Image> renderText(std::string_view utf8, const TextRenderDef& def,
                                std::string* error) {
    return FontLibrary::shared().renderText(utf8, def, error);
}

}  // namespace glint
