// The clipping layer: what its children are drawn under, wherever the layer is, and how it nests.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "KXLayerRect.h"
#include "KXScissorStack.h"
#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/scene.h"
#include "sheets_fixture.h"

namespace {

using glint::Rect;

// Records, for every quad drawn, the clip in force at that moment.
class ClipRecorder : public glint::RenderContext {
  public:
    // The clip is read while the quad is being drawn, because a layer has taken its rectangle off
    // the shared stack again by the time the visit returns. An empty stack is recorded as nullopt,
    // which keeps "no clip at all" apart from a clip of zero size.
    void drawQuads(const glint::Texture*, glint::BlendFunc, const glint::Quad*,
                   size_t count) override {
        KXScissorStack* stack = KXScissorStack::shareKXScissorStack();
        for (size_t i = 0; i < count; ++i)
            clips.push_back(stack->count() ? std::optional<Rect>(stack->top()) : std::nullopt);
    }
    std::vector<std::optional<Rect>> clips;
};

class LayerRectTest : public SheetsTest {
  protected:
    // Returns one entry per quad, in drawing order. The stack is shared by the whole process, so a
    // push left behind would clip later draws too; the count is therefore checked after each
    // visit.
    std::vector<std::optional<Rect>> draw(glint::Node* root) {
        ClipRecorder recorder;
        root->visit(recorder, glint::DrawState());
        EXPECT_EQ(KXScissorStack::shareKXScissorStack()->count(), 0u) << "every push popped";
        return recorder.clips;
    }
};

TEST_F(LayerRectTest, ChildrenAreClippedToTheRectangleWhereverTheLayerIs) {
    glint::RefPtr<glint::Scene> scene = glint::Scene::create();
    KXLayerRect* layer = KXLayerRect::create(10, 20, 300, 400);
    scene->addChild(glint::ColorLayer::create({255, 0, 0, 255}, 50, 50));  // outside: not clipped
    scene->addChild(layer);
    layer->addChild(glint::ColorLayer::create({0, 255, 0, 255}, 768, 1280));
    EXPECT_EQ(layer->getVisibleRect(), Rect(10, 20, 300, 400));

    struct Case {
        glint::Point position;
        float scale;
        Rect clip;
    };
    // With scale 0.5 the left edge becomes 384 + (10 - 384) * 0.5 = 197 and the bottom edge 640 +
    // (20 - 640) * 0.5 = 330, while 300 x 400 shrinks to 150 x 200.
    const Case cases[] = {
        {{0, 0}, 1, {10, 20, 300, 400}},
        {{100, -50}, 1, {110, -30, 300, 400}},
        {{0, 0}, 0.5f, {197, 330, 150, 200}},  // layers scale around their centre (384, 640)
    };
    for (const Case& c : cases) {
        layer->setPosition(c.position);
        layer->setScale(c.scale);
        auto clips = draw(scene);
        // Each of the two colour layers gives one quad, in the order they were added to the tree.
        // The check must be fatal because both entries are indexed next.
        ASSERT_EQ(clips.size(), 2u);
        EXPECT_EQ(clips[0], std::nullopt);
        EXPECT_EQ(clips[1], c.clip);
    }
}

TEST_F(LayerRectTest, NestedLayersIntersectAndHiddenOnesPushNothing) {
    glint::RefPtr<KXLayerRect> outer = KXLayerRect::create();
    EXPECT_EQ(outer->getVisibleRect(), Rect(0, 0, 768, 1280));
    KXLayerRect* inner = KXLayerRect::create(700, 1200, 200, 200);
    outer->addChild(inner);
    inner->addChild(glint::ColorLayer::create({0, 0, 255, 255}, 10, 10));
    // The inner rectangle reaches to (900, 1400) but the outer one stops at (768, 1280), which
    // leaves 768 - 700 = 68 by 1280 - 1200 = 80.
    EXPECT_EQ(draw(outer), (std::vector<std::optional<Rect>>{Rect(700, 1200, 68, 80)}));

    inner->setVisible(false);
    // Hiding the inner layer hides its child as well, so there is no quad to record.
    EXPECT_TRUE(draw(outer).empty());
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
