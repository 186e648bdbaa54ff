// Texts drawn over the level read as what they are: the booster bar's answers lie on plates of
// their own, the reshuffle wheel's digits turn on its face inside the rim, and its title, line
// and row of digits lie on a plate over the display beneath.
#include "screen_fixture.h"

#include "KXScene.h"
#include "screens/PageFush.h"

#include "glint/label_bmfont.h"
#include "screens/screen_launch.h"

#include <cmath>

namespace {

glint::Rect worldBox(const glint::Node* node) {
    return node->nodeToWorldTransform().applyRect(glint::Rect(glint::Point(), node->contentSize()));
}

bool inside(const glint::Rect& inner, const glint::Rect& outer) {
    return inner.minX() >= outer.minX() - 1 && inner.maxX() <= outer.maxX() + 1 &&
           inner.minY() >= outer.minY() - 1 && inner.maxY() <= outer.maxY() + 1;
}

class ReadableTexts : public ScreenTest {};

}  // namespace

TEST_F(ReadableTexts, TheBoosterBarsAnswersLieOnTheirOwnPlates) {
    PlayerRecord r;
    r.reset();
    r.boosterUnlocked[4] = 1;
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3}, r);
    for (int tag : {PageGame::kUsedTag, PageGame::kFailedTag, PageGame::kTryLaterTag}) {
        SCOPED_TRACE(tag);
        auto* label = static_cast<KXLabelBMFont*>(page().hudTop()->childByTag(tag));
        ASSERT_NE(label, nullptr);
        glint::Node* inner = label->innerLabel();
        ASSERT_NE(inner, nullptr);
        ASSERT_FALSE(inner->children().empty()) << "no plate";
        glint::Node* plate = inner->children().front();
        EXPECT_LT(plate->zOrder(), 0) << "the plate lies under the text";
        EXPECT_TRUE(inside(worldBox(label), worldBox(plate)));
        // It fades with its text.
        label->setOpacity(60);
        EXPECT_EQ(plate->displayedOpacity(), 60);
    }
}

TEST_F(ReadableTexts, TheWheelsDigitsTurnInsideItsRimAndItsTitleLiesOnAPlate) {
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
    pushScreen(__FILE__, __LINE__, &PageFush::kx_clone);
    frames(2);
    auto* scene = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    ASSERT_NE(scene, nullptr);
    auto* wheel = dynamic_cast<PageFush*>(scene->getSceneLayer());
    ASSERT_NE(wheel, nullptr);
    const glint::Rect disc = worldBox(wheel->disc());
    const glint::Point middle(disc.midX(), disc.midY());
    const float face = disc.size.width * 0.5f * PageFush::kFaceShare;
    // Whichever way the wheel has turned: every corner of every digit's box on the face.
    for (int turn = 0; turn < 3; ++turn) {
        for (int i = 0; i < 10; ++i) {
            glint::Node* d = wheel->wheelDigit(i);
            const glint::Size s = d->contentSize();
            for (glint::Point corner :
                 {glint::Point(0, 0), glint::Point(s.width, 0), glint::Point(0, s.height),
                  glint::Point(s.width, s.height)}) {
                const glint::Point p = d->convertToWorldSpace(corner);
                EXPECT_LE(std::hypot(p.x - middle.x, p.y - middle.y), face)
                    << "digit " << i << " over the rim";
            }
        }
        frames(20);
    }
    const glint::Rect plate = worldBox(wheel->headerPlate());
    for (glint::Node* n :
         {wheel->title(), wheel->titleLine(), wheel->rowDigit(0), wheel->rowDigit(9)})
        EXPECT_TRUE(inside(worldBox(n), plate));
}
