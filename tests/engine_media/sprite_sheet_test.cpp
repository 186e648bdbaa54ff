/*
 * Feeds property-list text through the sheet parser and compares the frames, or the error text,
 * that come out. Most tests build their XML from small string pieces, turn it into a property list
 * and then into a sheet, so a failure may come from either stage and the helpers treat both. The
 * error cases run from a table, and texture paths are checked as plain string rules. The last test
 * goes through real files and the shared file utilities, whose search paths it saves first and
 * puts back at the end.
 */
#include "glint/sprite_sheet.h"

#include "glint/file_utils.h"

#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using glint::Rect;
using glint::Size;
using glint::SpriteSheet;
using glint::Vec2;

namespace {

// The metadata argument must bring its own "metadata" key, because it is pasted in as it stands.
// With an empty string the sheet has no metadata at all, which the parser takes as format 0.
std::string sheetXml(const std::string& metadata, const std::string& frames) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + metadata +
           "<key>frames</key><dict>" + frames + "</dict></dict></plist>";
}

// For input that must succeed. The checks are EXPECT and not ASSERT because ASSERT returns without
// a value and so cannot be used in a function that returns one.
SpriteSheet parse(const std::string& xml) {
    std::string error;
    auto root = glint::parsePropertyList(xml, &error);
    EXPECT_TRUE(root) << error;
    // A null root must not be dereferenced, so a failed first stage becomes an empty optional and
    // the second check reports it too.
    auto sheet = root ? glint::parseSpriteSheet(*root, &error) : std::nullopt;
    EXPECT_TRUE(sheet) << error;
    // After a failure the caller gets an empty sheet, so callers check the frame count before they
    // index into it.
    return sheet.value_or(SpriteSheet{});
}

// For input that must fail. The error may come from the XML stage or from the sheet stage, and the
// caller gets the text without learning which one refused.
std::string parseError(const std::string& xml) {
    std::string error;
    auto root = glint::parsePropertyList(xml, &error);
    if (!root) return error;
    EXPECT_FALSE(glint::parseSpriteSheet(*root, &error)) << xml;
    return error;
}

// Format 0: numbers per key; the original size may be stored negative.
constexpr const char* kFormat0Frames = R"(
  <key>p7-01.png</key><dict>
    <key>x</key><real>2</real><key>y</key><real>4</real>
    <key>width</key><real>80</real><key>height</key><real>60</real>
    <key>offsetX</key><real>1.5</real><key>offsetY</key><real>-2</real>
    <key>originalWidth</key><integer>-84</integer><key>originalHeight</key><integer>66</integer>
  </dict>
  <key>bare.png</key><dict>
    <key>x</key><integer>0</integer><key>y</key><integer>0</integer>
    <key>width</key><integer>10</integer><key>height</key><integer>12</integer>
  </dict>)";

// Formats 1 and 2: geometry strings; a canvas frame and a rotated frame.
constexpr const char* kFormat2Frames = R"(
  <key>p14-05.png</key><dict>
    <key>frame</key><string>{{100,200},{50,40}}</string>
    <key>offset</key><string>{100,200}</string>
    <key>sourceSize</key><string>{768,1280}</string>
    <key>rotated</key><false/>
  </dict>
  <key>spr/turned.png</key><dict>
    <key>frame</key><string>{{300,10},{64,32}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>sourceSize</key><string>{64,32}</string>
    <key>rotated</key><true/>
  </dict>)";

TEST(SpriteSheet, EveryFormatGivesTheSameFrameData) {
    SpriteSheet f0 = parse(sheetXml("", kFormat0Frames));
    EXPECT_EQ(f0.format, 0);
    ASSERT_EQ(f0.frames.size(), 2u);
    // The XML lists p7-01.png first, yet bare.png is at index 0: frames come out sorted by name,
    // not in file order.
    const auto& bare = f0.frames[0];  // key order
    EXPECT_EQ(bare.name, "bare.png");
    EXPECT_EQ(bare.offset, Vec2());
    EXPECT_EQ(bare.originalSize, Size(10, 12));  // defaults to the rectangle's size
    const auto& p7 = f0.frames[1];
    EXPECT_EQ(p7.rect, Rect(2, 4, 80, 60));
    EXPECT_EQ(p7.offset, Vec2(1.5f, -2));
    // The file holds -84 by 66. The sign is dropped, so the size is 84 by 66.
    EXPECT_EQ(p7.originalSize, Size(84, 66));
    EXPECT_FALSE(p7.rotated);

    // Adjacent string literals join into one, so this is a complete metadata entry with the format
    // number and the texture name.
    std::string meta2 =
        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>tex/sheet.png</string></dict>";
    SpriteSheet f2 = parse(sheetXml(meta2, kFormat2Frames));
    EXPECT_EQ(f2.format, 2);
    EXPECT_EQ(f2.textureFileName, "tex/sheet.png");
    ASSERT_EQ(f2.frames.size(), 2u);
    EXPECT_EQ(f2.frames[0].name, "p14-05.png");
    EXPECT_EQ(f2.frames[0].rect, Rect(100, 200, 50, 40));
    EXPECT_EQ(f2.frames[0].offset, Vec2(100, 200));
    EXPECT_EQ(f2.frames[0].originalSize, Size(768, 1280));
    EXPECT_EQ(f2.frames[1].name, "spr/turned.png");
    EXPECT_TRUE(f2.frames[1].rotated);
    // The rectangle of a rotated frame stays as written, 64 by 32. Width and height are not
    // swapped here, so code that uses the sheet has to look at the rotated flag itself.
    EXPECT_EQ(f2.frames[1].rect, Rect(300, 10, 64, 32));

    // Format 1 has no rotation: a "rotated" key there is not read.
    std::string meta1 = "<key>metadata</key><dict><key>format</key><integer>1</integer></dict>";
    // The frame text is the same as for format 2, so the format number alone makes the difference
    // in the result.
    SpriteSheet f1 = parse(sheetXml(meta1, kFormat2Frames));
    EXPECT_FALSE(f1.frames[1].rotated);
    EXPECT_EQ(f1.frames[0].originalSize, Size(768, 1280));

    // An empty frames dictionary is a valid, empty sheet.
    EXPECT_TRUE(parse(sheetXml("", "")).frames.empty());
}

// Each row breaks one thing and names a fragment of the message it must give. The fragment is
// searched for inside the whole text, so wording around it may change without breaking the test.
TEST(SpriteSheet, UnsupportedOrBrokenSheetsAreRefused) {
    // Takes the whole value element, tags included, so that a row can also give the format as a
    // string instead of an integer.
    auto meta = [](const char* format) {
        return std::string("<key>metadata</key><dict><key>format</key>") + format + "</dict>";
    };
    // The format rows use valid frames, so the format is the sole reason to refuse. The frame with
    // just an "x" is also without a width and a height, but the message names "y", the first key
    // found missing. In the "offset" row the first number is larger than a 32-bit float can hold
    // (about 3.4e38), and it has to be refused as malformed.
    struct Case {
        std::string xml;
        const char* expected;
    } cases[] = {
        {sheetXml(meta("<integer>3</integer>"), kFormat2Frames), "format 3 is not supported"},
        {sheetXml(meta("<integer>4</integer>"), kFormat2Frames), "unknown sheet format \"4\""},
        {sheetXml(meta("<string>two</string>"), kFormat2Frames), "unknown sheet format \"two\""},
        {"<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\" dictionary"},
        {"<plist><array/></plist>", "not a dictionary"},
        {sheetXml("", "<key>a.png</key><string>x</string>"), "frame \"a.png\" is not a dictionary"},
        {sheetXml("", "<key>a.png</key><dict><key>x</key><real>1</real></dict>"),
         "frame \"a.png\" has no \"y\""},
        {sheetXml(
             "",
             "<key>a.png</key><dict><key>x</key><string>left</string><key>y</key><real>0</real>"
             "<key>width</key><real>1</real><key>height</key><real>1</real></dict>"),
         "no number in \"x\""},
        {sheetXml("",
                  "<key>a.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
                  "<key>width</key><real>-1</real><key>height</key><real>1</real></dict>"),
         "negative size"},
        {sheetXml(meta("<integer>2</integer>"),
                  "<key>b.png</key><dict><key>offset</key><string>{0,0}</string></dict>"),
         "frame \"b.png\" has no \"frame\""},
        {sheetXml(meta("<integer>2</integer>"),
                  "<key>b.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>"),
         "malformed \"frame\""},
        {sheetXml(meta("<integer>1</integer>"),
                  "<key>b.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                  "<key>sourceSize</key><string>big</string></dict>"),
         "malformed \"sourceSize\""},
        {sheetXml(meta("<integer>2</integer>"),
                  "<key>b.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                  "<key>offset</key><string>{3777777777777777777777777777777777777777,-4}</"
                  "string></dict>"),
         "malformed \"offset\""},
    };
    for (const auto& c : cases) {
        std::string error = parseError(c.xml);
        // EXPECT lets the remaining rows run after a failure, and the XML is printed because the
        // rows have no names.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.xml << "\n -> " << error;
    }
}

// With no texture name the description's own extension is replaced by .png. A given name is joined
// to the description's directory, and any subdirectory in it is kept.
TEST(SpriteSheet, TexturePathRules) {
    EXPECT_EQ(glint::sheetTexturePath("/assets/map2.plist", ""), "/assets/map2.png");
    EXPECT_EQ(glint::sheetTexturePath("/assets/sheets/1.plist", "1.png"), "/assets/sheets/1.png");
    EXPECT_EQ(glint::sheetTexturePath("/assets/sheets/1.plist", "tex/1.png"),
              "/assets/sheets/tex/1.png");
    // The dot belongs to a directory here. A search for the last dot in the whole path would cut
    // at "v1" and give "/assets/v1.png", so the extension must be looked for after the last slash.
    EXPECT_EQ(glint::sheetTexturePath("/assets/v1.2/sheet", ""), "/assets/v1.2/sheet.png");
}

TEST(SpriteSheet, LoadsThroughSearchPathsAndNamesTheFileOnFailure) {
    glint_test::TempDir dir;
    glint_test::writeFile(dir.file("3.plist"), sheetXml("", kFormat0Frames));
    // The dict is left open, so this file is found but fails in the XML stage.
    glint_test::writeFile(dir.file("bad.plist"), "<plist><dict>");
    auto& files = glint::FileUtils::shared();
    // The file utilities are one shared object, so changed search paths would carry over into
    // later tests. They are kept here and restored in the last line.
    auto saved = files.searchPaths();
    files.setSearchPaths({dir.path()});

    std::string error;
    auto sheet = glint::loadSpriteSheetFile("3.plist", &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->frames.size(), 2u);

    // The names are read from the property list itself, without building a sheet, and have the
    // same sorted order as the frames of a sheet.
    auto names = glint::sheetFrameNames(*glint::loadPropertyListFile("3.plist"));
    EXPECT_EQ(*names, (std::vector<std::string>{"bare.png", "p7-01.png"}));

    glint_test::LogCapture log;
    EXPECT_FALSE(glint::loadSpriteSheetFile("bad.plist", &error));
    // A file that was found is logged with its full path. The absent one below has no resolved
    // path, so the check there looks just for the name that was asked for.
    EXPECT_TRUE(log.contains(glint::LogLevel::Error, dir.file("bad.plist")));
    EXPECT_FALSE(glint::loadSpriteSheetFile("absent.plist", &error));
    EXPECT_TRUE(log.contains(glint::LogLevel::Error, "absent.plist"));
    files.setSearchPaths(saved);
}

}  // namespace
