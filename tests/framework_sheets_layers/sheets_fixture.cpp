/*
 * Gives every sheet test a clean director, an empty plist registry and a clock moved on, then
 * writes sprite sheets and PNG textures into the test's directory. A test describes a sheet as
 * plain structs; writeSheet turns them into a property list in the layout of the chosen format,
 * and writePng supplies a picture to go with it. useWindow is called separately by tests that
 * depend on screen geometry. The base set-up runs first and the base tear-down last, so the
 * services are there for everything between.
 */
#include "sheets_fixture.h"

#include <filesystem>

#include "KXPositionsOfPlist.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/property_list.h"
#include "glint/view.h"
#include "kx_geometry.h"

using glint::PlistValue;

void SheetsTest::SetUp() {
    ServicesTest::SetUp();
    // Every case starts an hour after the last box of the one before, so none is suppressed.
    static int64_t hours = 0;
    // The counter is static because gtest builds a new fixture object for each test. The clock
    // counts microseconds: the first case adds 3,600,000,000, the second twice that.
    clockNow += ++hours * 3600 * 1000000LL;
    glint::Director::instance().reset();
    __kx_plist_registry_reset();
}

void SheetsTest::TearDown() {
    glint::Director::instance().reset();
    __kx_plist_registry_reset();
    ServicesTest::TearDown();
}

void SheetsTest::useWindow(glint::Size frame) {
    glint::View& view = glint::Director::instance().view();
    view.setFrameSize(frame);
    view.setDesignResolution({768, 1280}, glint::ResolutionPolicy::NoBorder);
    // The geometry is computed from the view, so the frame size and design must be set before it
    // is cleared and worked out again.
    __kx_geometry_reset();
    kx_content_size_pos_init();
}

void SheetsTest::writeSheet(const std::string& name, const SheetSpec& sheet) {
    PlistValue frames = PlistValue::makeDict();
    for (const SheetFrameSpec& f : sheet.frames) {
        PlistValue d = PlistValue::makeDict();
        // Format 0 spreads a frame over separate numbers, while the other formats pack rectangle,
        // offset and size into strings.
        if (sheet.format == 0) {
            d.set("x", PlistValue::makeReal(f.rect.origin.x));
            d.set("y", PlistValue::makeReal(f.rect.origin.y));
            d.set("width", PlistValue::makeReal(f.rect.size.width));
            d.set("height", PlistValue::makeReal(f.rect.size.height));
            d.set("offsetX", PlistValue::makeReal(f.offset.x));
            d.set("offsetY", PlistValue::makeReal(f.offset.y));
            // Some packers write the original size negative; only its magnitude counts.
            d.set("originalWidth", PlistValue::makeInteger(-int64_t(f.source.width)));
            // The height stays positive while the width is negated, so a 768 x 1280 source is
            // written as -768 and 1280. Both lose any fraction in the cast.
            d.set("originalHeight", PlistValue::makeInteger(int64_t(f.source.height)));
        } else {
            d.set("frame", PlistValue::makeString(glint::formatRectString(f.rect)));
            d.set("offset", PlistValue::makeString(glint::formatPointString(f.offset)));
            d.set("sourceSize", PlistValue::makeString(glint::formatSizeString(f.source)));
            // A rotated flag set on a frame of any other format is dropped without notice.
            if (sheet.format == 2) d.set("rotated", PlistValue::makeBool(f.rotated));
        }
        frames.set(f.name, std::move(d));
    }
    PlistValue metadata = PlistValue::makeDict();
    metadata.set("format", PlistValue::makeInteger(sheet.format));
    // With no texture name the key is left out entirely, not written as an empty string.
    if (!sheet.textureFileName.empty())
        metadata.set("textureFileName", PlistValue::makeString(sheet.textureFileName));
    PlistValue root = PlistValue::makeDict();
    root.set("frames", std::move(frames));
    root.set("metadata", std::move(metadata));
    std::filesystem::path path = dir / name;
    // The name may contain folders, which have to exist before the file can be written.
    std::filesystem::create_directories(path.parent_path());
    writeFile(name, glint::writePropertyList(root));
}

void SheetsTest::writePng(const std::string& name, int w, int h) {
    std::filesystem::path path = dir / name;
    std::filesystem::create_directories(path.parent_path());
    // A failed assertion here returns from this helper only; the calling test is marked as failed
    // but runs on.
    ASSERT_TRUE(glint::savePngFile(glint::Image(w, h, {200, 100, 50, 255}), path.string()));
}

void SheetsTest::writeSheetWithTexture(const std::string& name, const SheetSpec& sheet) {
    writeSheet(name, sheet);
    // The picture is named after the sheet even when textureFileName says otherwise. Frame
    // rectangles should fit its 256 x 256 points.
    writePng(glint::replaceExtension(name, ".png"), 256, 256);
}

// With the default offset the element's centre lies at (384 + 100, 640 + 200) = (484, 840) on the
// canvas. The omitted last member leaves the frame unrotated.
SheetFrameSpec canvasFrame(const std::string& name, glint::Rect rect, glint::Point offset) {
    return {name, rect, offset, {768, 1280}};
}
