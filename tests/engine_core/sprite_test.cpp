// Sprites: a frame decides the content size and where the trimmed picture sits; the quad maps
// upright, rotated and mirrored regions to the right texture corners; one shrunk to nothing is
// not drawn.
#include "engine_test.h"

namespace glint::test {
namespace {

using SpriteTest = EngineTest;

struct UV {
    float u, v;
};

void expectUV(const Vertex& v, UV want, const char* corner) {
    EXPECT_FLOAT_EQ(v.u, want.u) << corner;
    EXPECT_FLOAT_EQ(v.v, want.v) << corner;
}

TEST_F(SpriteTest, AFrameSetsSizeOffsetAndTextureCorners) {
    RefPtr<Texture> tex = Texture::create(256, 128, "atlas");
    // A 30 x 40 picture trimmed out of a 50 x 60 one, moved by (2, -3) from its centre.
    const float l = 10.f / 256, t = 20.f / 128;
    struct Case {
        const char* what;
        bool rotated, flipX;
        UV bl, br, tl, tr;
    };
    const Case cases[] = {
        {"upright",
         false,
         false,
         {l, 60.f / 128},
         {40.f / 256, 60.f / 128},
         {l, t},
         {40.f / 256, t}},
        {"rotated: stored turned clockwise",
         true,
         false,
         {l, t},
         {l, 50.f / 128},
         {50.f / 256, t},
         {50.f / 256, 50.f / 128}},
        {"upright mirrored",
         false,
         true,
         {40.f / 256, 60.f / 128},
         {l, 60.f / 128},
         {40.f / 256, t},
         {l, t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteFrame* frame = SpriteFrame::create(tex.get(), Rect(10, 20, 30, 40), c.rotated,
                                                 Point(2, -3), Size(50, 60));
        Sprite* s = Sprite::createWithFrame(frame);
        s->setFlipX(c.flipX);
        EXPECT_EQ(s->contentSize(), Size(50, 60));
        EXPECT_TRUE(s->isFrameDisplayed(frame));
        Quad q = s->makeQuad(DrawState());
        float ox = c.flipX ? 8.f : 12.f;  // the offset mirrors with the picture
        EXPECT_EQ(q.bl.pos, Point(ox, 7));
        EXPECT_EQ(q.tr.pos, Point(ox + 30, 47));
        expectUV(q.bl, c.bl, "bl");
        expectUV(q.br, c.br, "br");
        expectUV(q.tl, c.tl, "tl");
        expectUV(q.tr, c.tr, "tr");
    }
}

TEST_F(SpriteTest, DrawsItsQuadInWorldSpaceWithTheDisplayedColourOrNothingWithoutATexture) {
    struct Grab : RenderContext {
        std::vector<Quad> quads;
        void drawQuads(const Texture*, BlendFunc, const Quad* q, size_t n) override {
            quads.insert(quads.end(), q, q + n);
        }
    } ctx;
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    Sprite* s = Sprite::createWithTexture(Texture::create(64, 32));
    s->setColor(Color3B{10, 20, 30});
    parent->addChild(s);
    Sprite* empty = Sprite::create();
    empty->setContentSize(Size(80, 80));
    parent->addChild(empty);
    parent->visit(ctx, DrawState());
    ASSERT_EQ(ctx.quads.size(), 1u);
    EXPECT_EQ(ctx.quads[0].bl.pos, Point(68, 84));  // anchored in its middle at the parent's origin
    EXPECT_EQ(ctx.quads[0].bl.color, (Color4B{10, 20, 30, 128}));
}

// A scale of 0 on the sprite or above it leaves nothing that could show: nothing is submitted
// (a panel shrunk away costs no draw calls), while a small scale still draws.
TEST_F(SpriteTest, ASpriteShrunkToNothingIsNotDrawn) {
    struct Case {
        const char* what;
        float parentScaleX, parentScaleY, scale;
        size_t quads;
    };
    const Case cases[] = {{"whole", 1, 1, 1, 2},
                          {"tiny", 1, 1, 0.01f, 2},
                          {"scaled to 0", 1, 1, 0, 1},
                          {"in a parent flattened", 1, 0, 1, 0},
                          {"in a parent scaled to 0", 0, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Count : RenderContext {
            size_t quads = 0;
            void drawQuads(const Texture*, BlendFunc, const Quad*, size_t n) override {
                quads += n;
            }
        } ctx;
        RefPtr<Sprite> parent = Sprite::createWithTexture(Texture::create(8, 8));
        parent->setScaleX(c.parentScaleX);
        parent->setScaleY(c.parentScaleY);
        Sprite* s = Sprite::createWithTexture(Texture::create(64, 32));
        s->setScale(c.scale);
        parent->addChild(s);
        parent->visit(ctx, DrawState());
        EXPECT_EQ(ctx.quads, c.quads);
    }
}

}  // namespace
}  // namespace glint::test
