// The scene graph: draw order, misuse diagnostics, transforms, colour cascade, lifecycle.
#include <cmath>

#include "engine_test.h"

namespace glint::test {
namespace {

using NodeTest = EngineTest;

// The tags are read straight off children() with no sorting here, so the tests using this also
// check that the list is handed out in draw order.
std::vector<int> tagsInDrawOrder(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->children()) tags.push_back(c->tag());
    return tags;
}

TEST_F(NodeTest, ChildrenSortByZThenByArrivalAndReorderGoesBehindEquals) {
    // Tags name the nodes and z decides their place. In the mixed case tags 2 and 4 have z 0 and
    // tags 1 and 3 have z 1, which gives 2, 4, 1, 3: ties keep their order of arrival.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> adds;  // (tag, z) in order of addition
        std::vector<std::pair<int, int>> reorders;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"equal z keeps insertion order", {{1, 0}, {2, 0}, {3, 0}}, {}, {1, 2, 3}},
        {"lower z first", {{1, 5}, {2, -1}, {3, 0}}, {}, {2, 3, 1}},
        {"mixed ties stay stable", {{1, 1}, {2, 0}, {3, 1}, {4, 0}}, {}, {2, 4, 1, 3}},
        {"reorder to the same z moves behind equals",
         {{1, 0}, {2, 0}, {3, 0}},
         {{1, 0}},
         {2, 3, 1}},
        {"reorder down", {{1, 0}, {2, 0}, {3, 0}}, {{3, -2}}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> parent = Node::create();
        for (auto [tag, z] : c.adds) parent->addChild(Node::create(), z, tag);
        // Tags must be distinct within a case, since childByTag picks the node to move. A reorder
        // counts as a fresh arrival: tag 1 put back at z 0 ends up after 2 and 3.
        for (auto [tag, z] : c.reorders) parent->reorderChild(parent->childByTag(tag), z);
        EXPECT_EQ(tagsInDrawOrder(parent.get()), c.expected) << c.what;
    }
    // A node keeps the order and tag it was given before it had a parent.
    RefPtr<Node> parent = Node::create();
    parent->addChild(Node::create(), 0, 1);
    Node* early = Node::create();
    early->setZOrder(-3);
    early->setTag(9);
    // No z or tag is passed, so addChild has to keep the node's own. With z -3 it sorts before tag
    // 1 at z 0 although it came later.
    parent->addChild(early);
    EXPECT_EQ(tagsInDrawOrder(parent.get()), (std::vector<int>{9, 1}));
}

TEST_F(NodeTest, DrawOrderDecidesWhatIsVisitedFirst) {
    RedRecorder ctx;
    RefPtr<Node> root = Node::create();
    // Pairs of red value and z; red tells the layers apart in ctx.reds. The tie at z 2 draws 1
    // before 4, as they were added.
    const std::pair<uint8_t, int> layers[] = {{1, 2}, {2, -1}, {3, 0}, {4, 2}};
    for (auto [red, z] : layers) {
        ColorLayer* l = ColorLayer::create(Color4B{red, 0, 0, 255}, 10, 10);
        root->addChild(l, z);
    }
    root->visit(ctx, DrawState());
    EXPECT_EQ(ctx.reds, (std::vector<uint8_t>{2, 3, 1, 4}));
}

TEST_F(NodeTest, MisuseIsReportedAndChangesNothing) {
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    RefPtr<Node> stranger = Node::create();
    a->addChild(b);

    a->removeChild(stranger);  // not a child
    b->addChild(a);            // would make a cycle
    stranger->addChild(b);     // b already has a parent
    a->addChild(nullptr);
    a->removeChild(nullptr);
    // One error for each of the five wrong calls and none for the valid addChild before them. The
    // first belongs to the stranger's removal, so errors are kept in call order.
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("is not a child"), std::string::npos);
    EXPECT_EQ(b->parent(), a.get());
    EXPECT_EQ(a->childCount(), 1u);
    EXPECT_EQ(stranger->childCount(), 0u);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(NodeTest, TransformsPlaceAnchorRotateClockwiseAndConvertBothWays) {
    // Each node is 40 x 20, so an anchor of (0.5, 0.5) lies at (20, 10) inside it. At position
    // (100, 50) the local origin lands at (80, 40), and with scales 2 and 3 at (100 - 40, 50 - 30)
    // = (60, 20). Turned by 180 degrees at (100, 100), the offset (-20, -10) becomes (20, 10),
    // hence (120, 110).
    struct Case {
        const char* what;
        Point position, anchor;
        bool relative;
        float sx, sy, rotation;
        Point local, expectedWorld;
    };
    const Case cases[] = {
        {"anchor placed at position", {100, 50}, {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {80, 40}},
        {"corner placed when not relative",
         {100, 50},
         {0.5f, 0.5f},
         false,
         1,
         1,
         0,
         {0, 0},
         {100, 50}},
        {"scale around the anchor", {100, 50}, {0.5f, 0.5f}, true, 2, 3, 0, {0, 0}, {60, 20}},
        {"90 degrees turns +x to -y", {0, 0}, {0, 0}, true, 1, 1, 90, {10, 0}, {0, -10}},
        {"rotation turns around the anchor",
         {100, 100},
         {0.5f, 0.5f},
         true,
         1,
         1,
         180,
         {0, 0},
         {120, 110}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setAnchorPoint(c.anchor);
        n->setPositionRelativeToAnchor(c.relative);
        n->setPosition(c.position);
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        n->setRotation(c.rotation);
        Point w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-4) << c.what;
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-4) << c.what;
        // The way back starts from the computed w, so rounding from both conversions adds up; the
        // tolerance is ten times wider than above.
        Point back = n->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what;
        EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what;
    }
}

TEST_F(NodeTest, WorldConversionChainsThroughParentsAndBoundingBoxFollowsTheTransform) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(5, 5);
    parent->addChild(child);

    // The AR variants measure from the anchor, so a zero point is the child's position: 100 + 2 *
    // 5 = 110 and 200 + 2 * 5 = 210. Going back, 2 world units are 1 local unit under the parent's
    // scale of 2.
    EXPECT_EQ(child->convertToWorldSpaceAR(Point()), Point(110, 210));
    EXPECT_EQ(child->convertToNodeSpaceAR(Point(112, 210)), Point(1, 0));
    // The box is in the parent's space and ignores the parent's own scale: 5 - 0.5 * 10 = 0 on
    // both axes.
    EXPECT_EQ(child->boundingBox(), Rect(0, 0, 10, 10));
    child->setScale(2.f);
    child->setRotation(90.f);
    Rect box = child->boundingBox();
    // Doubled to 20 x 20 around (5, 5), the box spans -5 to 15; a quarter turn of a square leaves
    // these extents alone.
    EXPECT_NEAR(box.minX(), -5, 1e-4);
    EXPECT_NEAR(box.maxY(), 15, 1e-4);
}

TEST_F(NodeTest, ColourAndOpacityCascadeOnlyWhenTheParentAsks) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setColor(Color3B{255, 128, 0});
    parent->setOpacity(128);
    child->setColor(Color3B{128, 255, 255});
    child->setOpacity(255);

    EXPECT_EQ(child->displayedColor(), (Color3B{128, 255, 255}));
    EXPECT_EQ(child->displayedOpacity(), 255);
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    // Channels multiply as fractions of 255: red 255 * 128 / 255 = 128, green 128 * 255 / 255 =
    // 128, blue 255 * 0 = 0.
    EXPECT_EQ(child->displayedColor(), (Color3B{128, 128, 0}));
    EXPECT_EQ(child->displayedOpacity(), 128);
    // A visit computes the same values.
    DrawState state = child->drawStateFrom(parent->drawStateFrom(DrawState()));
    EXPECT_EQ(state.color, child->displayedColor());
    EXPECT_EQ(state.opacity, child->displayedOpacity());
}

TEST_F(NodeTest, EnterBeforeChildrenExitAfterThemAndCleanupOnRemoval) {
    Scene* scene = start();
    // The handle keeps the parent alive after its removal, so isRunning() can still be asked at
    // the end.
    RefPtr<JournalNode> parent = JournalNode::create("p", &journal);
    parent->addChild(JournalNode::create("c", &journal));
    scene->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enter", "p:enter", "c:entered", "p:entered"}));
    EXPECT_TRUE(parent->children()[0]->isRunning());
    journal.clear();
    parent->removeFromParent();
    // Each of the three steps passes through the whole subtree, parent first, before the next one
    // starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:leaving", "c:leaving", "p:exit", "c:exit",
                                                 "p:cleanup", "c:cleanup"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, NodesMayRemoveThemselvesAndSiblingsFromTheirOwnNotifications) {
    // A child that, on leaving, removes its next sibling and itself again.
    struct Remover : Node {
        // A raw pointer that holds no reference; the autorelease pool keeps the victim alive until
        // the frame ends.
        Node* victim = nullptr;
        void onExit() override {
            if (victim && victim->parent()) victim->removeFromParent();
            removeFromParent();  // already on its way out: ignored
            Node::onExit();
        }
    };
    Scene* scene = start();
    CountedNode::alive = 0;
    Node* holder = Node::create();
    scene->addChild(holder);
    auto* remover = createNode<Remover>();
    holder->addChild(remover);
    CountedNode* victim = CountedNode::create();
    holder->addChild(victim);
    remover->victim = victim;
    holder->addChild(CountedNode::create());

    holder->removeAllChildren();
    EXPECT_EQ(holder->childCount(), 0u);
    // The holder has let go by now, but the pool still owns the new nodes; its drain at the end of
    // this frame destroys them.
    runner.runFrame();
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace glint::test
