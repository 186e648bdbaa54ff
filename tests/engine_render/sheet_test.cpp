// Sprite sheets through the texture and frame caches: loading rules, failures that leave the
// caches untouched, and a scene drawn from a sheet the test writes itself.
#include "render_fixture.h"

#include "glint/color_layer.h"
#include "glint/file_utils.h"
#include "glint/label_bmfont.h"
#include "glint/render_texture.h"
#include "glint/sprite.h"
#include "glint/sprite_batch_node.h"
#include "glint/sprite_frame_cache.h"
#include "glint/texture_cache.h"
#include "log_capture.h"
#include "tiny_font.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace glint::test {
namespace {

// A scratch directory on the search path; the caches are emptied around each test.
class SheetDir {
  public:
    // The search path is replaced, not extended, so a bare name such as "absent.plist" is looked
    // up in the scratch directory alone. Emptying the caches keeps a frame or texture left by an
    // earlier test from answering for a file of the same name.
    SheetDir() {
        // mkdtemp() writes the unique suffix over the six X characters in place, so the string has
        // to be mutable and end with them.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glint-sheet-XXXXXX").string();
        // A constructor cannot use ASSERT_*, which returns from the enclosing function, so a
        // failure here ends the whole run.
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        saved_ = FileUtils::shared().searchPaths();
        FileUtils::shared().setSearchPaths({path_});
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAllTextures();
    }
    // Tests declare their SheetDir before their other locals. Those are therefore destroyed first,
    // and references they hold to sprites and textures are gone by the time the caches are emptied
    // and the directory is deleted.
    ~SheetDir() {
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths(saved_);
        std::filesystem::remove_all(path_);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        // Makes "ui/art" and the like on demand; a directory that already exists is no error.
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before a sheet is loaded from it.
        std::ofstream(file(name), std::ios::binary) << text;
    }
    void writePng(const std::string& name, const Image& image) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        // A failed ASSERT returns from this helper, not from the test that called it: the failure
        // is recorded and the test runs on.
        ASSERT_TRUE(savePngFile(image, file(name)));
    }

  private:
    std::string path_;
    std::vector<std::string> saved_;
};

// One entry of the "frames" dictionary that sheetText() writes. The numbers should be whole,
// because they are written as integers.
struct FrameSpec {
    std::string name;
    // For a rotated frame the size is that of the upright picture; on the texture it takes up
    // height by width. {0, 16, 20, 10} rotated covers x 0 to 9 and y 16 to 35.
    Rect rect;  // on the texture, top-left origin
    bool rotated = false;
    // From the centre of the untrimmed box to the centre of the trimmed picture, y up: {4, 4} puts
    // an 8 x 8 picture in the top-right quarter of a 16 x 16 box.
    Vec2 offset;
    // The size before trimming, which a sprite of the frame reports as its content size.
    Size source;
};

// A format-2 sheet; `metadataExtra` goes into the metadata dictionary (textureFileName...).
std::string sheetText(const std::vector<FrameSpec>& frames, const std::string& metadataExtra,
                      int format = 2) {
    // Cuts the fraction off, so 4.5 would be written as 4.
    auto num = [](float v) { return std::to_string(int(v)); };
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\"><dict><key>frames</key><dict>";
    for (const FrameSpec& f : frames) {
        // Gives, for trim.png, a frame of "{{16,0},{8,8}}" and an offset of "{4,4}". The name goes
        // in without XML escaping, so it must not contain characters such as & or <.
        s += "<key>" + f.name + "</key><dict><key>frame</key><string>{{" + num(f.rect.origin.x) +
             "," + num(f.rect.origin.y) + "},{" + num(f.rect.size.width) + "," +
             num(f.rect.size.height) + "}}</string><key>offset</key><string>{" + num(f.offset.x) +
             "," + num(f.offset.y) + "}</string><key>rotated</key>" +
             (f.rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>{" +
             num(f.source.width) + "," + num(f.source.height) + "}</string></dict>";
    }
    // metadataExtra is pasted in as it is, so it has to be complete key and value pairs; empty
    // text leaves the format as the sole metadata.
    s += "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
         "</integer>" + metadataExtra + "</dict></dict></plist>\n";
    return s;
}

// The test sheet: a plain frame, a trimmed one and a rotated one on a 64 x 64 texture.
Image sheetImage() {
    // Row 0 is the top of the image. What is not painted below stays transparent, so a frame cut
    // from the wrong place shows the scene's background.
    Image img(64, 64, Color4B{0, 0, 0, 0});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) img.setPixel(x, y, kRed);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) img.setPixel(16 + x, y, kGreen);
    // "turn.png": a 20 x 10 picture of four quadrants stored turned clockwise at (0, 16).
    Image picture = quadrantImage(20, 10, kRed, kGreen, kWhite, kYellow);
    // A clockwise quarter turn: picture pixel (x, y) lands at (9 - y, 16 + x). The top-left corner
    // (0, 0) goes to (9, 16), the bottom-left (0, 9) to (0, 16) and the top-right (19, 0) to (9,
    // 35).
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            img.setPixel(picture.height - 1 - y, 16 + x, picture.pixel(x, y));
    return img;
}

// These rectangles describe what sheetImage() paints; change the two together.
const std::vector<FrameSpec> kFrames = {
    {"red.png", Rect(0, 0, 16, 16), false, {}, Size(16, 16)},
    {"trim.png", Rect(16, 0, 8, 8), false, {4, 4}, Size(16, 16)},  // top-right quarter of its box
    {"turn.png", Rect(0, 16, 20, 10), true, {}, Size(20, 10)},
};

void writeSheet(const SheetDir& dir, const std::string& name,
                const std::string& texture = "sheet.png") {
    // The same text serves as a path under the scratch directory and as textureFileName, which is
    // relative to the sheet's directory. The two agree as long as the sheet itself lies at the top
    // of the scratch directory.
    dir.writePng(texture, sheetImage());
    dir.write(name,
              sheetText(kFrames, "<key>textureFileName</key><string>" + texture + "</string>"));
}

// The known scene: a colour layer, sprites of a sheet the test wrote (plain, trimmed, rotated),
// a bitmap-font label, and a clipping layer over part of it, all in the game's RGBA4444.
TEST_F(RenderTest, SceneFromATestSheetInRGBA4444) {
    SheetDir dir;
    writeSheet(dir, "sheet.plist");
    // Design size and surface size are equal, so one point is one pixel in the checks below.
    open(Size(100, 100), Size(100, 100));
    PixelFormat saved = Texture::defaultPixelFormat();
    // The default is shared by the whole process and matters while the sheet's texture is being
    // made, so it is changed around the load and then put back. The check on red->texture() shows
    // that the texture took it.
    Texture::setDefaultPixelFormat(PixelFormat::RGBA4444);  // what the game runs with
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    Texture::setDefaultPixelFormat(saved);
    SpriteFrame* red = SpriteFrameCache::shared().spriteFrameByName("red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->texture()->pixelFormat(), PixelFormat::RGBA4444);

    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlack), -1);
    // Positions are sprite centres with y up: red.png at (20, 80) covers x 12 to 28, so (10, 80)
    // is still background.
    auto place = [&](const char* frame, Point at) {
        Sprite* s = Sprite::createWithFrame(SpriteFrameCache::shared().spriteFrameByName(frame));
        s->setPosition(at);
        scene->addChild(s);
        return s;
    };
    place("red.png", {20, 80});
    Sprite* trimmed = place("trim.png", {50, 80});
    // Drawn upright again, 20 wide and 10 high: x 40 to 60 and y 35 to 45. The four quadrant
    // checks would fail if it were turned the wrong way or mirrored.
    place("turn.png", {50, 40});
    EXPECT_EQ(trimmed->contentSize(), Size(16, 16)) << "a trimmed frame keeps its original size";
    auto font = std::make_shared<BMFont>();
    font->config = glint_test::tinyFont();
    font->pages.push_back(
        Texture::createWithImage(glint_test::tinyFontPage(), PixelFormat::RGBA4444, "tiny.png"));
    LabelBMFont* label = LabelBMFont::createWithFont("A", font);  // 10 x 20, the glyph 14 high
    // The line spans y 10 to 30, so the check at (80, 29) is inside the label's box but above its
    // glyph.
    label->setPosition(80, 20);
    label->setColor({255, 255, 0});
    scene->addChild(label);
    // Only the left half of a red sprite shows through the clip.
    ClipNode* clip = ClipNode::create(Size(8, 16));
    // The clip's corner is at (12, 2), so it lets through x 12 to 20. The sprite in it spans x 12
    // to 28: (16, 10) shows red and (24, 10) does not.
    clip->setPosition(12, 2);
    Sprite* clipped =
        Sprite::createWithFrame(SpriteFrameCache::shared().spriteFrameByName("red.png"));
    clipped->setPosition(8, 8);  // centred on (20, 10) of the scene
    clip->addChild(clipped);
    scene->addChild(clip);

    Image img = draw(scene);
    expectPixels(img, {
                          {{20, 80}, kRed, "plain frame"},
                          {{10, 80}, kBlack, "left of the plain frame"},
                          {{54, 84}, kGreen, "trimmed picture in the top-right quarter of its box"},
                          {{46, 76}, kBlack, "the trimmed-away part of the box"},
                          {{45, 42}, kRed, "rotated frame, top-left"},
                          {{55, 42}, kGreen, "rotated frame, top-right"},
                          {{45, 37}, kWhite, "rotated frame, bottom-left"},
                          {{55, 37}, kYellow, "rotated frame, bottom-right"},
                          {{50, 48}, kBlack, "above the rotated frame"},
                          {{80, 20}, kYellow, "the label's glyph in the label's colour"},
                          {{80, 29}, kBlack, "the label's line above the glyph"},
                          {{16, 10}, kRed, "the clipped sprite inside the clip"},
                          {{24, 10}, kBlack, "the clipped sprite outside the clip"},
                      });
}

TEST(SpriteSheets, TexturePathRulesAndLoadingOnce) {
    SheetDir dir;
    // Without textureFileName the texture is the sheet's name with ".png".
    dir.writePng("ui/map2.png", sheetImage());
    dir.write("ui/map2.plist", sheetText(kFrames, ""));
    // textureFileName is relative to the sheet's own directory.
    dir.writePng("ui/art/atlas.png", sheetImage());
    dir.write("ui/other.plist",
              sheetText({{"other.png", Rect(0, 0, 4, 4), false, {}, Size(4, 4)}},
                        "<key>textureFileName</key><string>art/atlas.png</string>"));

    SpriteFrameCache& frames = SpriteFrameCache::shared();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/map2.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/other.plist"));
    // A texture made from a file has the full path as its debug name, which tells here which of
    // the two identical images was picked.
    EXPECT_EQ(frames.spriteFrameByName("red.png")->texture()->debugName(), dir.file("ui/map2.png"));
    EXPECT_EQ(frames.spriteFrameByName("other.png")->texture()->debugName(),
              dir.file("ui/art/atlas.png"));
    EXPECT_TRUE(frames.isSheetLoaded(dir.file("ui/map2.plist")))
        << "a name and its full path are one sheet";

    // Loaded once: a second call keeps the same frame objects and the same texture.
    SpriteFrame* before = frames.spriteFrameByName("red.png");
    EXPECT_TRUE(frames.addSpriteFramesWithFile("ui/map2.plist"));
    EXPECT_EQ(frames.spriteFrameByName("red.png"), before);
    // Both files hold the same picture, yet they count as two: textures are told apart by path,
    // not by content.
    EXPECT_EQ(TextureCache::shared().count(), 2u);
    // Asking for the image by its full path finds the texture the sheet brought in instead of
    // loading another.
    EXPECT_EQ(TextureCache::shared().addImage(dir.file("ui/map2.png")), before->texture());
}

TEST(SpriteSheets, ABadSheetOrTextureLeavesTheCachesAsTheyWere) {
    SheetDir dir;
    // A good sheet is loaded first so that a failing load has something to disturb: three frames
    // and one texture are the counts to keep.
    writeSheet(dir, "good.plist");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("good.plist"));
    const size_t frames = SpriteFrameCache::shared().count();
    const size_t textures = TextureCache::shared().count();

    // No frame of the good sheet has this name, so finding it after a failure would mean the bad
    // sheet was partly added.
    const std::vector<FrameSpec> newNames = {{"new.png", Rect(0, 0, 4, 4), false, {}, Size(4, 4)}};
    dir.write("no-texture.plist",
              sheetText(newNames, "<key>textureFileName</key><string>missing.png</string>"));
    dir.write("garbage.png", "this is not a PNG");
    dir.write("bad-texture.plist",
              sheetText(newNames, "<key>textureFileName</key><string>garbage.png</string>"));
    // Its texture is the good, already cached one, so the format number is the one thing to object
    // to.
    dir.write("format3.plist",
              sheetText(newNames, "<key>textureFileName</key><string>sheet.png</string>", 3));
    // 60 + 8 is 68, past the edge of the 64 x 64 texture.
    dir.write("outside.plist", sheetText({{"new.png", Rect(60, 60, 8, 8), false, {}, Size(8, 8)}},
                                         "<key>textureFileName</key><string>sheet.png</string>"));
    // Unturned, the frame would end at x 20 and y 54, inside the texture. Turned, it is 4 wide and
    // 20 high and ends at y 70, outside.
    dir.write("turned-outside.plist",
              sheetText({{"new.png", Rect(0, 50, 20, 4), true, {}, Size(20, 4)}},
                        "<key>textureFileName</key><string>sheet.png</string>"));
    dir.write("not-xml.plist", "<plist><dict><key>frames");
    struct {
        const char* sheet;
        const char* why;  // in the error text
    } cases[] = {
        {"no-texture.plist", "missing.png cannot be loaded"},
        {"bad-texture.plist", "garbage.png cannot be loaded"},
        {"format3.plist", "format 3"},
        {"outside.plist", "outside its 64x64 texture"},
        {"turned-outside.plist", "outside"},  // fits unturned, not turned
        {"not-xml.plist", "not-xml.plist"},
        {"absent.plist", "absent.plist"},
    };
    // Each bad sheet must return false, name its cause in the error text and leave no trace: not
    // marked as loaded, no new frame, both counts unchanged. As nothing is left behind, the cases
    // do not depend on their order.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile(c.sheet, &error))
            << c.sheet;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.sheet << ": " << error;
        EXPECT_FALSE(SpriteFrameCache::shared().isSheetLoaded(c.sheet)) << c.sheet;
        EXPECT_FALSE(SpriteFrameCache::shared().spriteFrameByName("new.png")) << c.sheet;
        EXPECT_EQ(SpriteFrameCache::shared().count(), frames) << c.sheet;
        EXPECT_EQ(TextureCache::shared().count(), textures) << c.sheet;
    }
    // Once its texture exists, the sheet that failed loads.
    dir.writePng("missing.png", sheetImage());
    // A failure is not remembered against the sheet: the same call now reads it again and
    // succeeds.
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("no-texture.plist"));
    EXPECT_TRUE(SpriteFrameCache::shared().spriteFrameByName("new.png"));
}

TEST(SpriteSheets, UnusedFramesAndTexturesAreGivenBack) {
    SheetDir dir;
    writeSheet(dir, "sheet.plist");
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    // References still waiting in the autorelease pool from the load would make frames look in
    // use; draining leaves the cache as their holder.
    AutoreleasePool::current().drain();
    // Held by a RefPtr because a created sprite otherwise belongs to the autorelease pool. It
    // keeps turn.png in use through the removals below.
    RefPtr<Sprite> inUse = Sprite::createWithFrame(frames.spriteFrameByName("turn.png"));

    EXPECT_EQ(TextureCache::shared().removeUnusedTextures(), 0u) << "the frames hold the texture";
    // Three frames less the one the sprite uses.
    EXPECT_EQ(frames.removeUnusedSpriteFrames(), 2u);
    EXPECT_TRUE(frames.spriteFrameByName("turn.png"));
    EXPECT_FALSE(frames.isSheetLoaded("sheet.plist"))
        << "a sheet missing frames loads again when asked";
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(frames.spriteFrameByName("red.png"));

    // Unlike the removal of unused frames, this takes out turn.png too although a sprite still
    // shows it.
    frames.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(frames.count(), 0u);
    inUse = nullptr;
    // The pool may still hold the sprite after inUse lets go, and the sprite holds the texture.
    // The drain has to come before the texture can count as unused.
    AutoreleasePool::current().drain();
    EXPECT_EQ(TextureCache::shared().removeUnusedTextures(), 1u);
    EXPECT_EQ(TextureCache::shared().count(), 0u);
}

// Both textures have the same pixels, so what decides is the texture object itself. A sprite of
// the other texture and a plain node are turned away without failing the call, leaving one child.
TEST(SpriteBatches, TakeOnlySpritesOfTheirTexture) {
    RefPtr<Texture> sheet = Texture::createWithImage(sheetImage(), "sheet");
    RefPtr<Texture> other = Texture::createWithImage(sheetImage(), "other");
    RefPtr<SpriteBatchNode> batch = SpriteBatchNode::createWithTexture(sheet.get(), 1000);
    Sprite* mine = Sprite::createWithTexture(sheet.get());
    batch->addChild(mine);
    batch->addChild(Sprite::createWithTexture(other.get()));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->childCount(), 1u);
    EXPECT_EQ(mine->batchNode(), batch.get());
    // Removal drops the parent's reference; the extra one keeps the sprite valid while its batch
    // pointer is read.
    mine->retain();
    mine->removeFromParent();
    EXPECT_EQ(mine->batchNode(), nullptr);
    mine->release();
    EXPECT_FALSE(SpriteBatchNode::create("no-such-image.png"));
}

TEST_F(RenderTest, ABatchOf2000SpritesIsOneDrawCall) {
    open(Size(64, 64), Size(64, 64));
    RefPtr<Texture> sheet = Texture::createWithImage(sheetImage(), "sheet");
    Scene* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet.get(), 2000);
    for (int i = 0; i < 2000; ++i) {
        Sprite* s = Sprite::createWithTexture(sheet.get(), Rect(0, 0, 16, 16));
        // Centres fill rows of 64: sprite 1999 sits at (15, 31). They all lie inside the 64 x 64
        // view.
        s->setPosition(Point(float(i % 64), float(i / 64)));
        batch->addChild(s);
    }
    scene->addChild(batch);
    draw(scene);
    // The scene holds nothing but the batch, so the frame's counts are the batch's own.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer->lastFrameStats().quads, 2000u);
}

TEST_F(RenderTest, RenderTextureDrawsShowsAndSavesAPng) {
    SheetDir dir;
    // Nothing here creates "out"; the save below has to work with a directory that did not exist
    // before.
    FileUtils::shared().setWritablePath(dir.file("out"));
    open(Size(100, 100), Size(100, 100));
    RefPtr<RenderTexture> rt = RenderTexture::create(40, 40);
    ASSERT_TRUE(rt);
    RefPtr<Sprite> picture = Sprite::createWithTexture(
        Texture::createWithImage(quadrantImage(40, 40, kRed, kGreen, kWhite, kYellow), "picture"));
    // Centred in the 40 x 40 target, the picture fills it exactly.
    picture->setPosition(Point(20, 20));
    ASSERT_TRUE(rt->beginWithClear(Color4F{0, 0, 0, 0}));
    // A node can be drawn into the target without being in a scene, between beginWithClear() and
    // end().
    rt->drawNode(*picture);
    rt->end();

    ASSERT_TRUE(rt->saveToFile("shot.png"));
    std::optional<Image> saved = loadPngFile(dir.file("out/shot.png"));
    ASSERT_TRUE(saved);
    // Row 0 of the saved file is the top. Red at (5, 5) and yellow at (35, 35) show that it was
    // not written upside down, which would put white and green there.
    EXPECT_TRUE(near(saved->pixel(5, 5), kRed));
    EXPECT_TRUE(near(saved->pixel(35, 35), kYellow));

    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlack), -1);
    rt->setPosition(Point(50, 50));
    scene->addChild(rt.get());
    Image img = draw(scene);
    // Centred on (50, 50) the target covers 30 to 70 both ways. With y up, (40, 60) is in its
    // top-left quadrant, so it is upright on screen as well as in the file.
    EXPECT_TRUE(near(at(img, {40, 60}), kRed));
    EXPECT_TRUE(near(at(img, {60, 40}), kYellow));

    // clear() needs no begin and end around it, and newImage() reads back what it left.
    rt->clear(Color4F{0, 0, 1, 1});
    EXPECT_TRUE(near(rt->newImage()->pixel(20, 20), kBlue));
    // Asked for 16-bit pixels and depth and stencil: still a working 32-bit target.
    RefPtr<RenderTexture> deep = RenderTexture::create(16, 16, PixelFormat::RGBA4444, true);
    ASSERT_TRUE(deep);
    deep->clear(Color4F{0, 1, 0, 1});
    EXPECT_TRUE(near(deep->newImage()->pixel(8, 8), kGreen));
    EXPECT_EQ(deep->texture()->pixelFormat(), PixelFormat::RGBA8888);
    // A target without width is refused with null.
    EXPECT_FALSE(RenderTexture::create(0, 5));
}

// A scene on black showing each texture as a sprite centred on its point.
Scene* spritesOnBlack(std::initializer_list<std::pair<Texture*, Point>> sprites) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlack), -1);
    // The textures are plain pointers, so the caller keeps them alive until the scene is made.
    // Callers here build a new scene for each draw.
    for (const auto& [texture, at] : sprites) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(at);
        scene->addChild(sprite);
    }
    return scene;
}

// A sheet from a file is in memory once when drawn: the driver's copy. Its pixels come back from
// the file whenever they are read — by a new GL context too — and a picture with no file to come
// back from keeps its own.
TEST_F(RenderTest, ADrawnSheetLetsItsPixelsGoAndMakesThemAgainFromItsFile) {
    SheetDir dir;
    const Image picture = quadrantImage(32, 32, kRed, kGreen, kWhite, kYellow);
    dir.writePng("sheet.png", picture);
    // The cache holds this texture, and the pointer stays good until the cache is emptied when dir
    // is destroyed.
    Texture* sheet = TextureCache::shared().addImage("sheet.png");
    ASSERT_TRUE(sheet);
    // Copied before the first draw, to compare with what is later read back from the file.
    const std::vector<uint8_t> pixels = sheet->pixelData();
    RefPtr<Texture> made = Texture::createWithImage(picture, "made in memory");
    // The 32 x 32 sprites cover x 9 to 41 and x 59 to 91, with y 34 to 66 for both, which is where
    // the corner points below come from.
    auto scene = [&] {
        return spritesOnBlack({{sheet, Point(25, 50)}, {made.get(), Point(75, 50)}});
    };
    auto expectBoth = [&](const Image& img, const char* when) {
        SCOPED_TRACE(when);
        expectPixels(img, {{{15, 60}, kRed, "the sheet's top left"},
                           {{35, 40}, kYellow, "the sheet's bottom right"},
                           {{65, 60}, kRed, "the picture's top left"},
                           {{85, 40}, kYellow, "the picture's bottom right"}});
    };

    open(Size(100, 100), Size(100, 100));
    expectBoth(draw(scene()), "first context");
    // Checked before pixelData() is called, since reading brings the pixels back into memory and
    // they then stay there until the next upload.
    EXPECT_TRUE(sheet->pixelsReleased());
    EXPECT_FALSE(made->pixelsReleased());
    EXPECT_EQ(sheet->pixelData(), pixels) << "made again from the file, as they were";
    EXPECT_FALSE(sheet->pixelsReleased());

    // A lost context: the sheet is drawn again from pixels let go a second time.
    renderer.reset();
    surface.reset();
    open(Size(100, 100), Size(100, 100));
    expectBoth(draw(scene()), "second context");
    EXPECT_TRUE(sheet->pixelsReleased());

    // Pixels replaced by hand have no file to come back from: kept.
    sheet->updateWithImage(quadrantImage(32, 32, kBlue, kBlue, kBlue, kBlue));
    // The new context forces another upload. Had the texture gone back to sheet.png for its
    // pixels, (15, 60) would be red again instead of blue.
    renderer.reset();
    surface.reset();
    open(Size(100, 100), Size(100, 100));
    Image img = draw(scene());
    EXPECT_TRUE(near(at(img, {15, 60}), kBlue));
    EXPECT_FALSE(sheet->pixelsReleased());
}

// A sheet loaded by a tool that does not decode on load is decoded when first drawn, and shows
// as it does in the window.
TEST_F(RenderTest, ASheetNotDecodedOnLoadIsDecodedWhenFirstDrawn) {
    SheetDir dir;
    dir.writePng("late.png", quadrantImage(32, 32, kRed, kGreen, kWhite, kYellow));
    // The setting belongs to the shared cache, so it is switched back right after the one load
    // that needs it.
    TextureCache::shared().setDecodeOnLoad(false);
    Texture* sheet = TextureCache::shared().addImage("late.png");
    TextureCache::shared().setDecodeOnLoad(true);
    ASSERT_TRUE(sheet);
    // The texture exists, but its pixels have not been decoded yet; it reports the same state as
    // one that let them go after a draw.
    EXPECT_TRUE(sheet->pixelsReleased());
    open(Size(100, 100), Size(100, 100));
    expectPixels(draw(spritesOnBlack({{sheet, Point(50, 50)}})),
                 {{{40, 60}, kRed, "top left"}, {{60, 40}, kYellow, "bottom right"}});
    // The sheet is the one texture in the scene: it was decoded and uploaded within the frame that
    // first drew it.
    EXPECT_EQ(renderer->lastFrameStats().textureUploads, 1u);
}

// The file gone when the pixels are wanted again: an error naming the sheet, nothing drawn for it,
// and the frame goes on.
TEST_F(RenderTest, ASheetWhoseFileIsGoneIsReportedAndNotDrawn) {
    SheetDir dir;
    dir.writePng("gone.png", solidImage(16, 16, kGreen));
    Texture* sheet = TextureCache::shared().addImage("gone.png");
    ASSERT_TRUE(sheet);
    auto scene = [&] { return spritesOnBlack({{sheet, Point(50, 50)}}); };
    open(Size(100, 100), Size(100, 100));
    // This draw also lets the decoded pixels go, so after the file is removed the new context has
    // nothing to upload.
    EXPECT_TRUE(near(at(draw(scene()), {50, 50}), kGreen));
    std::filesystem::remove(dir.file("gone.png"));
    renderer.reset();
    surface.reset();
    open(Size(100, 100), Size(100, 100));
    glint_test::LogCapture log;
    // The black layer showing at the sprite's place means the rest of the scene was still drawn.
    EXPECT_TRUE(near(at(draw(scene()), {50, 50}), kBlack));
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot be made again"));
    // Reading the pixels directly gives an empty result when they cannot be made again.
    EXPECT_TRUE(sheet->pixelData().empty());
}

}  // namespace
}  // namespace glint::test
