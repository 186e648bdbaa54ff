/*
 * Covers the property-list reader and writer together with the small text formats kept inside such
 * files: base64 data and points, sizes and rectangles in braces. One document holding every value
 * type serves both the reading test and the write-and-read-back test. Broken input must give an
 * empty result, and for whole documents also an error text that says what is wrong.
 */
#include "glint/property_list.h"

#include <gtest/gtest.h>

using glint::PlistValue;
using glint::Rect;
using glint::Size;
using glint::Vec2;

namespace {

// Besides the types it contains some deliberate oddities: an integer written as 7.0, a string of
// one blank, base64 broken over two lines, and the key "count" twice with different values.
constexpr const char* kEveryType = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//x//DTD PLIST 1.0//EN" "PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>a &amp; b</string>
    <key>blank</key><string> </string>
    <key>count</key><integer>-12</integer>
    <key>legacy</key><integer>7.0</integer>
    <key>ratio</key><real>0.25</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2024-01-02T03:04:05Z</date>
    <key>blob</key><data>
        aGVs
        bG8=
    </data>
    <key>list</key><array><integer>1</integer><string>2</string><dict/></array>
    <key>count</key><integer>13</integer>
</dict>
</plist>)";

TEST(PropertyList, ReadsEveryValueType) {
    std::string error;
    auto root = glint::parsePropertyList(kEveryType, &error);
    ASSERT_TRUE(root) << error;
    ASSERT_TRUE(root->isDict());
    EXPECT_EQ(root->find("name")->text(), "a & b");
    EXPECT_EQ(root->find("blank")->text(), " ");
    EXPECT_EQ(root->find("count")->asInt(), 13);  // a repeated key keeps its last value
    EXPECT_EQ(root->find("legacy")->asInt(), 7);
    EXPECT_EQ(root->find("ratio")->asDouble(), 0.25);
    EXPECT_TRUE(root->find("on")->asBool());
    // The fallback passed here is true, so a false result proves that the value was read from the
    // element.
    EXPECT_FALSE(root->find("off")->asBool(true));
    EXPECT_EQ(root->find("when")->type(), PlistValue::Type::Date);
    EXPECT_EQ(root->find("when")->text(), "2024-01-02T03:04:05Z");
    // A data element keeps its base64 text, and the decoder has to skip the line break and
    // indentation inside it.
    auto bytes = glint::decodeBase64(root->find("blob")->text());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
    const auto& list = root->find("list")->array();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].asInt(), 2);  // numeric strings read as numbers
    EXPECT_TRUE(list[2].isDict());
    EXPECT_EQ(root->find("absent"), nullptr);
}

TEST(PropertyList, WriterOutputReadsBackEqual) {
    auto root = glint::parsePropertyList(kEveryType);
    ASSERT_TRUE(root);
    // Added because the document has no value with angle brackets or quotes, which the writer must
    // escape so that they read back as text.
    root->set("tricky", PlistValue::makeString("<tag> \"q\" & 'a'"));
    root->set("big", PlistValue::makeReal(1e300));
    // 0.1 has no exact binary form, so the writer must print enough digits to recover the same
    // double; the comparison below allows no tolerance.
    root->set("small", PlistValue::makeReal(0.1));
    std::string error;
    auto again = glint::parsePropertyList(glint::writePropertyList(*root), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *root);
}

TEST(PropertyList, MalformedInputIsAClearError) {
    struct Case {
        const char* xml;
        const char* expected;  // fragment of the error text
    } cases[] = {
        {"", "malformed XML"},
        {"<plist><dict><key>a</key><string>x</dict></plist>", "line 1: malformed XML"},
        {"<plist></plist>", "holds no value"},
        {"<plist><dict><key>a</key></dict></plist>", "<key>a</key> has no value"},
        {"<plist><dict><key>a</key><key>b</key><true/></dict></plist>",
         "<key>a</key> has no value"},
        {"<plist><dict><string>x</string></dict></plist>", "without a <key>"},
        {"<plist><dict>\n<key>n</key>\n<integer>twelve</integer></dict></plist>",
         "line 3: <integer> holds \"twelve\""},
        {"<plist><real>1.5e</real></plist>", "not a number"},
        {"<plist><integer>99999999999999999999999</integer></plist>", "not an integer"},
        {"<plist><banana/></plist>", "unknown element <banana>"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(glint::parsePropertyList(c.xml, &error)) << c.xml;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.xml << " -> " << error;
    }
    std::string deep;
    // Every array is closed again, so the XML is well formed and the refusal must come from the
    // depth limit.
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    std::string error;
    EXPECT_FALSE(glint::parsePropertyList("<plist>" + deep + "</plist>", &error));
    EXPECT_NE(error.find("nesting"), std::string::npos);
}

TEST(PropertyList, GeometryStrings) {
    EXPECT_EQ(glint::parsePointString("{12,-3.5}"), Vec2(12, -3.5f));
    EXPECT_EQ(glint::parsePointString(" { 1 , 2 } "), Vec2(1, 2));
    EXPECT_EQ(glint::parseSizeString("{768,1280}"), Size(768, 1280));
    EXPECT_EQ(glint::parseRectString("{{2,4},{80,60}}"), Rect(2, 4, 80, 60));
    EXPECT_EQ(glint::parseRectString("{ {2, 4} , {80, 60} }"), Rect(2, 4, 80, 60));
    // Each string goes to both parsers, so it must be wrong as a point and as a rectangle alike.
    // -4e9 would fit a float and is still refused, so being finite isn't enough.
    for (const char* bad : {"", "{}", "{1}", "{1,}", "{a,b}", "1,2", "{1,2", "{{1,2},{3}}",
                            "{{1,2}{3,4}}", "{1,2},{3,4}", "{nan,1}", "{1,2,3}", "{1e39,0}",
                            "{0,-4e9}"}) {  // the first would be an infinite float
        EXPECT_FALSE(glint::parsePointString(bad)) << bad;
        EXPECT_FALSE(glint::parseRectString(bad)) << bad;
    }
    // The fractions are exact in binary, so the rectangle read back can be compared for equality.
    // Whole numbers are written without a decimal point.
    Rect r(1.5f, 2, 300, 40.25f);
    EXPECT_EQ(glint::formatRectString(r), "{{1.5,2},{300,40.25}}");
    EXPECT_EQ(glint::parseRectString(glint::formatRectString(r)), r);
    EXPECT_FALSE(glint::decodeBase64("ab$c"));
}

}  // namespace
