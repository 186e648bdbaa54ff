/*
 * Turns the text form of a bitmap font description into a BMFontConfig. parseBMFont makes a fresh
 * Parser, which walks the text line by line, has splitLine cut each one into a tag and key/value
 * fields, and hands it to the reader for that tag. Each reader checks its own numbers and writes
 * into the shared config; the first failure stops the parse with a message. Rules that span
 * several lines, such as a glyph's page existing, are checked once the whole text has been read.
 * loadBMFontFile runs the same parse on a file found by name.
 */
#include "glint/bmfont.h"

#include "named_file.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <charconv>

namespace glint {
namespace {

// Bounds both the announced page count and the page ids, so ids run from 0 to 255. A short text
// therefore cannot make the pages vector grow to a huge size.
constexpr int kMaxPages = 256;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// One "tag key=value key="quoted value" ..." line.
struct Line {
    // The tag, keys and values are views into the text being parsed, so a Line must not outlive
    // it. Readers copy what they keep into std::string.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> fields;

    // The first field with the key wins when a key is repeated. Null means the key is absent,
    // while a pointer to an empty view means it stands there without a value; optionalInt treats
    // the two differently.
    const std::string_view* get(std::string_view key) const {
        for (const auto& f : fields)
            if (f.first == key) return &f.second;
        return nullptr;
    }
};

// '\r' counts as a space so that text with CRLF line ends does not leave it stuck to the last
// value, where toInt would reject it. '\n' is not needed because parse() has already split there.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// For example, info face="Open Sans" size=32 gives the tag info and the fields face → Open Sans
// and size → 32. A blank line gives an empty tag, which parse() ignores.
Line splitLine(std::string_view s) {
    Line line;
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    line.tag = s.substr(start, i - start);
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        size_t keyStart = i;
        while (i < s.size() && s[i] != '=' && !isSpace(s[i])) ++i;
        std::string_view key = s.substr(keyStart, i - keyStart);
        // A word with no '=' directly after it is kept as a key with an empty value. If a number
        // is expected there, toInt fails on the empty view, so the line is refused rather than
        // read as 0.
        if (i >= s.size() || s[i] != '=') {
            if (!key.empty()) line.fields.emplace_back(key, std::string_view());
            continue;
        }
        ++i;  // '='
        std::string_view value;
        if (i < s.size() && s[i] == '"') {
            size_t close = s.find('"', i + 1);
            // A missing closing quote makes the value run to the end of the line. i then lands one
            // past the end, which ends the outer loop before it is used again.
            if (close == std::string_view::npos) close = s.size();
            value = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < s.size() && !isSpace(s[i])) ++i;
            value = s.substr(valueStart, i - valueStart);
        }
        line.fields.emplace_back(key, value);
    }
    return line;
}

class Parser {
  public:
    // Fills font as it goes, so after a false return it may be half filled; parseBMFont drops it
    // in that case.
    bool parse(std::string_view text, BMFontConfig& font) {
        bool haveCommon = false;
        size_t pos = 0;
        // Text ending in a newline gives one last empty line, which does no harm. Empty text skips
        // the loop and fails below for want of a common line.
        while (pos <= text.size() && !text.empty()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ++lineNo_;
            Line line = splitLine(text.substr(pos, end - pos));
            pos = end + 1;
            bool ok = true;
            if (line.tag == "info") ok = readInfo(line, font);
            else if (line.tag == "common") {
                ok = readCommon(line, font);
                haveCommon = true;
            } else if (line.tag == "page") ok = readPage(line, font);
            else if (line.tag == "char") ok = readChar(line, font);
            else if (line.tag == "kerning") ok = readKerning(line, font);
            // Lines with a tag not listed above leave ok true and are skipped.
            if (!ok) return false;
            if (end == text.size()) break;
        }
        // Zero makes fail() leave out the "line N: " prefix, since the checks below concern the
        // font as a whole.
        lineNo_ = 0;
        if (!haveCommon) return fail("no \"common\" line");
        if (font.lineHeight <= 0) return fail("the line height is not positive");
        for (size_t i = 0; i < font.pages.size(); ++i)
            if (font.pages[i].empty()) return fail("page " + std::to_string(i) + " has no file");
        // Checked only now because page lines may come after the glyphs that use them.
        for (const auto& [id, g] : font.glyphs)
            if (g.page < 0 || static_cast<size_t>(g.page) >= font.pages.size())
                return fail("glyph " + std::to_string(id) + " is on page " +
                            std::to_string(g.page) + ", which the font does not have");
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    bool readInfo(const Line& line, BMFontConfig& font) {
        if (auto* face = line.get("face")) font.face = std::string(*face);
        if (!optionalInt(line, "size", font.fontSize)) return false;
        if (auto* padding = line.get("padding")) {
            std::string_view rest = *padding;
            // Fewer than four numbers leave the remaining entries as they were, and anything after
            // the fourth is ignored.
            for (int k = 0; k < 4; ++k) {
                size_t comma = rest.find(',');
                if (!toInt(rest.substr(0, comma), font.padding[k]))
                    return fail("malformed padding \"" + std::string(*padding) + "\"");
                if (comma == std::string_view::npos) break;
                rest = rest.substr(comma + 1);
            }
        }
        return true;
    }

    bool readCommon(const Line& line, BMFontConfig& font) {
        // Stays -1 when the key is absent, so the pages vector is then left alone and page lines
        // alone set its size.
        int pages = -1;
        if (!optionalInt(line, "lineHeight", font.lineHeight) ||
            !optionalInt(line, "base", font.base) || !optionalInt(line, "scaleW", font.scaleW) ||
            !optionalInt(line, "scaleH", font.scaleH) || !optionalInt(line, "pages", pages))
            return false;
        if (font.scaleW < 0 || font.scaleH < 0) return fail("negative page size");
        if (pages > kMaxPages) return fail("more than " + std::to_string(kMaxPages) + " pages");
        if (pages >= 0) font.pages.resize(static_cast<size_t>(pages));
        return true;
    }

    bool readPage(const Line& line, BMFontConfig& font) {
        int id = -1;
        if (!requiredInt(line, "id", id)) return false;
        auto* file = line.get("file");
        if (!file || file->empty()) return fail("page without a file");
        if (id < 0 || id >= kMaxPages)
            return fail("page id " + std::to_string(id) + " out of range");
        // Ids may come in any order and beyond the announced count. With no pages yet, id 3 makes
        // four slots, and slots 0 to 2 stay empty until their own lines come; parse() refuses any
        // still empty at the end.
        if (static_cast<size_t>(id) >= font.pages.size())
            font.pages.resize(static_cast<size_t>(id) + 1);
        font.pages[static_cast<size_t>(id)] = std::string(*file);
        return true;
    }

    bool readChar(const Line& line, BMFontConfig& font) {
        int id = 0, x = 0, y = 0, w = 0, h = 0;
        BMFontGlyph g;
        if (!requiredInt(line, "id", id) || !optionalInt(line, "x", x) ||
            !optionalInt(line, "y", y) || !optionalInt(line, "width", w) ||
            !optionalInt(line, "height", h) || !optionalInt(line, "xoffset", g.xOffset) ||
            !optionalInt(line, "yoffset", g.yOffset) ||
            !optionalInt(line, "xadvance", g.xAdvance) || !optionalInt(line, "page", g.page))
            return false;
        if (id < 0 || static_cast<uint32_t>(id) > kMaxCodePoint)
            return fail("glyph id " + std::to_string(id) + " is not a code point");
        if (x < 0 || y < 0 || w < 0 || h < 0)
            return fail("glyph " + std::to_string(id) + " has a negative rectangle");
        // The sum is made in 64 bits because x and w may each be near the int limit, where an int
        // sum would overflow. A rectangle may touch the edge: x=200 with width 56 fits a scaleW of
        // 256. A scale of 0 skips the test on that axis.
        if ((font.scaleW > 0 && x + static_cast<int64_t>(w) > font.scaleW) ||
            (font.scaleH > 0 && y + static_cast<int64_t>(h) > font.scaleH))
            return fail("glyph " + std::to_string(id) + " lies outside its page");
        g.id = static_cast<uint32_t>(id);
        g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h));
        // A later line with the same id replaces the earlier glyph.
        font.glyphs[g.id] = g;
        return true;
    }

    bool readKerning(const Line& line, BMFontConfig& font) {
        int first = 0, second = 0, amount = 0;
        if (!requiredInt(line, "first", first) || !requiredInt(line, "second", second) ||
            !requiredInt(line, "amount", amount))
            return false;
        if (first < 0 || second < 0) return fail("kerning of a negative code point");
        // The pair is packed into one key, first in the high 32 bits and second in the low ones:
        // 65 and 86 give 65 * 2^32 + 86. Order matters, so 86 then 65 is another entry. Code that
        // looks up a kerning must build the key the same way.
        font.kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] =
            amount;
        return true;
    }

    static bool toInt(std::string_view s, int& out) {
        // std::from_chars does not accept a leading '+', so it is dropped here. A lone "+" is kept
        // and then fails.
        if (s.size() > 1 && s.front() == '+') s.remove_prefix(1);
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole view must be used up, so "12px" fails even though from_chars reads 12 from it.
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
    }

    // An absent key succeeds and leaves out untouched, so the value set by the caller acts as the
    // default.
    bool optionalInt(const Line& line, std::string_view key, int& out) {
        auto* v = line.get(key);
        if (!v) return true;
        if (!toInt(*v, out))
            return fail(std::string(key) + "=\"" + std::string(*v) + "\" is not an integer");
        return true;
    }

    bool requiredInt(const Line& line, std::string_view key, int& out) {
        if (!line.get(key)) {
            std::string what(1, '"');
            what.append(line.tag).append("\" line without ").append(key);
            return fail(what);
        }
        return optionalInt(line, key, out);
    }

    // Returns false in every case so that a check can report and leave in one statement.
    bool fail(const std::string& what) {
        error_ = lineNo_ > 0 ? "line " + std::to_string(lineNo_) + ": " + what : what;
        return false;
    }

    int lineNo_ = 0;
    std::string error_;
};

}  // namespace

std::optional<BMFontConfig> parseBMFont(std::string_view text, std::string* error) {
    BMFontConfig font;
    Parser parser;
    if (!parser.parse(text, font)) {
        if (error) *error = parser.error();
        return std::nullopt;
    }
    return font;
}

std::optional<BMFontConfig> loadBMFontFile(const std::string& name, std::string* error) {
    return loadNamedText<BMFontConfig>(name, "bitmap font", error, &parseBMFont);
}

}  // namespace glint
