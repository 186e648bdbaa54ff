// Menus: a press fires once when the finger lifts on the item, sliding off cancels it, the
// topmost enabled item wins, an item of no size or scaled to nothing is hit nowhere, and a
// callback may replace itself or tear its own menu down.
#include "engine_test.h"

#include <string>
#include <vector>

namespace glint::test {
namespace {

class MenuTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = start();
    }
    // A 100 x 50 button centred on `at` that counts its presses.
    MenuItemSprite* button(Point at, int* presses) {
        auto* item =
            MenuItemSprite::create(box(), box(), box(), [presses](MenuItem*) { ++*presses; });
        item->setPosition(at);
        return item;
    }
    static Node* box() {
        Node* n = Node::create();
        n->setContentSize(Size(100, 50));
        return n;
    }
    Scene* scene = nullptr;
};

TEST_F(MenuTest, APressFiresOnLiftingOverTheItemAndNotAfterSlidingOff) {
    int presses = 0;
    MenuItemSprite* item = button({200, 200}, &presses);
    scene->addChild(Menu::create({item}));

    runner.touchDown(1, {210, 205});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->selectedImage()->isVisible());
    EXPECT_FALSE(item->normalImage()->isVisible());
    runner.touchDown(2, {200, 200});  // a second finger is not taken
    runner.touchUp(2, {200, 200});
    EXPECT_EQ(presses, 0);
    runner.touchUp(1, {210, 205});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(item->normalImage()->isVisible());

    runner.touchDown(1, {200, 200});
    runner.touchMove(1, {400, 400});  // off the item
    EXPECT_FALSE(item->isSelected());
    runner.touchUp(1, {400, 400});
    runner.touchDown(1, {200, 200});
    runner.touchCancel(1, {200, 200});
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, TheTopmostEnabledVisibleItemTakesTheTouch) {
    int under = 0, over = 0, hidden = 0;
    MenuItemSprite* a = button({200, 200}, &under);
    MenuItemSprite* b = button({220, 200}, &over);
    MenuItemSprite* c = button({240, 200}, &hidden);
    Menu* menu = Menu::create({a, b, c});
    c->setVisible(false);
    scene->addChild(menu);
    auto tap = [&](Point p) {
        runner.touchDown(1, p);
        runner.touchUp(1, p);
    };
    tap({230, 200});  // a, b and hidden c overlap here
    b->setEnabled(false);
    EXPECT_TRUE(b->disabledImage()->isVisible());
    tap({230, 200});
    menu->setVisible(false);
    tap({230, 200});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(hidden, 0);
}

// A scale of 0 leaves a transform without an inverse: such an item, or one of no size, covers
// nothing on the screen and takes no touch, whatever point is touched.
TEST_F(MenuTest, AnItemOfNoSizeOrScaledToNothingIsHitNowhere) {
    struct Case {
        const char* what;
        Size size;
        float itemScaleX, itemScaleY, parentScale;
        bool hit;
    };
    const Case cases[] = {
        {"whole", {100, 50}, 1, 1, 1, true},
        {"half size", {100, 50}, 0.5f, 0.5f, 1, true},
        {"scaled to 0", {100, 50}, 0, 0, 1, false},
        {"flattened", {100, 50}, 1, 0, 1, false},
        {"in a layer scaled to 0", {100, 50}, 1, 1, 0, false},
        {"of no width", {0, 50}, 1, 1, 1, false},
        {"of no size", {0, 0}, 1, 1, 1, false},
    };
    // The item's own middle, its origin, and points far from both.
    const Point touches[] = {{200, 200}, {0, 0}, {140, 160}, {600, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int presses = 0;
        auto* item = MenuItem::create([&presses](MenuItem*) { ++presses; });
        item->setContentSize(c.size);
        item->setPosition(200, 200);
        item->setScaleX(c.itemScaleX);
        item->setScaleY(c.itemScaleY);
        Layer* layer = Layer::create();
        layer->setScale(c.parentScale);
        layer->addChild(Menu::create({item}));
        scene->addChild(layer);
        for (Point p : touches) {
            runner.touchDown(1, p);
            runner.touchUp(1, p);
        }
        EXPECT_EQ(presses, c.hit ? 1 : 0);
        layer->removeFromParent();
    }
}

TEST_F(MenuTest, ACallbackMayReplaceItselfWhileItRuns) {
    std::vector<std::string> calls;
    auto* item = MenuItem::create(nullptr);
    item->setContentSize(Size(50, 50));
    item->setPosition(100, 100);
    const std::string first = "first";  // held by the running callback while it is replaced
    item->setCallback([&calls, item, first](MenuItem*) {
        item->setCallback([&calls](MenuItem*) { calls.push_back("second"); });
        calls.push_back(first);
    });
    scene->addChild(Menu::create({item}));
    for (int i = 0; i < 2; ++i) {
        runner.touchDown(1, {100, 100});
        runner.touchUp(1, {100, 100});
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    CountedNode::alive = 0;
    Menu* menu = Menu::create();
    menu->addChild(CountedNode::create());
    auto* item = MenuItem::create([menu](MenuItem*) { menu->removeFromParent(); });
    item->setContentSize(Size(50, 50));
    item->setPosition(100, 100);
    menu->addChild(item);
    scene->addChild(menu);
    runner.runFrame();  // only the scene keeps the menu now
    runner.touchDown(1, {100, 100});
    runner.touchUp(1, {100, 100});
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(CountedNode::alive, 0);
}

}  // namespace
}  // namespace glint::test
