// The sprite-sheet registry: the frame directory, layout frames with their points and sizes,
// the configuration errors, lazy loading and the real asset pack.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KXPositionsOfPlist.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/message_box.h"
#include "glint/scene.h"
#include "kx_geometry.h"
#include "sheets_fixture.h"

namespace {

using glint::Point;
using glint::Size;

// Exercises the two stages of the sprite-sheet registry: kx_reg_plist fills a directory from frame
// name to sheet, and kx_add_plist loads the frames themselves. Most tests write small sheets to a
// test directory, run one or both stages, and then look up sheets, frames, points and sizes; the
// last two do the same with the generated asset pack. Every frame is also known by its name with
// "1" added, the layout frame. Errors are seen through the recorded message boxes and through the
// run loop stopping. The registry is shared, so tests that repeat a setup reset it between rounds.
class RegistryTest : public SheetsTest {
  protected:
    KXPositionsOfPlist* registry() { return KXPositionsOfPlist::shareKXPositionsOfPlist(); }
    // Runs a scene so that ending the director shows in the runner.
    void startScene() {
        glint::Director::instance().runWithScene(glint::Scene::create());
        // The loop has to be running at this point, otherwise a later false from runFrame would
        // not prove that the fault ended the director.
        ASSERT_TRUE(runner.runFrame());
    }
    static SheetSpec sheetOf(std::vector<std::string> names) {
        SheetSpec s;
        // All frames share one small rectangle because only their names matter to the tests that
        // use this helper.
        for (const std::string& n : names) s.frames.push_back({n, {0, 0, 10, 10}, {}, {10, 10}});
        return s;
    }
};

std::string sheetOrNull(const char* frame) {
    // Null is turned into text because a std::string cannot be built from a null pointer, and a
    // failed comparison then prints something readable.
    const char* sheet = kx_get_plist_for_png(frame);
    return sheet ? sheet : "(null)";
}

TEST_F(RegistryTest, DirectoryNamesTheSheetOfPlainAndLayoutNamesWithoutLoadingIt) {
    // Only the plist files are written here, without textures, so the directory has to be built
    // from the plists alone.
    writeSheet("1.plist", sheetOf({"p1-01.png"}));
    writeSheet("2.plist", sheetOf({"p2-01.png", "spr/p7-01.png"}));
    writeSheet("3.plist", sheetOf({"p14-05.png"}));
    kx_reg_plist("%d.plist", 1, 3);
    // The lookup is exact apart from a single added "1": a missing extension, a second "1" or a
    // capital letter finds nothing.
    const std::map<std::string, std::string> cases = {
        {"p14-05.png", "3.plist"},    {"p14-05.png1", "3.plist"}, {"p1-01.png1", "1.plist"},
        {"spr/p7-01.png", "2.plist"}, {"p14-05", "(null)"},       {"p14-05.png11", "(null)"},
        {"P14-05.png", "(null)"},
    };
    for (const auto& [frame, sheet] : cases) EXPECT_EQ(sheetOrNull(frame.c_str()), sheet) << frame;
    EXPECT_EQ(kx_get_plist_for_png(nullptr), nullptr);
    for (const char* sheet : {"1.plist", "2.plist", "3.plist"})
        EXPECT_FALSE(registry()->isLoaded(sheet));
    // Nothing is loaded yet, so nothing has a point.
    EXPECT_EQ(kx_point_of("p14-05.png1"), Point());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RegistryTest, FrameNameLoadsTheSheetTheDirectoryNamesOnFirstUse) {
    writeSheetWithTexture("1.plist", sheetOf({"a.png"}));
    writeSheetWithTexture("2.plist", sheetOf({"b.png"}));
    kx_reg_plist("%d.plist", 1, 2);
    // No sheet is given, so the directory decides. The layout name b.png1 leads to 2.plist, and
    // only that sheet is loaded.
    glint::SpriteFrame* frame = __kx_frame_for_png(nullptr, "b.png1");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(registry()->isLoaded("2.plist"));
    EXPECT_FALSE(registry()->isLoaded("1.plist"));
    EXPECT_FALSE(frame->texture()->pixelData().empty()) << "a texture with pixels to draw";
    // An explicit sheet is loaded as given; a name no sheet delivers gives null.
    EXPECT_NE(__kx_frame_for_png("1.plist", "a.png"), nullptr);
    // A name that cannot be found is an ordinary result here: null comes back and no message box
    // appears.
    EXPECT_EQ(__kx_frame_for_png("", "nowhere.png"), nullptr);
    EXPECT_EQ(__kx_frame_for_png("2.plist", nullptr), nullptr);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RegistryTest, DirectoryRefusesANameTwiceAndStopsTheWholeCall) {
    writeSheet("1.plist", sheetOf({"a.png"}));
    writeSheet("2.plist", sheetOf({"a.png", "b.png"}));
    writeSheet("3.plist", sheetOf({"c.png"}));
    startScene();
    kx_reg_plist("%d.plist", 1, 3);
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{
                  "|调用kx_reg_plist()时，出现了大问题, plist=2.plist, png=a.png已存在于1.plist"}));
    // The first sheet keeps the name. b.png stays unknown although it is unique, because its sheet
    // holds the clash, and 3.plist is not reached at all.
    EXPECT_EQ(sheetOrNull("a.png"), "1.plist");
    EXPECT_EQ(sheetOrNull("b.png"), "(null)");
    EXPECT_EQ(sheetOrNull("c.png"), "(null)");
    // Not fatal: the game goes on, and a later call registers what the stopped one left.
    EXPECT_TRUE(runner.runFrame());
    // With -1, -1 the first argument is one sheet name, used as it stands, not a pattern for a
    // range.
    kx_reg_plist("3.plist", -1, -1);
    EXPECT_EQ(sheetOrNull("c.png1"), "3.plist");

    // A sheet key that collides with another sheet's derived layout name is the same fault.
    writeSheet("4.plist", sheetOf({"c.png1"}));
    kx_reg_plist("4.plist", -1, -1);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1],
              "|调用kx_reg_plist()时，出现了大问题, plist=4.plist, png=c.png1已存在于3.plist");
}

TEST_F(RegistryTest, SheetNamePatternsTakeOneIntegerConversion) {
    // Each sheet holds a single frame named after the sheet itself, so looking up these frames
    // later shows exactly which sheets a pattern reached.
    for (const char* name :
         {"1.plist", "2.plist", "sheet07.plist", "100%-1.plist", "x.plist", "%s.plist"})
        writeSheet(name, sheetOf({std::string("in-") + name}));
    struct Case {
        const char* fmt;
        int first, last;
        std::vector<std::string> registered;
    };
    // The patterns follow printf: %02d turns 7 into "07" and %% stands for one percent sign, so
    // "100%%-%i.plist" with 1 names "100%-1.plist". A range whose end lies before its start
    // registers nothing.
    const Case cases[] = {
        {"%d.plist", 1, 2, {"1.plist", "2.plist"}},
        {"sheet%02d.plist", 7, 7, {"sheet07.plist"}},
        {"100%%-%i.plist", 1, 1, {"100%-1.plist"}},
        {"x.plist", -1, -1, {"x.plist"}},
        {"%s.plist", -1, -1, {"%s.plist"}},  // a single name is used as it is, never formatted
        {"%d.plist", 3, 2, {}},
        {"%s.plist", 1, 1, {}},    // refused, not handed to printf
        {"%d%d.plist", 1, 1, {}},  // two conversions for one number
        {"%d.plist%", 1, 1, {}},
        {"", 1, 2, {}},
        {nullptr, 1, 2, {}},
    };
    for (const Case& c : cases) {
        // Without the reset, sheets from an earlier case would still be found, and registering
        // 1.plist again could count as a duplicate.
        __kx_plist_registry_reset();
        kx_reg_plist(c.fmt, c.first, c.last);
        // Names are collected in the order of the list below, which the expected vectors follow,
        // since comparing vectors depends on order.
        std::vector<std::string> registered;
        for (const char* name :
             {"1.plist", "2.plist", "sheet07.plist", "100%-1.plist", "x.plist", "%s.plist"})
            if (kx_get_plist_for_png((std::string("in-") + name).c_str()))
                registered.push_back(name);
        EXPECT_EQ(registered, c.registered)
            << (c.fmt ? c.fmt : "(null)") << " " << c.first << ".." << c.last;
    }
    EXPECT_TRUE(boxes().empty());
}

// The worked example of a trimmed canvas frame, written in every sheet format the engine reads.
TEST_F(RegistryTest, LayoutFrameOfATrimmedCanvasFrameSitsAtTheElementsCentre) {
    for (int format : {0, 1, 2}) {
        SCOPED_TRACE("format " + std::to_string(format));
        // All three sheets contain the same frame name, which would be reported as a duplicate if
        // the earlier one were still registered.
        __kx_plist_registry_reset();
        SheetSpec sheet;
        sheet.format = format;
        sheet.frames = {canvasFrame("p14-05.png", {10, 20, 200, 100}, {100, 200})};
        std::string name = "f" + std::to_string(format) + ".plist";
        writeSheetWithTexture(name, sheet);
        kx_add_plist(name.c_str(), -1, -1);
        ASSERT_TRUE(registry()->isLoaded(name));

        EXPECT_EQ(kx_point_of("p14-05.png"), Point(384, 640));
        // The canvas centre (384, 640) plus the trimmed frame's offset (100, 200) gives (484,
        // 840), the centre of the visible element. The plain name keeps the canvas centre instead.
        EXPECT_EQ(kx_point_of("p14-05.png1"), Point(484, 840));
        EXPECT_EQ(kx_size_of("p14-05.png"), Size(768, 1280));
        EXPECT_EQ(kx_size_of("p14-05.png1"), Size(200, 100));

        glint::SpriteFrame* plain = registry()->frameOf("p14-05.png");
        glint::SpriteFrame* layout = registry()->frameOf("p14-05.png1");
        ASSERT_TRUE(plain && layout);
        EXPECT_EQ(plain->rect(), glint::Rect(10, 20, 200, 100));
        EXPECT_EQ(plain->offset(), Point(100, 200));
        EXPECT_EQ(plain->originalSize(), Size(768, 1280));
        EXPECT_EQ(layout->rect(), glint::Rect(10, 20, 200, 100));
        // The offset has moved into the registered point, so the layout frame itself must have
        // none. Keeping both would shift a sprite placed at that point twice.
        EXPECT_EQ(layout->offset(), Point());
        EXPECT_EQ(layout->originalSize(), Size(200, 100));
        // The layout frame shares the texture of the plain one and needs no pixels of its own.
        EXPECT_EQ(layout->texture(), plain->texture());
    }
    // Unknown and null names give zero values without a message, so a caller cannot tell them from
    // a real zero by the result alone.
    EXPECT_EQ(kx_point_of("unknown.png1"), Point());
    EXPECT_EQ(kx_size_of(nullptr), Size());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RegistryTest, RotatedFrameKeepsItsRotationAndUprightSizeInTheLayoutFrame) {
    SheetSpec sheet;
    sheet.frames = {{"r.png", {4, 8, 30, 60}, {-5, 7}, {100, 120}, true}};
    writeSheetWithTexture("rot.plist", sheet);
    kx_add_plist("rot.plist", -1, -1);
    glint::SpriteFrame* layout = registry()->frameOf("r.png1");
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->isRotated());
    EXPECT_EQ(layout->originalSize(), Size(30, 60));
    // Half of the 100 x 120 original is (50, 60), and the offset (-5, 7) moves that to (45, 67).
    // The rotation does not swap the axes of the offset.
    EXPECT_EQ(kx_point_of("r.png1"), Point(45, 67));
    EXPECT_EQ(kx_size_of("r.png1"), Size(30, 60));
}

TEST_F(RegistryTest, UnreadableSheetFormatsRegisterNothing) {
    struct Case {
        int format;
        std::string box;
        // Whether the director ends: format 3 is a fatal configuration error, while the other
        // unknown formats only raise an assert message and the loop goes on.
        bool ends;
    };
    const Case cases[] = {
        {3,
         "Orvanta Burst must close|■■■■ 不支持 plist 格式 format==3, bad.plist■■■■\nThe sprite "
         "sheet bad.plist is in format 3, which this build cannot read.",
         true},
        {7, "Assert error|", false},
        {-1, "Assert error|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        // A round with format 3 leaves the director ended and a box recorded, so both are cleared
        // along with the registry before the next format is tried.
        glint::Director::instance().reset();
        __kx_plist_registry_reset();
        glint::clearRecordedMessageBoxes();
        startScene();
        SheetSpec sheet;
        sheet.format = c.format;
        sheet.frames = {canvasFrame("e.png")};
        writeSheetWithTexture("bad.plist", sheet);
        kx_add_plist("bad.plist", -1, -1);
        ASSERT_EQ(boxes().size(), 1u);
        // Only the beginning is compared, because the assert rows give just the title of their
        // message.
        EXPECT_EQ(boxes()[0].substr(0, c.box.size()), c.box);
        EXPECT_EQ(registry()->frameOf("e.png1"), nullptr);
        EXPECT_EQ(kx_point_of("e.png1"), Point());
        // The director ends at the end of the frame and the loop stops; nothing else happens.
        EXPECT_EQ(runner.runFrame(), !c.ends);
        EXPECT_EQ(glint::Director::instance().hasEnded(), c.ends);
    }
}

TEST_F(RegistryTest, SameNameFromTwoLoadedSheetsEndsTheDirectorUnlessTheCheckIsOff) {
    writeSheetWithTexture("a.plist", sheetOf({"x.png", "y.png"}));
    writeSheetWithTexture("b.plist", sheetOf({"x.png"}));
    startScene();
    kx_add_plist("a.plist", -1, -1);
    kx_add_plist("b.plist", -1, -1);
    // The sheet being loaded is named first and the one that already owns the frame second, so the
    // order of the two calls above decides the text.
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{
                  "Orvanta Burst must close|ERROR：■■■■相同SpriteName，不同的plist。sprite1 "
                  "x.png, plist1 b.plist, plist2 a.plist\nThe frame x.png is in two "
                  "sprite sheets, b.plist and a.plist."}));
    EXPECT_FALSE(runner.runFrame());

    // The first round ended the director, so the second needs a fresh one, an empty registry and
    // no recorded boxes to show the effect of the switch alone.
    glint::Director::instance().reset();
    __kx_plist_registry_reset();
    glint::clearRecordedMessageBoxes();
    startScene();
    kx_disable_FrameNameToPlist_check();
    kx_add_plist("a.plist", -1, -1);
    kx_add_plist("b.plist", -1, -1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(runner.runFrame());
    // With the check off, the second sheet counts as loaded even though its only frame name was
    // already taken.
    EXPECT_TRUE(registry()->isLoaded("b.plist"));
}

TEST_F(RegistryTest, SheetLoadsOnceWithTheTextureItNamesOrItsOwnName) {
    struct Case {
        const char* sheet;
        const char* textureFileName;
        const char* texture;  // relative to the test directory
    };
    // Without a texture name, the last extension of the sheet's own name is replaced, so
    // "t.v2.plist" leads to "t.v2.png". A given name is taken relative to the folder of the sheet,
    // which puts "tex/atlas.png" under "sub".
    const Case cases[] = {
        {"map2.plist", "", "map2.png"},
        {"sub/s.plist", "tex/atlas.png", "sub/tex/atlas.png"},
        {"sub/t.v2.plist", "", "sub/t.v2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        __kx_plist_registry_reset();
        SheetSpec sheet = sheetOf({"k.png"});
        sheet.textureFileName = c.textureFileName;
        writeSheet(c.sheet, sheet);
        kx_add_plist(c.sheet, -1, -1);
        // A failed load must leave no trace. If the sheet were marked as loaded here, the second
        // call below would skip it and its frames would stay missing.
        EXPECT_FALSE(registry()->isLoaded(c.sheet)) << "no texture yet";
        EXPECT_EQ(registry()->frameOf("k.png"), nullptr);

        writePng(c.texture, 64, 32);
        kx_add_plist(c.sheet, -1, -1);
        ASSERT_TRUE(registry()->isLoaded(c.sheet));
        glint::SpriteFrame* frame = registry()->frameOf("k.png");
        ASSERT_TRUE(frame && frame->texture());
        // The debug name holds the full path, which shows that the intended file was opened and
        // not another one of the same size.
        EXPECT_EQ(frame->texture()->debugName(), (dir / c.texture).string());
        EXPECT_EQ(frame->texture()->pixelsWide(), 64);

        // Loaded sheets are skipped: the registry keeps the very same frames.
        kx_add_plist(c.sheet, -1, -1);
        // Pointers are compared on purpose: frames that were read again would look equal but be
        // different objects.
        EXPECT_EQ(registry()->frameOf("k.png"), frame);
    }
}

TEST_F(RegistryTest, RemovingUnusedFramesKeepsFramesInUseAndEveryPoint) {
    SheetSpec sheet;
    sheet.frames = {canvasFrame("a.png"), canvasFrame("b.png")};
    writeSheetWithTexture("s.plist", sheet);
    kx_add_plist("s.plist", -1, -1);
    // This reference is what marks a.png as in use; b.png and both layout frames have no holder
    // outside the registry.
    glint::RefPtr<glint::SpriteFrame> held = registry()->frameOf("a.png");
    runner.runFrame();  // what was created this frame is no longer held by the frame's pool

    // While the game's sheets are registered at start-up, pages never unload anything.
    kx_reg_plist("s.plist", -1, -1);
    kx_plist_remove_unused_png1(nullptr);
    // The directory now has an entry, and that alone keeps the page clean-up from dropping b.png,
    // which nobody uses.
    EXPECT_NE(registry()->frameOf("b.png"), nullptr);

    registry()->removeUnusedFrames();
    EXPECT_EQ(registry()->frameOf("a.png"), held.get());
    // Use is judged frame by frame: holding a.png does not keep its layout frame alive.
    EXPECT_EQ(registry()->frameOf("a.png1"), nullptr);
    EXPECT_EQ(registry()->frameOf("b.png"), nullptr);
    // Points outlive their frames, so a layout can still be computed after its pictures have been
    // unloaded.
    EXPECT_EQ(kx_point_of("b.png1"), Point(484, 840));
    // The sheet counts as not loaded although a.png is still there. Otherwise the next
    // kx_add_plist would skip it and b.png could not come back.
    EXPECT_FALSE(registry()->isLoaded("s.plist"));

    // The next use loads the sheet again, and its own names are no duplicates.
    kx_add_plist("s.plist", -1, -1);
    // a.png was still registered during this second load, but its owner is the same sheet, so the
    // duplicate check has to let it pass.
    EXPECT_NE(registry()->frameOf("b.png1"), nullptr);
    EXPECT_TRUE(boxes().empty());
}

// ---------------------------------------------------------------------------------------------
// The generated asset pack

struct PackFrame {
    // One line of the expected list; kind tells which original size the frame should have.
    std::string sheet, name, kind;
};

std::vector<PackFrame> packFrames() {
    std::vector<PackFrame> frames;
    std::ifstream in(ORVANTA_SOURCE_DIR "/tests/assets/expected_names.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        PackFrame f;
        // Lines that do not start with "frame" or lack one of the three fields are skipped. A list
        // that cannot be opened gives an empty vector, not an error.
        if (words >> what && what == "frame" && words >> f.sheet >> f.name >> f.kind)
            frames.push_back(f);
    }
    return frames;
}

TEST_F(RegistryTest, EverySheetOfTheAssetPackRegistersAndLoads) {
    // This replaces the search paths, so the sheets come from the asset pack and not from the test
    // directory.
    glint::FileUtils::shared().setSearchPaths({ORVANTA_ASSET_DIR});
    startScene();
    // The directory is filled for all eight sheets before any is loaded, so a name used twice
    // across the pack would be reported by either stage.
    kx_reg_plist("%d.plist", 1, 4);
    kx_reg_plist("map%d.plist", 1, 4);
    kx_add_plist("%d.plist", 1, 4);
    kx_add_plist("map%d.plist", 1, 4);
    // front() is evaluated only if the check fails, that is, when there is at least one box to
    // show.
    EXPECT_TRUE(boxes().empty()) << boxes().front();
    EXPECT_TRUE(runner.runFrame());

    std::vector<PackFrame> frames = packFrames();
    // Without a minimum, a list that is missing or unreadable would let the loop below pass
    // without checking anything.
    ASSERT_GT(frames.size(), 300u);
    for (const PackFrame& f : frames) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(registry()->isLoaded(f.sheet));
        EXPECT_EQ(sheetOrNull(f.name.c_str()), f.sheet);
        EXPECT_EQ(sheetOrNull((f.name + "1").c_str()), f.sheet);
        EXPECT_NE(registry()->frameOf(f.name), nullptr);
        EXPECT_NE(registry()->frameOf(f.name + "1"), nullptr);
        Size canvas = kx_size_of(f.name.c_str());
        // Only the two canvas kinds have a fixed original size; frames of another kind are checked
        // just for being registered and loaded.
        if (f.kind == "canvas") {
            EXPECT_EQ(canvas, Size(768, 1280));
        } else if (f.kind == "canvas-map") {
            EXPECT_EQ(canvas, Size(1128, 4000));
        }
    }
}

TEST_F(RegistryTest, LayoutPointsOfThePackLandWhereTheLayoutTableDesignedThem) {
    glint::FileUtils::shared().setSearchPaths({ORVANTA_ASSET_DIR});
    kx_reg_plist("%d.plist", 1, 4);
    kx_reg_plist("map%d.plist", 1, 4);
    kx_add_plist("%d.plist", 1, 4);
    kx_add_plist("map%d.plist", 1, 4);

    // Auto-placed elements: their centre on the 768 x 1280 reference window, as the table draws
    // them, where kx_pos puts their registered point.
    useWindow({768, 1280});
    const std::map<std::string, Point> onScreen = {
        {"p11-10.png1", {384, 340}}, {"p17-01.png1", {384, 640}}, {"p4-08.png1", {60, 1215}},
        {"p4-07.png1", {672, 88}},   {"p1-03.png1", {384, 470}},
    };
    for (const auto& [name, at] : onScreen) {
        // The registered point is a position on the canvas, and kx_pos turns it into the window
        // position that the expected values describe.
        Point p = kx_pos(kx_point_of(name.c_str()));
        EXPECT_NEAR(p.x, at.x, 1.1) << name;
        EXPECT_NEAR(p.y, at.y, 1.3) << name;
    }
    // Elements that follow an anchor keep the designed distance to it exactly.
    Point wallet = kx_point_of("p5-07.png1") - kx_point_of("p5-02.png1");
    // The difference is taken between registered points, without kx_pos, so it can be compared
    // exactly, unlike the rounded positions above.
    EXPECT_EQ(wallet, Point(90, 136));
    // Level medallions sit at their level's point on the 1128 x 4000 map layer, inside the band
    // of their region and the reachable part of the map.
    const float bands[] = {0, 600, 1160, 1720, 2280, 2840, 3400, 4000};
    for (int region = 1; region <= 7; ++region) {
        for (int level = 1; level <= 15; ++level) {
            char name[32];
            // Region and level are padded to two digits, as in p3-02-15.png1, and the buffer
            // leaves ample room for that.
            std::snprintf(name, sizeof name, "p3-%02d-%02d.png1", region, level);
            Point p = kx_point_of(name);
            EXPECT_GE(p.y, bands[region - 1]) << name;
            EXPECT_LT(p.y, bands[region]) << name;
            // The limits leave 240 points free on each side of the 1128 wide map, as 1128 - 888 =
            // 240. A name that is missing from the pack gives x = 0 and fails here as well.
            EXPECT_GE(p.x, 240) << name;
            EXPECT_LE(p.x, 888) << name;
            EXPECT_EQ(kx_size_of(name), Size(96, 96)) << name;
        }
    }
}

}  // namespace
