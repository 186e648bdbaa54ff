/*
 * Reads XML property lists into PlistValue trees, writes such trees as XML, and handles the
 * geometry strings and base64 text found in them. Reading has two stages: pugixml builds a
 * document, then Reader walks it recursively and stops at the first problem with a message that
 * names the line. The reader is strict about what number elements hold, while the as...()
 * accessors convert between types and fall back to the caller's default. Geometry strings are
 * parsed on demand from plain text, not while the tree is built.
 */
#include "glint/property_list.h"

#include "named_file.h"

#include "glint/decimal_text.h"
#include "glint/file_utils.h"
#include "glint/log.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>

namespace glint {
namespace {

// Bounds the recursion of convert(), so a deeply nested document ends in an error instead of
// exhausting the stack. The root is depth 0. The error text in convert() spells the number out and
// must change with it.
constexpr int kMaxDepth = 256;

// Returns a view into the caller's buffer, so the result lives no longer than that text. The four
// characters are the ones XML counts as white space, whatever the locale.
std::string_view trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Decimal text is read locale-independently (a decimal comma locale must not break asset loading)
// but does not take a leading '+'.
template <class T>
bool parseWhole(std::string_view s, T& out) {
    s = trim(s);
    // "+5" becomes "5", but "+-5" keeps its plus and is refused; without the second test it would
    // be read as -5. A lone "+" is kept too and fails as a number.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        return readDecimal(s, out) == s.size();
    } else {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // Both tests are needed: the first catches overflow, the second trailing text. "12.0" read
        // as an integer stops at the point and fails, which lets convert() try it as a double.
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}

// Leading number of a string ("12px" -> 12), 0 consumed characters when there is none.
bool parseLeading(std::string_view s, double& out) {
    // Unlike parseWhole, this accepts text after the number; having read at least one character is
    // enough.
    s = trim(s);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return readDecimal(s, out) != 0;
}

std::string numberText(double v) { return decimalText(v); }
std::string numberText(float v) { return decimalText(v); }

// ---------------------------------------------------------------------------------------------
// XML -> value tree

class Reader {
  public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Handles one element and calls itself for children with depth + 1. On false, error_ holds the
    // reason and out may be partly filled, so callers must drop it.
    bool convert(const pugi::xml_node& node, PlistValue& out, int depth) {
        if (depth > kMaxDepth) return fail(node, "nesting deeper than 256 levels");
        std::string_view name = node.name();
        if (name == "dict") return convertDict(node, out, depth);
        if (name == "array") {
            out = PlistValue::makeArray();
            for (auto child = node.first_child(); child; child = child.next_sibling()) {
                // Comments and stray text between items are passed over; just elements count as
                // values.
                if (child.type() != pugi::node_element) continue;
                PlistValue item;
                if (!convert(child, item, depth + 1)) return false;
                out.append(std::move(item));
            }
            return true;
        }
        if (name == "string") {
            out = PlistValue::makeString(textOf(node));
            return true;
        }
        if (name == "date") {
            out = PlistValue::makeDate(textOf(node));
            return true;
        }
        if (name == "data") {
            // The base64 text is stored as it stands, line breaks included. Decoding is left to
            // decodeBase64().
            out = PlistValue::makeData(textOf(node));
            return true;
        }
        if (name == "true") {
            out = PlistValue::makeBool(true);
            return true;
        }
        if (name == "false") {
            out = PlistValue::makeBool(false);
            return true;
        }
        if (name == "integer") {
            std::string text = textOf(node);
            int64_t i = 0;
            double d = 0.0;
            if (parseWhole(text, i)) {
                // The limit lies below 2^63, about 9.223e18, so the cast cannot overflow. "12.7"
                // becomes 12, while "9223372036854775808", one too large for int64_t, fails both
                // attempts and is reported.
                out = PlistValue::makeInteger(i);
            } else if (parseWhole(text, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) {
                // Some exporters write "12.0" into an <integer>; keep its integral part.
                out = PlistValue::makeInteger(static_cast<int64_t>(d));
            } else {
                return fail(node, "<integer> holds \"" + text + "\", not an integer");
            }
            return true;
        }
        if (name == "real") {
            std::string text = textOf(node);
            double d = 0.0;
            if (!parseWhole(text, d))
                return fail(node, "<real> holds \"" + text + "\", not a number");
            out = PlistValue::makeReal(d);
            return true;
        }
        return fail(node, "unknown element <" + std::string(name) + ">");
    }

    const std::string& error() const { return error_; }

  private:
    // Keys and values must alternate, and haveKey records which one is due. After a <key> it is
    // true until a value has been stored, so two keys in a row, a value without a key and a
    // trailing key are each reported. A repeated key is no error: the later value replaces the
    // earlier one.
    bool convertDict(const pugi::xml_node& node, PlistValue& out, int depth) {
        out = PlistValue::makeDict();
        std::string key;
        bool haveKey = false;
        for (auto child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "key") {
                if (haveKey) return fail(child, "<key>" + key + "</key> has no value");
                key = textOf(child);
                haveKey = true;
                continue;
            }
            if (!haveKey)
                return fail(child, "value <" + std::string(child.name()) + "> without a <key>");
            PlistValue value;
            if (!convert(child, value, depth + 1)) return false;
            out.set(key, std::move(value));
            haveKey = false;
        }
        if (haveKey) return fail(node, "<key>" + key + "</key> has no value");
        return true;
    }

    // A comment or CDATA section splits an element's text into several nodes, so the pieces are
    // joined: "ab<!-- x -->cd" gives "abcd". Nested elements contribute nothing.
    static std::string textOf(const pugi::xml_node& node) {
        std::string text;
        for (auto child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                text += child.value();
        return text;
    }

    // Returns false so that callers can record the message and leave in one statement.
    bool fail(const pugi::xml_node& node, const std::string& what) {
        error_ = "line " + std::to_string(lineOf(node.offset_debug())) + ": " + what;
        return false;
    }

    int lineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        int line = 1;
        for (size_t i = 0; i < static_cast<size_t>(offset) && i < source_.size(); ++i)
            if (source_[i] == '\n') ++line;
        return line;
    }

    // A view, not a copy: the XML text must outlive the reader, and must be the text the document
    // was parsed from or the line numbers will not match.
    std::string_view source_;
    std::string error_;
};

// ---------------------------------------------------------------------------------------------
// Value tree -> XML

void writeValue(pugi::xml_node parent, const PlistValue& v) {
    using T = PlistValue::Type;
    // Each case appends one element to parent, and containers recurse into the node they have just
    // added. Dictionary members become a <key> followed by its value, the alternation
    // convertDict() expects.
    switch (v.type()) {
        case T::Dict: {
            auto node = parent.append_child("dict");
            for (const auto& [key, member] : v.dict()) {
                node.append_child("key").text().set(key.c_str());
                writeValue(node, member);
            }
            break;
        }
        case T::Array: {
            auto node = parent.append_child("array");
            for (const auto& item : v.array()) writeValue(node, item);
            break;
        }
        case T::String: parent.append_child("string").text().set(v.text().c_str()); break;
        case T::Date: parent.append_child("date").text().set(v.text().c_str()); break;
        case T::Data: parent.append_child("data").text().set(v.text().c_str()); break;
        // Numbers go through asString(), not pugixml's own number formatting, so reals take the
        // same text form here as elsewhere in this code.
        case T::Integer: parent.append_child("integer").text().set(v.asString().c_str()); break;
        case T::Real: parent.append_child("real").text().set(v.asString().c_str()); break;
        case T::Bool: parent.append_child(v.asBool() ? "true" : "false"); break;
        // There is no element for null, so it is written as an empty string and would be read back
        // as a String.
        case T::Null: parent.append_child("string"); break;
    }
}

// "{a,b}" -> two numbers.
constexpr double kMaxGeometry = 1e9;

// Splits at the first comma, so "{1,2,3}" leaves "2,3" for the second number and is refused, while
// "{ 1 , 2 }" passes because parseWhole trims each half. The outputs may have been written even
// when the result is false.
bool parsePair(std::string_view s, double& a, double& b) {
    s = trim(s);
    if (s.size() < 2 || s.front() != '{' || s.back() != '}') return false;
    s = s.substr(1, s.size() - 2);
    size_t comma = s.find(',');
    if (comma == std::string_view::npos) return false;
    // Geometry is kept in floats: a number that would turn into infinity there (or any other
    // absurd coordinate) makes the string malformed, as it does for a sheet's plain numbers.
    auto usable = [](double v) { return std::isfinite(v) && std::fabs(v) <= kMaxGeometry; };
    return parseWhole(s.substr(0, comma), a) && parseWhole(s.substr(comma + 1), b) && usable(a) &&
           usable(b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PlistValue

PlistValue PlistValue::makeInteger(int64_t v) {
    // Each factory sets the type tag and the one member that belongs to it; the accessors choose
    // the member to read by that tag.
    PlistValue p(Type::Integer);
    p.int_ = v;
    return p;
}
PlistValue PlistValue::makeReal(double v) {
    PlistValue p(Type::Real);
    p.real_ = v;
    return p;
}
PlistValue PlistValue::makeBool(bool v) {
    PlistValue p(Type::Bool);
    p.bool_ = v;
    return p;
}

double PlistValue::asDouble(double def) const {
    switch (type_) {
        case Type::Integer: return static_cast<double>(int_);
        case Type::Real: return real_;
        case Type::Bool: return bool_ ? 1.0 : 0.0;
        case Type::String: {
            double d = 0.0;
            // Text counts by its leading number: "12px" gives 12 and "px" gives def.
            return parseLeading(text_, d) ? d : def;
        }
        default: return def;
    }
}

int64_t PlistValue::asInt(int64_t def) const {
    // Integers bypass the double, which holds just 53 bits exactly: 9007199254740993 would come
    // back as 9007199254740992.
    if (type_ == Type::Integer) return int_;
    // NaN serves as a default no usable number can equal, so missing, unreadable and infinite
    // values all end in def. Finite values too large for int64_t are pinned to its limits, and
    // others lose their fraction: 12.9 gives 12.
    double d = asDouble(std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(d)) return def;
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

bool PlistValue::asBool(bool def) const {
    switch (type_) {
        case Type::Bool: return bool_;
        case Type::Integer: return int_ != 0;
        case Type::Real: return real_ != 0.0;
        case Type::String: {
            // The words are matched exactly, including case. Other text is judged by its leading
            // number, so "0.0" is false and "2x" is true, while "True" gives def.
            std::string_view t = trim(text_);
            if (t == "true" || t == "YES" || t == "yes") return true;
            if (t == "false" || t == "NO" || t == "no") return false;
            double d = 0.0;
            return parseLeading(t, d) ? d != 0.0 : def;
        }
        default: return def;
    }
}

std::string PlistValue::asString() const {
    switch (type_) {
        case Type::String:
        case Type::Date:
        case Type::Data: return text_;
        case Type::Integer: return std::to_string(int_);
        case Type::Real: return numberText(real_);
        case Type::Bool: return bool_ ? "true" : "false";
        // Dictionaries, arrays and null have no text form and give an empty string, the same
        // result as an empty String value.
        default: return {};
    }
}

const PlistValue* PlistValue::find(std::string_view key) const {
    // Other types answer as if the key were absent, so callers can look up without checking the
    // type first. The pointer refers into this value and must not outlive it.
    if (type_ != Type::Dict) return nullptr;
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

PlistValue& PlistValue::set(const std::string& key, PlistValue value) {
    // A null value becomes a dictionary on its first set(). Other types keep their tag, and find()
    // looks no further than the tag, so call this on null or dictionary values. Setting an
    // existing key overwrites it.
    if (type_ == Type::Null) type_ = Type::Dict;
    return dict_[key] = std::move(value);
}

PlistValue& PlistValue::append(PlistValue value) {
    // As with set(), a null value turns into the container on first use. The returned reference
    // points into the array, and a later append may invalidate it.
    if (type_ == Type::Null) type_ = Type::Array;
    array_.push_back(std::move(value));
    return array_.back();
}

// ---------------------------------------------------------------------------------------------
// Reading and writing documents

std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string* error) {
    pugi::xml_document doc;
    // The extra flag keeps white space that is an element's whole content, so "<string> </string>"
    // yields one space, while the indentation between elements is still dropped.
    auto result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        if (error) {
            int line = 1;
            for (ptrdiff_t i = 0; i < result.offset && static_cast<size_t>(i) < xml.size(); ++i)
                if (xml[static_cast<size_t>(i)] == '\n') ++line;
            *error =
                "line " + std::to_string(line) + ": malformed XML (" + result.description() + ")";
        }
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        if (error) *error = "no root element";
        return std::nullopt;
    }
    // The <plist> wrapper is optional: a document whose root is a bare <dict> is read as well.
    // Inside a wrapper the first element is the value, and further ones are ignored.
    if (std::string_view(root.name()) == "plist") {
        pugi::xml_node value;
        for (auto child = root.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) {
                value = child;
                break;
            }
        if (!value) {
            if (error) *error = "<plist> holds no value";
            return std::nullopt;
        }
        root = value;
    }
    // The reader gets the same text that pugixml parsed, so node offsets can be turned into line
    // numbers.
    Reader reader(xml);
    PlistValue out;
    if (!reader.convert(root, out, 0)) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return out;
}

std::optional<PlistValue> loadPropertyListFile(const std::string& name, std::string* error) {
    return loadNamedText<PlistValue>(name, "property list", error, &parsePropertyList);
}

std::string writePropertyList(const PlistValue& root) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default | pugi::format_no_declaration);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + out.str();
}

// ---------------------------------------------------------------------------------------------
// Geometry strings

std::optional<Vec2> parsePointString(std::string_view s) {
    double x, y;
    // x and y are uninitialised until parsePair succeeds, so they may be read after this test and
    // not before. Its size limit also keeps the narrowing to float in range.
    if (!parsePair(s, x, y)) return std::nullopt;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

std::optional<Size> parseSizeString(std::string_view s) {
    double w, h;
    if (!parsePair(s, w, h)) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::optional<Rect> parseRectString(std::string_view s) {
    s = trim(s);
    if (s.size() < 2 || s.front() != '{' || s.back() != '}') return std::nullopt;
    // For "{{1,2},{3,4}}" inner is "{1,2},{3,4}" and the first '}' is at index 4. That gives
    // "{1,2}" as the origin, and rest is ",{3,4}", whose text after the comma is the size. Spaces
    // around the middle comma are accepted. A negative size also passes, so callers that mind must
    // check.
    std::string_view inner = trim(s.substr(1, s.size() - 2));
    // Split "{x,y},{w,h}" at the comma between the two braces.
    size_t close = inner.find('}');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = trim(inner.substr(close + 1));
    if (rest.empty() || rest.front() != ',') return std::nullopt;
    auto origin = parsePointString(inner.substr(0, close + 1));
    auto size = parseSizeString(rest.substr(1));
    if (!origin || !size) return std::nullopt;
    return Rect(*origin, *size);
}

namespace {
// Appending piecewise (rather than "{" + a + ...) also sidesteps a false -Wrestrict of GCC 12.
std::string pairText(float a, float b) {
    std::string out;
    out.reserve(32);
    out += '{';
    out += numberText(a);
    out += ',';
    out += numberText(b);
    out += '}';
    return out;
}
}  // namespace

std::string formatPointString(Vec2 p) { return pairText(p.x, p.y); }
std::string formatSizeString(Size s) { return pairText(s.width, s.height); }
std::string formatRectString(const Rect& r) {
    // Nests two pairs in outer braces, the form parseRectString() takes apart.
    std::string out;
    out += '{';
    out += pairText(r.origin.x, r.origin.y);
    out += ',';
    out += pairText(r.size.width, r.size.height);
    out += '}';
    return out;
}

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    // Four digits carry three bytes. This is an estimate: white space makes it too large, and
    // unpadded text can make it slightly too small, in which case the vector grows.
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int d = digit(c);
        // Once a '=' has been seen, another digit makes the text invalid. Padding itself is
        // optional, and empty text gives an empty result.
        if (d < 0 || padding) return std::nullopt;
        // acc gathers six bits per digit and gives up a byte once eight are waiting. "TWFu" has
        // digits 19, 22, 5 and 46: the second digit brings 12 bits, yielding 0x4D with 4 left,
        // then 0x61 and 0x6E follow. Old high bits drop out of the shift and the cast. Bits left
        // at the end are discarded, as in "TQ==", which gives the single byte 0x4D.
        acc = (acc << 6) | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    return out;
}

}  // namespace glint
