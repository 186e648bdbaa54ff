// The effects library: entrance pops, cloud drift, and the clearing burst that leaves nothing
// behind.
#include "KXSprite.h"
#include "board/JXaction_class.h"
#include "board/game_fx.h"
#include "kexovo.h"
#include "play_fixture.h"

#include <gtest/gtest.h>

namespace {

// The pop reads the node's own scale before setting it to 0, so every later value is relative to
// 0.75: up to 1.1 times (0.825), down to 0.9 times (0.675), then back to 0.75.
TEST(EffectsLibrary, TheEntrancePopWaitsThenOvershootsBackToItsScale) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    glint::Node* node = glint::Node::create();
    node->setScale(0.75f);
    f.board->effectLayer()->addChild(node);
    JXaction_class::action1(node, 0.3f, false);
    EXPECT_EQ(node->scale(), 0.f);
    // At 60 frames a second the 0.3 s delay is 18 frames, so frame 17 is still inside it. Each
    // step then takes 6 frames, ending on frames 24, 30 and 36.
    f.frames(17);
    EXPECT_EQ(node->scale(), 0.f);
    f.frames(7);
    EXPECT_FLOAT_EQ(node->scale(), 0.825f);
    f.frames(6);
    EXPECT_FLOAT_EQ(node->scale(), 0.675f);
    f.frames(6);
    EXPECT_FLOAT_EQ(node->scale(), 0.75f);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST(EffectsLibrary, ACloudSwingsBetweenTwoFixedPoints) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    glint::Node* cloud = glint::Node::create();
    f.board->effectLayer()->addChild(cloud);
    JXaction_class::yun(cloud);
    float farthest = 0;
    for (int i = 0; i < 480; ++i) {
        f.frames(1);
        farthest = std::max(farthest, cloud->position().x);
        // Checked on each frame, so the cloud may never swing behind its starting x of 0; the
        // small tolerance is for float rounding.
        EXPECT_GE(cloud->position().x, -1e-3f);
    }
    EXPECT_GE(farthest, 50.f);
    EXPECT_LE(farthest, 100.f);
}

TEST(EffectsLibrary, ABurstSpriteOfAnotherRoleIsLeftAlone) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    glint::Node* layer = f.board->effectLayer();
    // The burst's own sprites carry the roles 1, 2 and 3, as the next test reads them back; none
    // of these is one of them.
    for (const char* role : {"", "4", "x"}) {
        KXSprite* s = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p7-01-01.png");
        s->setTagText(role);
        // Starting hidden makes a wrongly accepted role visible to the checks below, as would a
        // running action or removal from the layer.
        s->setVisible(false);
        layer->addChild(s);
        JXaction_class::call1(layer, s);
        f.frames(60);
        EXPECT_EQ(s->parent(), layer) << role;
        EXPECT_FALSE(s->isVisible()) << role;
        EXPECT_EQ(s->runningActionCount(), 0u) << role;
    }
}

TEST(EffectsLibrary, AClearingBurstFlashesThenBreaksAndLeavesNothing) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    glint::Node* layer = f.board->pieceLayer();
    const size_t before = layer->childCount();
    JXaction_class::xiaochuGame(layer, 60, "spr/p7-03", glint::Point(300, 500));
    // All three sprites are added at once; the halves wait hidden, which is why the roles below
    // are gathered from visible sprites only.
    ASSERT_EQ(layer->childCount(), before + 3);
    auto shown = [&] {
        std::string roles;
        for (glint::Node* n : layer->children())
            if (auto* s = dynamic_cast<KXSprite*>(n); s && s->isVisible()) roles += s->getTagText();
        return roles;
    };
    f.frames(2);
    EXPECT_EQ(shown(), "1");  // the flash
    // This reaches frame 34, just past the 0.5 s (30 frames) at which the halves take over.
    f.frames(32);
    EXPECT_EQ(shown(), "23");  // the halves, the flash gone
    f.frames(50);
    EXPECT_EQ(layer->childCount(), before);
}

TEST(EffectsLibrary, TheBoardsBurstsPlayAgainForTheNextPieces) {
    // A plain three bursts each of its pieces; the next clear plays the same bursts again.
    PlayFixture f(calm({"", "", "", "", "", "", "", "", "555"}));
    ASSERT_TRUE(f.ok);
    glint::Node* layer = f.board->pieceLayer();
    auto bursts = [&] {
        std::vector<PieceBurst*> out;
        for (glint::Node* n : layer->children())
            if (auto* b = dynamic_cast<PieceBurst*>(n); b && b->busy()) out.push_back(b);
        return out;
    };
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    f.frames(14);  // the vanishing starts 0.2 s after the clear
    const std::vector<PieceBurst*> first = bursts();
    ASSERT_EQ(first.size(), 3u);
    f.frames(90);
    EXPECT_TRUE(bursts().empty());
    ASSERT_TRUE(f.settle());
    for (int x = 0; x < 3; ++x) f.piece(POS(x, 3), 6, 0);
    // The first clear has already scored, so the second is recognised by a rise above this value.
    const int before = f.board->scoreOf();
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > before; }, 40));
    f.frames(14);
    // Comparing pointers proves reuse: the same three objects, in the same child order, are busy
    // again.
    EXPECT_EQ(bursts(), first);
}

}  // namespace

namespace {

TEST(EffectsLibrary, ABoardBurstDrawsItsDistancesWhenItsHalvesStart) {
    // As the library's halves do, 0.5 s into the burst, the left half's six distances first:
    // the game's own draws while the flash shows come before them.
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.frames(5);
    PieceBurst* burst = PieceBurst::create();
    f.board->pieceLayer()->addChild(burst, 60);
    kx_srand(77);
    burst->play(f.at(POS(4, 4)));
    const uint32_t meanwhile = kx_rand();
    ASSERT_TRUE(f.until([&] { return !burst->busy(); }, 120));

    kx_srand(77);
    EXPECT_EQ(kx_rand(), meanwhile);  // the burst drew nothing when it began
    for (int side = 0; side < 2; ++side) {
        const int a = kx_rand_int(5, 20), a2 = kx_rand_int(5, 20);
        const int b = kx_rand_int(60, 150), b2 = kx_rand_int(60, 150);
        const int c = kx_rand_int(5, 20), c2 = kx_rand_int(5, 20);
        const float s = side == 0 ? -1.f : 1.f;
        const glint::Node* half = burst->children()[static_cast<size_t>(side) + 1];
        EXPECT_NEAR(half->position().x, s * (a - a2 + b + c + c2), 0.01f) << side;
        EXPECT_NEAR(half->position().y, -b2 - 840.f, 0.01f) << side;
    }
}

}  // namespace
