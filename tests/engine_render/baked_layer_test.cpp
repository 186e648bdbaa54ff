// A baked layer's picture on real pixels: the same as the sources drawn in place, made again
// exactly when they change, and left aside wherever it could not replace the clear colour.
#include "render_fixture.h"

#include "glint/autorelease_pool.h"
#include "glint/baked_layer.h"
#include "glint/color_layer.h"
#include "glint/sprite.h"

namespace glint::test {
namespace {

class BakedLayerTest : public RenderTest {
  protected:
    // A screen: an opaque backdrop and a row of translucent tiles (baked), a piece over them
    // (not), under a clipping parent of the tiles' own.
    void build() {
        open(Size(150, 100), Size(300, 200), ResolutionPolicy::ShowAll);
        scene = Scene::create();
        screen = Node::create();
        scene->addChild(screen);
        RefPtr<Texture> backdrop =
            Texture::createWithImage(quadrantImage(300, 200, kRed, kGreen, kBlue, kYellow));
        Sprite* back = Sprite::createWithTexture(backdrop.get());
        back->setPosition(Point(150, 100));
        screen->addChild(back, -4);
        board = Node::create();
        board->setPosition(Point(40, 30));
        screen->addChild(board, 5);
        RefPtr<Texture> tile =
            Texture::createWithImage(solidImage(40, 40, Color4B{255, 255, 255, 128}));
        for (int i = 0; i < 5; ++i) {
            Sprite* t = Sprite::createWithTexture(tile.get());
            t->setPosition(Point(20.f + 45.f * float(i), 60));
            board->addChild(t, -1);
        }
        piece = Sprite::createWithTexture(
            Texture::createWithImage(solidImage(30, 30, Color4B{0, 0, 0, 255})));
        piece->setPosition(Point(65, 60));
        board->addChild(piece, 1);
        layer = BakedLayer::create();
        layer->addNode(back);
        layer->addChildrenOf(board, INT_MIN, 0, [] { return Rect(0, 0, 300, 150); });
        screen->addChild(layer, -5);
    }
    // The window as the layer shows it, and as the sources drawn in place show it.
    std::pair<Image, Image> bothWays() {
        Image baked = draw(scene);
        layer->setEnabled(false);
        Image inPlace = draw(scene);
        layer->setEnabled(true);
        return {baked, inPlace};
    }

    Scene* scene = nullptr;
    Node* screen = nullptr;
    Node* board = nullptr;
    Sprite* piece = nullptr;
    BakedLayer* layer = nullptr;
};

TEST_F(BakedLayerTest, ThePictureIsTheSourcesAndIsMadeAgainOnlyWhenTheyChange) {
    build();
    struct {
        const char* what;
        std::function<void()> change;
        bool bakes;
    } steps[] = {
        {"first frames", [] {}, true},
        {"frames that change nothing", [] {}, false},
        {"the piece moves", [&] { piece->setPosition(Point(110, 60)); }, false},
        {"a tile moves", [&] { board->children()[2]->setPosition(Point(100, 75)); }, true},
        {"the tiles' parent moves", [&] { board->setPosition(Point(50, 20)); }, true},
        {"a tile comes",
         [&] {
             board->addChild(
                 Sprite::createWithTexture(Texture::createWithImage(solidImage(20, 20, kWhite))),
                 -2);
         },
         true},
        {"the tiles' parent is hidden", [&] { board->setVisible(false); }, true},
        {"and shown faded",
         [&] {
             board->setVisible(true);
             board->setOpacity(100);
             board->setCascadeOpacityEnabled(true);
         },
         true},
    };
    uint64_t bakes = 0;
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto [baked, inPlace] = bothWays();
        ASSERT_EQ(baked.pixels.size(), inPlace.pixels.size());
        EXPECT_TRUE(baked.pixels == inPlace.pixels) << "the picture differs from the sources";
        draw(scene);  // again, unchanged
        EXPECT_TRUE(layer->showedPicture());
        EXPECT_EQ(layer->bakeCount() - bakes, step.bakes ? 1u : 0u);
        bakes = layer->bakeCount();
    }
}

// A bar drawn between the backdrop and the tiles: while something of it reaches over a tile,
// the tiles are drawn in place, under it, as without the layer.
TEST_F(BakedLayerTest, WhatIsDrawnBeforeTheTilesAndReachesOverThemTurnsThePictureOff) {
    build();
    Node* bar = Node::create();
    screen->addChild(bar, 1);
    Sprite* spark = Sprite::createWithTexture(
        Texture::createWithImage(solidImage(20, 20, Color4B{255, 220, 0, 200})));
    spark->setPosition(Point(150, 190));  // above the tiles
    bar->addChild(spark);
    layer->guardAgainst(bar);
    struct {
        const char* what;
        Point at;
        bool picture;
    } steps[] = {{"beside the tiles", {150, 190}, true},
                 {"over a tile", {105, 90}, false},
                 {"beside them again", {280, 20}, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        spark->setPosition(step.at);
        const auto [baked, inPlace] = bothWays();
        EXPECT_TRUE(baked.pixels == inPlace.pixels);
        draw(scene);
        EXPECT_EQ(layer->showedPicture(), step.picture);
    }
}

// A screen that bakes its own children is freed when it goes: the layer does not hold it, and
// a screen torn down (cleaned up) takes every source back whatever the order things were added.
TEST(BakedLayer, DoesNotKeepItsScreenAlive) {
    for (bool layerFirst : {true, false}) {
        SCOPED_TRACE(layerFirst ? "layer added first" : "sources added first");
        RefPtr<Node> screen = Node::create();
        Node* back = Node::create();
        screen->addChild(back, -4);
        BakedLayer* layer = BakedLayer::create();
        if (layerFirst) screen->addChild(layer, -5);
        layer->addChildrenOf(screen.get(), -4, -3);
        layer->addNode(back);
        if (!layerFirst) screen->addChild(layer, -5);
        AutoreleasePool::current().drain();
        if (!layerFirst) {
            EXPECT_EQ(screen->referenceCount(), 2u) << "held until it is cleaned up";
            screen->cleanup();
            EXPECT_FALSE(back->isDrawnElsewhere()) << "given back";
        }
        EXPECT_EQ(screen->referenceCount(), 1u);
    }
}

TEST_F(BakedLayerTest, WhereItCannotReplaceTheClearColourTheSourcesAreDrawnInPlace) {
    build();
    // Something drawn before it (a screen beneath in a transition): the picture, opaque, would
    // hide it.
    ColorLayer* under = ColorLayer::create(Color4B{0, 0, 255, 128}, 300, 200);
    scene->addChild(under, -10);
    const auto [baked, inPlace] = bothWays();
    EXPECT_FALSE(layer->showedPicture());
    EXPECT_TRUE(baked.pixels == inPlace.pixels);
    EXPECT_EQ(layer->bakeCount(), 0u);
    // A capture of the screen draws it as the window does: the picture serves there too.
    under->removeFromParent(true);
    draw(scene);
    std::optional<Image> shot = renderer->captureScreen(scene);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(layer->showedPicture());
    EXPECT_TRUE(shot->pixels == draw(scene).pixels);
}

}  // namespace
}  // namespace glint::test
