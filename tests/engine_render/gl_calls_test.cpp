// What the GL renderer asks of the driver, frame by frame: recorded by a GL that draws nothing
// (recording_gl.h), so the calls themselves are what is checked.
#include "recording_gl.h"

#include <gtest/gtest.h>

#include "glint/backends/headless_runner.h"
#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/renderer.h"
#include "glint/scene.h"
#include "glint/sprite.h"

#include <GLES2/gl2.h>

#include <functional>
#include <memory>

namespace glint::test {
namespace {

class GLCallsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::instance().reset();
        std::string error;
        renderer = createGLRenderer(&RecordingGL::procAddress, &error);
        ASSERT_TRUE(renderer) << error;
        Director& d = Director::instance();
        d.view().setFrameSize(Size(200, 200));
        d.view().setDesignResolution(Size(200, 200), ResolutionPolicy::ShowAll);
        d.setRenderContext(renderer.get());
    }
    void TearDown() override {
        Director::instance().reset();
        renderer.reset();
    }
    // Runs `frames` frames of `scene` and returns the calls of the last one.
    std::vector<GLCall> lastOf(Scene* scene, int frames) {
        Director& d = Director::instance();
        if (d.sceneCount() == 0) d.runWithScene(scene);
        else d.replaceScene(scene);
        for (int i = 0; i < frames; ++i) {
            RecordingGL::instance().clear();
            runner.runFrame();
        }
        return RecordingGL::instance().calls;
    }

    std::unique_ptr<Renderer> renderer;
    HeadlessRunner runner;
};

int64_t arrayBufferBytesSpecified(const std::vector<GLCall>& calls) {
    int64_t bytes = 0;
    for (const GLCall& c : calls)
        if (c.name == "BufferData" && c.args[0] == GL_ARRAY_BUFFER) bytes += c.args[1];
    return bytes;
}

TEST_F(GLCallsTest, AFrameCopiesOnlyTheVerticesItDrawsIntoStoresMadeBefore) {
    RefPtr<Texture> sheet = Texture::createWithImage(Image(64, 64, Color4B{200, 100, 50, 255}));
    struct {
        int sprites;
        int flushes;  // a batch holds Renderer::kMaxBatchQuads quads
    } cases[] = {{10, 1}, {2000, 1}, {9000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sprites << " sprites");
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4B{20, 20, 40, 255}), -1);
        for (int i = 0; i < c.sprites; ++i) {
            Sprite* s = Sprite::createWithTexture(sheet.get(), Rect(0, 0, 8, 8));
            s->setPosition(Point(float(i % 190), float(i / 190 % 190)));
            scene->addChild(s);
        }
        // The first frames make the stores; a frame after them only fills them.
        std::vector<GLCall> calls = lastOf(scene, 5);
        EXPECT_EQ(arrayBufferBytesSpecified(calls), 0);
        int64_t copied = 0;
        int fills = 0;
        for (const GLCall& c2 : calls) {
            if (c2.name != "BufferSubData") continue;
            ++fills;
            copied += c2.args[2];
            EXPECT_LE(c2.args[2], int64_t(Renderer::kMaxBatchQuads * sizeof(Quad)));
        }
        EXPECT_EQ(fills, c.flushes);
        EXPECT_EQ(copied, int64_t(c.sprites + 1) * int64_t(sizeof(Quad)));
    }
}

TEST_F(GLCallsTest, StoresGrowToTheLargestFlushOnceAndNoFurther) {
    RefPtr<Texture> sheet = Texture::createWithImage(Image(64, 64, Color4B{200, 100, 50, 255}));
    Scene* scene = Scene::create();
    for (int i = 0; i < 3000; ++i) scene->addChild(Sprite::createWithTexture(sheet.get()));
    Director::instance().runWithScene(scene);
    RecordingGL::instance().clear();
    for (int i = 0; i < 6; ++i) runner.runFrame();
    // However many frames, a store is specified once at most, and never smaller than what a
    // flush copies into it nor beyond a whole batch.
    std::vector<GLCall> specified;
    for (const GLCall& c : RecordingGL::instance().named("BufferData"))
        if (c.args[0] == GL_ARRAY_BUFFER) specified.push_back(c);
    EXPECT_LE(specified.size(), 3u);
    for (const GLCall& c : specified) {
        EXPECT_GE(c.args[1], int64_t(3000 * sizeof(Quad)));
        EXPECT_LE(c.args[1], int64_t(Renderer::kMaxBatchQuads * sizeof(Quad)));
    }
}

// A picture of 64 x 16: the left half opaque, the right half at half alpha.
Image halfOpaque() {
    Image img(64, 16, Color4B{200, 60, 40, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 64; ++x) img.setPixel(x, y, Color4B{40, 60, 200, 128});
    return img;
}

// What blending does around each draw call: true where it is on.
std::vector<bool> blendingAtEachDraw(const std::vector<GLCall>& calls) {
    std::vector<bool> out;
    bool on = true;  // a pass starts with it on
    for (const GLCall& c : calls) {
        if ((c.name == "Enable" || c.name == "Disable") && c.args[0] == GL_BLEND)
            on = c.name == "Enable";
        if (c.name == "DrawElements") out.push_back(on);
    }
    return out;
}

TEST_F(GLCallsTest, LargeOpaquePicturesAreDrawnWithoutBlendingSmallOnesInTheirBlendedRun) {
    RefPtr<Texture> sheet = Texture::createWithImage(halfOpaque(), "half opaque");
    auto sprite = [&](float x0, float scale) {
        // Frames inside either half, a column clear of the other (sampling reaches one over).
        Sprite* s = Sprite::createWithTexture(sheet.get(), Rect(x0, 0, 30, 16));
        s->setScale(scale);
        s->setPosition(Point(100, 100));
        return s;
    };
    auto faded = [](Sprite* s) {
        s->setOpacity(254);
        return s;
    };
    struct {
        const char* what;
        std::function<std::vector<Node*>()> nodes;
        std::vector<bool> blending;  // at each draw call
        uint32_t opaqueQuads;
    } cases[] = {
        {"an opaque background, then blended sprites",
         [&] {
             return std::vector<Node*>{ColorLayer::create(Color4B{10, 20, 30, 255}), sprite(33, 1)};
         },
         {false, true},
         1},
        {"a small opaque sprite between translucent ones: one blended run",
         [&] {
             return std::vector<Node*>{sprite(33, 1), sprite(0, 1), sprite(33, 1)};
         },
         {true},
         0},
        {"a large one: a run of its own without blending",
         [&] {
             return std::vector<Node*>{sprite(33, 1), sprite(0, 4), sprite(33, 1)};
         },
         {true, false, true},
         1},
        {"a large one faded: blended",
         [&] {
             return std::vector<Node*>{sprite(33, 1), faded(sprite(0, 4)), sprite(33, 1)};
         },
         {true},
         0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = Scene::create();
        for (Node* n : c.nodes()) scene->addChild(n);
        const std::vector<GLCall> calls = lastOf(scene, 2);
        EXPECT_EQ(blendingAtEachDraw(calls), c.blending);
        EXPECT_EQ(renderer->lastFrameStats().opaqueQuads, c.opaqueQuads);
    }
}

}  // namespace
}  // namespace glint::test
