// The bitmap-font label: the anchor delta, the anchor registry's longest match, size and colour
// following the inner label, and a font that cannot be loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KXLabelBMFont.h"
#include "glint/file_utils.h"
#include "glint/label_bmfont.h"
#include "sheets_fixture.h"

namespace {

using glint::Point;

class LabelTest : public SheetsTest {
  protected:
    void SetUp() override {
        SheetsTest::SetUp();
        // Set after the base set-up, so that this is the search path in force when a label loads
        // its font by relative name.
        glint::FileUtils::shared().setSearchPaths({ORVANTA_ASSET_DIR});
    }
    void TearDown() override {
        // The registry is global and outlives the labels, and a delta of 0 removes an entry. A key
        // newly used in a test belongs in this list, or it would affect later tests in the same
        // process.
        for (const char* key : {"font/d-32.fnt", "d-32", "font/d-32", "d-64", "t/d-32", "font/d"})
            kx_setFNTanchorDeltaY(key, 0);
        SheetsTest::TearDown();
    }
    // The anchor the engine lays the node out with.
    static Point engineAnchor(const glint::Node* n) {
        // Divides by the content size, so it is only meaningful for a label whose font was loaded
        // and whose text is not empty.
        glint::Size s = n->contentSize();
        glint::Point p = n->anchorPointInPoints();
        return {p.x / s.width, p.y / s.height};
    }
};

TEST_F(LabelTest, AnchorDeltaMovesTheEngineAnchorAndNotTheLogicalOne) {
    // Registered before the label is created, because the label is expected to have the delta
    // right after create.
    kx_setFNTanchorDeltaY("font/d-32.fnt", 0.1f);
    glint::RefPtr<KXLabelBMFont> label = KXLabelBMFont::create("123", "font/d-32.fnt");
    ASSERT_NE(label->innerLabel(), nullptr);
    EXPECT_FLOAT_EQ(label->getAnchorDeltaY(), 0.1f);
    label->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_NEAR(engineAnchor(label).x, 0.5f, 1e-5);
    EXPECT_NEAR(engineAnchor(label).y, 0.6f, 1e-5);

    // The new delta replaces the old one and is applied to the logical anchor: 0.5 + 0.3 = 0.8,
    // not 0.6 + 0.3.
    label->setAnchorDeltaY(0.3f);
    EXPECT_NEAR(label->getAnchorPoint().y, 0.5f, 1e-6);
    EXPECT_NEAR(engineAnchor(label).y, 0.8f, 1e-5);
    label->setAnchorPoint({0, 1});
    // 1 + 0.3 = 1.3: the engine anchor may leave the 0 to 1 range and is not clamped.
    EXPECT_NEAR(engineAnchor(label).y, 1.3f, 1e-5);
    EXPECT_NEAR(label->getAnchorPoint().y, 1.f, 1e-6);

    // Without an entry the anchors agree.
    glint::RefPtr<KXLabelBMFont> plain = KXLabelBMFont::create("123", "font/d-64.fnt");
    EXPECT_EQ(plain->getAnchorDeltaY(), 0.f);
    EXPECT_EQ(engineAnchor(plain), Point(0.5f, 0.5f));
}

// A key may match anywhere in the font name, not just at its start: "t/d-32" is found inside
// "font/d-32.fnt". The second and third rows swap the order of registration to show that length
// decides, not age.
TEST_F(LabelTest, RegistryAnswersWithTheLongestKeyFoundInTheFontName) {
    struct Case {
        std::vector<std::pair<const char*, float>> entries;
        const char* font;
        float delta;
    };
    const Case cases[] = {
        {{}, "font/d-32.fnt", 0},
        {{{"d-32", 0.1f}, {"font/d-32", 0.2f}}, "font/d-32.fnt", 0.2f},
        {{{"font/d-32", 0.2f}, {"d-32", 0.1f}}, "font/d-32.fnt", 0.2f},
        {{{"d-32", 0.1f}, {"d-64", 0.4f}}, "font/d-64.fnt", 0.4f},
        {{{"t/d-32", 0.3f}, {"font/d", 0.5f}},
         "font/d-32.fnt",
         0.5f},  // both 6 long: "font/d" first by name
        {{{"d-32", 0.1f}}, "other.fnt", 0},
        {{{"d-32", 0.1f}, {"d-32", 0}}, "font/d-32.fnt", 0},  // delta 0 removes the entry
        {{{"d-32", 0.1f}}, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Entries stay registered from one row to the next, so all keys used in the table are
        // removed first.
        for (const char* key : {"d-32", "font/d-32", "d-64", "t/d-32", "font/d"})
            kx_setFNTanchorDeltaY(key, 0);
        // Applied in the order written, which the row that sets "d-32" and then removes it relies
        // on.
        for (auto [key, delta] : c.entries) kx_setFNTanchorDeltaY(key, delta);
        EXPECT_FLOAT_EQ(kx_getFNTanchorDeltaY(c.font), c.delta) << (c.font ? c.font : "(null)");
    }
}

TEST_F(LabelTest, WrapperTakesTheInnerLabelsSizeColourAndOpacity) {
    glint::RefPtr<KXLabelBMFont> label = KXLabelBMFont::create("12", "font/d-32.fnt");
    glint::LabelBMFont* inner = label->innerLabel();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parent(), label.get());
    // With anchor and position at the origin the inner label fills the wrapper's box exactly, so
    // the wrapper's own anchor is the only one that shifts the text.
    EXPECT_EQ(inner->anchorPoint(), Point(0, 0));
    EXPECT_EQ(inner->position(), Point(0, 0));
    EXPECT_EQ(label->contentSize(), inner->contentSize());
    const float shortWidth = label->contentSize().width;
    // Longer text widens the inner label, and the wrapper must take over the new size, or its
    // anchor would be worked out from the old width.
    label->setString("12345");
    EXPECT_STREQ(label->getString(), "12345");
    EXPECT_GT(label->contentSize().width, shortWidth);
    EXPECT_EQ(label->contentSize(), inner->contentSize());

    label->setColor({255, 255, 0});
    label->setOpacity(100);
    EXPECT_EQ(inner->color(), (glint::Color3B{255, 255, 0}));
    EXPECT_EQ(label->getColor(), (glint::Color3B{255, 255, 0}));
    EXPECT_EQ(inner->opacity(), 100);
    EXPECT_EQ(label->getOpacity(), 100);

    label->setAlignment(glint::TextHAlign::Right);
    EXPECT_EQ(inner->alignment(), glint::TextHAlign::Right);
}

// With no inner label the setters must do nothing and not crash: "34" is dropped, the text reads
// as empty and the size is zero, while the logical anchor keeps its default.
TEST_F(LabelTest, FontThatCannotBeLoadedLeavesAnEmptyLabel) {
    glint::RefPtr<KXLabelBMFont> label = KXLabelBMFont::create("12", "font/none.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->innerLabel(), nullptr);
    label->setString("34");
    label->setColor({1, 2, 3});
    EXPECT_STREQ(label->getString(), "");
    EXPECT_EQ(label->contentSize(), glint::Size());
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
}

}  // namespace
