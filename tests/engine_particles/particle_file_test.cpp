// Particle systems made from description files: the texture they name or embed, failures, and
// every description of the generated asset pack.
#include "glint/particle_system.h"
#include "glint/texture_cache.h"

#include "embedded_image.h"
#include "engine_test.h"
#include "temp_dir.h"

#include <filesystem>
#include <map>

namespace glint::test {
namespace {

// Each test gets its own temporary directory for descriptions and pictures, on top of the engine
// that the base fixture provides.
class ParticleFileTest : public EngineTest {
  protected:
    void TearDown() override {
        // The cache is shared by the whole process, so a texture left in it could satisfy a lookup
        // in the next test. It is emptied before the base fixture does its own cleanup.
        TextureCache::shared().removeAllTextures();
        EngineTest::TearDown();
    }

    // A description with a few particles and the given extra keys (already in plist form).
    std::string describe(const std::string& name, const std::string& extraKeys) {
        std::string path = dir.file(name);
        // The short times let a system finish soon: half a second of emission and a quarter of a
        // second of life.
        glint_test::writeFile(path,
                              "<plist version=\"1.0\"><dict>"
                              "<key>maxParticles</key><integer>5</integer>"
                              "<key>duration</key><real>0.5</real>"
                              "<key>particleLifespan</key><real>0.25</real>" +
                                  extraKeys + "</dict></plist>");
        return path;
    }

    // The value is pasted in without escaping, so it must not hold XML special characters. Base64
    // text uses "data" as its type.
    static std::string key(const char* k, const std::string& value, const char* type = "string") {
        return std::string("<key>") + k + "</key><" + type + ">" + value + "</" + type + ">";
    }

    // The width and height differ, so a test can tell this picture by its width of 3.
    static std::vector<uint8_t> dotPng() { return encodePng(Image(3, 2, {255, 255, 255, 255})); }

    glint_test::TempDir dir;
};

TEST_F(ParticleFileTest, NamedTexturesComeFromTheTextureCacheRelativeToTheDescription) {
    std::string png = dir.file("fx/dot.png");
    // The directory must exist before the picture and the description are written into it.
    std::filesystem::create_directories(dir.file("fx"));
    ASSERT_TRUE(savePngFile(Image(3, 2, {255, 255, 255, 255}), png));
    std::string file = describe("fx/a.plist", key("textureFileName", "dot.png"));
    RefPtr<ParticleSystem> a = ParticleSystem::create(file);
    RefPtr<ParticleSystem> b = ParticleSystem::create(file);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->totalParticles(), 5);
    EXPECT_EQ(a->settings().duration, 0.5f);
    ASSERT_TRUE(a->texture());
    // The description says just "dot.png", but the cache key is the full path next to the
    // description. The second system gets the very same texture object.
    EXPECT_EQ(a->texture(), TextureCache::shared().textureForKey(png));
    EXPECT_EQ(b->texture(), a->texture());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParticleFileTest, EmbeddedTexturesAreDecodedOnceWhenTheNamedFileIsMissing) {
    // Three layers: a PNG, packed as a gzip stream, written as Base64. Loading has to undo them in
    // the opposite order.
    std::string data = glint_test::base64(glint_test::deflateBytes(dotPng(), 15 + 16));
    // The named file does not exist. As long as the embedded data can be used, this must not be
    // logged as an error.
    std::string file = describe("b.plist", key("textureFileName", "not-shipped.png") +
                                               key("textureImageData", data, "data"));
    RefPtr<ParticleSystem> a = ParticleSystem::create(file);
    ASSERT_TRUE(a && a->texture());
    EXPECT_EQ(a->texture()->pixelsWide(), 3);
    // The same pointer shows that the second system reused the decoded texture.
    EXPECT_EQ(ParticleSystem::create(file)->texture(), a->texture());
    // The message part is evaluated just when the check fails, so errors[0] is not read from an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(ParticleFileTest, ATextureThatCannotBeHadLeavesASystemOfSquares) {
    // The rows fail at different stages: the file is missing, the text is not Base64, and the text
    // is good Base64 but its four bytes are no compressed stream.
    struct Case {
        std::string keys;
        const char* logged;
    } cases[] = {
        {key("textureFileName", "nowhere.png"), "nowhere.png could not be loaded"},
        {key("textureImageData", "!!!", "string"), "textureImageData: not Base64"},
        {key("textureImageData", glint_test::base64({1, 2, 3, 4}), "data"),
         "textureImageData: compressed data"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Without this, the last error could be one left by the row before.
        errors.clear();
        RefPtr<ParticleSystem> s =
            ParticleSystem::create(describe("c" + std::to_string(n++) + ".plist", c.keys));
        ASSERT_TRUE(s) << c.logged;
        // A missing texture is not fatal: the system exists and has a null texture.
        EXPECT_EQ(s->texture(), nullptr);
        ASSERT_FALSE(errors.empty()) << c.logged;
        EXPECT_NE(errors.back().find(c.logged), std::string::npos) << errors.back();
    }
    // With no texture keys at all there is nothing that failed, so one warning is expected.
    warnings.clear();
    EXPECT_TRUE(ParticleSystem::create(describe("plain.plist", "")));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("names no texture"), std::string::npos);
}

TEST_F(ParticleFileTest, UnreadableDescriptionsGiveNull) {
    glint_test::writeFile(dir.file("bad.plist"),
                          "<plist><dict><key>duration</key><real>1</real></dict></plist>");
    EXPECT_EQ(ParticleSystem::create(dir.file("bad.plist")), nullptr);
    EXPECT_EQ(ParticleSystem::create(dir.file("absent.plist")), nullptr);
    // One error for each of the two failures, so neither is silent and neither is reported twice.
    EXPECT_EQ(errors.size(), 2u);
}

// Every description the game opens loads with its picture and, run on the scheduler with
// auto-remove as the game does, finishes and removes itself (the drop-item flame runs for ever).
TEST_F(ParticleFileTest, EveryDescriptionOfTheAssetPackLoadsAndFinishes) {
    const char* files[] = {"ptx.plist",       "ice.plist",       "bao.plist",
                           "flower.plist",    "sagaup.plist",    "lizi/huo11.plist",
                           "lizi/huo.plist",  "lizi/menu.plist", "xingxing.plist",
                           "xingxing2.plist", "jiesuo.plist"};
    Scene* scene = start();
    // These references keep the systems alive after they take themselves off the scene, so their
    // parents can still be asked for below.
    std::map<std::string, RefPtr<ParticleSystem>> systems;
    for (const char* f : files) {
        std::string path = std::string(ORVANTA_ASSET_DIR) + "/" + f;
        RefPtr<ParticleSystem> s = ParticleSystem::create(path);
        ASSERT_TRUE(s) << f;
        EXPECT_TRUE(s->texture()) << f;
        s->setAutoRemoveOnFinish(true);
        scene->addChild(s);
        systems[f] = s;
    }
    EXPECT_TRUE(errors.empty()) << errors[0];
    // Five seconds at 60 frames per second, which must be enough for the emission and for the last
    // particle of each system that ends.
    runner.runFrames(5 * 60);
    for (const auto& [f, s] : systems) {
        bool forever = f == "lizi/huo11.plist";
        // A system that has finished has no parent any more. The endless one must still have its
        // parent and still show particles.
        EXPECT_EQ(s->parent() == nullptr, !forever) << f;
        if (forever) {
            EXPECT_GT(s->particleCount(), 5u);
        }
    }
}

}  // namespace
}  // namespace glint::test
