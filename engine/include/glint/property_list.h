// Glint property lists: the XML property-list format of sprite sheets and particle descriptions,
// read into a value tree, and written back (for tools and tests).
//
// Depends on: pugixml (behind this header), file utilities (for loadPropertyListFile).
//
// Decisions a reader must know:
// - Dictionaries are ordered by key (std::map); a key repeated inside one dictionary keeps its
//   last value, as the format's usual readers do.
// - <date> and <data> are kept as their text (data stays Base64; decodeBase64 turns it into bytes).
// - Accessors convert leniently between numbers, booleans and numeric strings, because tools
//   disagree on whether a number is written as <integer>, <real> or <string>.
// - Malformed input never throws or crashes: the parse functions return nullopt and an error text
//   (with the line of the XML where one is known); nesting deeper than 256 levels is refused.
#pragma once

#include "glint/geometry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

class PlistValue {
  public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool, Date, Data };
    using Dict = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict() { return PlistValue(Type::Dict); }
    static PlistValue makeArray() { return PlistValue(Type::Array); }
    static PlistValue makeString(std::string s) { return PlistValue(Type::String, std::move(s)); }
    static PlistValue makeDate(std::string s) { return PlistValue(Type::Date, std::move(s)); }
    static PlistValue makeData(std::string base64) {
        return PlistValue(Type::Data, std::move(base64));
    }
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // ---- scalar access (lenient conversions; def when the value has no numeric reading) ----
    int64_t asInt(int64_t def = 0) const;
    double asDouble(double def = 0.0) const;
    float asFloat(float def = 0.f) const { return static_cast<float>(asDouble(def)); }
    // true/false, non-zero numbers, and the strings "true"/"YES"/non-zero numbers count as true.
    bool asBool(bool def = false) const;
    // The text of strings, dates and data; numbers and booleans as their plist text; "" else.
    std::string asString() const;
    // The text of a string, date or data value without copying; "" for other types.
    const std::string& text() const { return text_; }

    // ---- containers ----
    const Dict& dict() const { return dict_; }
    Dict& dict() { return dict_; }
    const Array& array() const { return array_; }
    Array& array() { return array_; }
    // The member of a dictionary, or nullptr (also when this is not a dictionary).
    const PlistValue* find(std::string_view key) const;
    // Sets a member (turns a Null value into a dictionary first).
    PlistValue& set(const std::string& key, PlistValue value);
    // Appends to an array (turns a Null value into an array first).
    PlistValue& append(PlistValue value);

    bool operator==(const PlistValue& o) const = default;

  private:
    explicit PlistValue(Type t, std::string s = {}) : type_(t), text_(std::move(s)) {}

    Type type_ = Type::Null;
    std::string text_;
    int64_t int_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
    Dict dict_;
    Array array_;
};

// Parses an XML property list; the root is the single value inside <plist> (a document whose
// root element is itself a value, without <plist>, is accepted too).
std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string* error = nullptr);
// Reads a file through the search paths and parses it; failures are logged with the path.
std::optional<PlistValue> loadPropertyListFile(const std::string& name,
                                               std::string* error = nullptr);
// The XML text of a value, with the usual header and DOCTYPE.
std::string writePropertyList(const PlistValue& root);

// ---------------------------------------------------------------------------------------------
// Geometry strings: "{x,y}", "{w,h}", "{{x,y},{w,h}}" (spaces allowed, numbers in C notation)

std::optional<Vec2> parsePointString(std::string_view s);
std::optional<Size> parseSizeString(std::string_view s);
std::optional<Rect> parseRectString(std::string_view s);
std::string formatPointString(Vec2 p);
std::string formatSizeString(Size s);
std::string formatRectString(const Rect& r);

// Standard Base64 (as in <data>); white space is skipped; nullopt on any other foreign character.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace glint
