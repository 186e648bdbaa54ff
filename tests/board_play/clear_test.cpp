// Clearing and scoring: which special piece a match leaves and where, the points of a clear
// (bonus, ice, markers, double score) and the sounds that go with it.
#include "KXLabelBMFont.h"
#include "play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The bottom rows of a 9-row board, the last string being row 0.
std::vector<std::string> bottom(std::vector<std::string> rows) {
    std::vector<std::string> drawing(9 - rows.size(), "");
    drawing.insert(drawing.end(), rows.begin(), rows.end());
    return calm(drawing);
}

// An ice level's board without its ice, for a test to put its own.
void withoutIce(PlayFixture& f) {
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < 9; ++x)
            if (_gData& cell = f.board->cell(POS(x, y)); cell.cover) {
                cell.cover->removeFromParent();
                cell.cover = nullptr;
            }
}

struct Shape {
    const char* name;
    std::vector<std::string> rows;  // bottom rows, row 0 last
    POS centre;
    int flag;    // special flag made at the centre (0 none)
    POS second;  // the area bomb of a 3 + 4 cross, or no position
    int score;   // points of the clear
};

TEST(Clear, EveryShapeLeavesItsSpecialPieceWhereItsCentreIs) {
    const Shape shapes[] = {
        {"straight 3", {"555"}, POS(1, 0), 0, POS::Zero(), 51},
        {"straight 4", {" 5555"}, POS(2, 0), 1, POS::Zero(), 4 * 17 + 30},
        {"straight 5", {"55555"}, POS(1, 0), 3, POS::Zero(), 5 * 17 + 60},
        {"straight 6", {"555555"}, POS(1, 0), 4, POS::Zero(), 6 * 17 + 90},
        {"vertical 4", {"5", "5", "5", "5"}, POS(0, 1), 1, POS::Zero(), 4 * 17 + 30},
        // A T of 3 + 3: five cells, centred where the runs cross.
        {"T", {"   5", "   5", "  555"}, POS(3, 0), 2, POS::Zero(), 5 * 17 + 60},
        {"L", {"5", "5", "555"}, POS(0, 0), 2, POS::Zero(), 5 * 17 + 60},
        // 3 + 4: a cross bomb at the crossing, an area bomb in the longer run.
        {"3 + 4", {"   5", "   5", "   5", "  555"}, POS(3, 0), 2, POS(3, 1), 6 * 17 + 90},
        {"4 + 3", {"  5", "  5", "  5555"}, POS(2, 0), 2, POS(3, 0), 6 * 17 + 90},
        // The area bomb passes over the run's first cell and over the crossing.
        {"4 + 3 crossing its second cell",
         {"  5", "  5", " 5555"},
         POS(2, 0),
         2,
         POS(3, 0),
         6 * 17 + 90},
        // Larger crosses: a super piece.
        {"5 + 3", {"   5", "   5", " 55555"}, POS(3, 0), 4, POS::Zero(), 7 * 17 + 120},
        {"4 + 4", {"  5", "  5", "  5", "  5555"}, POS(2, 0), 4, POS::Zero(), 7 * 17 + 120},
        // A cell belongs to the first match that reaches it: the post of an I goes with the
        // lower bar, and a U crosses at its left arm (the first cell of the bar with a run up).
        // What is left of the other bar or arm stays.
        {"I", {"  555", "   5", "  555"}, POS(3, 0), 2, POS::Zero(), 5 * 17 + 60},
        {"U", {"  5 5", "  5 5", "  555"}, POS(2, 0), 2, POS::Zero(), 5 * 17 + 60},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        PlayFixture f(bottom(s.rows));
        ASSERT_TRUE(f.ok);
        f.sounds();
        ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
        EXPECT_EQ(f.board->scoreOf(), s.score);
        const _gData& c = f.board->cell(s.centre);
        if (s.flag) {
            EXPECT_EQ(c.nextType, 5);
            EXPECT_EQ(c.nextFlag, s.flag);
        }
        int specials = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x) specials += f.board->cell(POS(x, y)).nextType != -1;
        EXPECT_EQ(specials, (s.flag ? 1 : 0) + (s.second == POS::Zero() ? 0 : 1));
        if (s.second != POS::Zero()) {
            EXPECT_EQ(f.board->cell(s.second).nextType, 5);
            EXPECT_EQ(f.board->cell(s.second).nextFlag, 1);
        }
        const std::vector<int> played = f.sounds();
        EXPECT_EQ(PlayFixture::has(played, 24), s.flag == 0);
        EXPECT_EQ(PlayFixture::has(played, 25), s.flag != 0);
        EXPECT_EQ(PlayFixture::has(played, 28), s.flag == 4 && s.rows.size() > 1);
        // The special piece appears when the cell's countdown ends, six visits later.
        if (s.flag) {
            ASSERT_TRUE(f.until([&] { return f.board->cell(s.centre).state == 0; }, 40));
            ASSERT_NE(f.at(s.centre), nullptr);
            EXPECT_EQ(f.at(s.centre)->type, 5);
            EXPECT_EQ(f.at(s.centre)->flag, s.flag);
        }
    }
}

TEST(Clear, AFourMatchClearedWithAnotherMatchScoresItsBonusTwice) {
    PlayFixture f(bottom({"      6", "      6", "5555  6"}));
    ASSERT_TRUE(f.ok);
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    EXPECT_EQ(f.board->scoreOf(), 7 * 17 + (4 * 30 - 90) * 2);
}

TEST(Clear, IceTakesTwoHitsAndCountsWhenBroken) {
    struct Case {
        int ice;     // flag of the cover on (1, 0): 0 thick, 1 thin
        int points;  // of the three cells
        int cover;   // cover left: -1 none, else its flag
        int goal;
    };
    for (Case c : {Case{0, 17 + 17 + 152, 1, 0}, Case{1, 17 + 17 + 430, -1, 1}}) {
        PlayFixture f(bottom({"555"}), 1, 10);
        ASSERT_TRUE(f.ok);
        withoutIce(f);
        _gData& cell = f.board->cell(POS(1, 0));
        cell.add_c(mSaga::create(10, c.ice, POS(1, 0)));
        const int before = f.board->iceCountOf();
        ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
        EXPECT_EQ(f.board->scoreOf(), c.points) << c.ice;
        EXPECT_EQ(cell.cover ? cell.cover->flag : -1, c.cover) << c.ice;
        EXPECT_EQ(f.board->goalAOf(), c.goal) << c.ice;
        EXPECT_EQ(f.board->iceCountOf(), before - c.goal) << c.ice;
    }
}

// Score labels on the effect layer: text, colour and scale.
struct Shown {
    std::string text;
    glint::Color3B colour;
    float scale;
};
std::vector<Shown> labels(PlayFixture& f) {
    std::vector<Shown> out;
    for (glint::Node* n : f.board->effectLayer()->children())
        if (auto* l = dynamic_cast<KXLabelBMFont*>(n); l && l->isVisible())
            out.push_back({l->getString(), l->getColor(), l->scale()});
    return out;
}
int count(const std::vector<Shown>& v, const char* text) {
    return static_cast<int>(
        std::count_if(v.begin(), v.end(), [&](const Shown& s) { return s.text == text; }));
}
constexpr glint::Color3B kBlue{0, 0, 255}, kGreen{0, 255, 0}, kRed{255, 0, 0};

TEST(Clear, DoubleScoreDoublesEveryPointAndSaysSo) {
    // A plain three: each piece shows 17 in blue beside a green " x2" and adds 34.
    PlayFixture f(bottom({"555"}));
    ASSERT_TRUE(f.ok);
    f.board->setDoubleScore(5);
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    EXPECT_EQ(f.board->scoreOf(), 3 * 34);
    std::vector<Shown> shown = labels(f);
    EXPECT_EQ(count(shown, "17"), 3);
    EXPECT_EQ(count(shown, " x2"), 3);
    for (const Shown& s : shown) EXPECT_EQ(s.colour, s.text == "17" ? kBlue : kGreen) << s.text;

    // A lone five: its bonus of 60 is doubled to 120, so it shows in green and grows from 0.75.
    PlayFixture g(bottom({"55555"}));
    ASSERT_TRUE(g.ok);
    g.board->setDoubleScore(5);
    ASSERT_TRUE(g.until([&] { return g.board->scoreOf() > 0; }, 40));
    EXPECT_EQ(g.board->scoreOf(), 5 * 34 + 120);
    shown = labels(g);
    ASSERT_EQ(count(shown, "60"), 1);
    for (const Shown& s : shown)
        if (s.text == "60") {
            EXPECT_EQ(s.colour, kGreen);
            EXPECT_LT(s.scale, 0.8f);
        }
    g.frames(30);
    for (const Shown& s : labels(g)) {
        if (s.text != "60") continue;
        EXPECT_FLOAT_EQ(s.scale, 1.0f);
    }
}

TEST(Clear, LabelsTakeTheColourOfThePointsTheyAdd) {
    // 17 in blue; a thin ice 430 in green growing to 1.0; a thousand points in red growing to 1.25.
    PlayFixture f(bottom({"555"}), 1, 10);
    ASSERT_TRUE(f.ok);
    withoutIce(f);
    f.board->cell(POS(1, 0)).add_c(mSaga::create(10, 1, POS(1, 0)));
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    f.board->addScore(POS(5, 5), 1000);
    f.frames(30);
    std::vector<Shown> shown = labels(f);
    ASSERT_EQ(count(shown, "17"), 2);
    ASSERT_EQ(count(shown, "430"), 1);
    ASSERT_EQ(count(shown, "1000"), 1);
    for (const Shown& s : shown) {
        if (s.text == "17") {
            EXPECT_EQ(s.colour, kBlue);
        }
        if (s.text == "430") {
            EXPECT_EQ(s.colour, kGreen);
            EXPECT_FLOAT_EQ(s.scale, 1.0f);
        }
        if (s.text == "1000") {
            EXPECT_EQ(s.colour, kRed);
            EXPECT_FLOAT_EQ(s.scale, 1.25f);
        }
    }
}

TEST(Clear, ThePointsOfAMatchsCellsStandApartWhileTheyFly) {
    // A row of five: five "17" labels a cell apart fly to the score together. Two of them close
    // beside each other and still half opaque or more stand at different heights, so they never
    // read as one number.
    PlayFixture f(bottom({"55555"}));
    ASSERT_TRUE(f.ok);
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    int checked = 0;
    for (int frame = 0; frame < 45; ++frame) {
        std::vector<KXLabelBMFont*> flying;
        for (glint::Node* n : f.board->effectLayer()->children())
            if (auto* l = dynamic_cast<KXLabelBMFont*>(n);
                l && l->isVisible() && std::string(l->getString()) == "17" && l->opacity() >= 128)
                flying.push_back(l);
        for (size_t i = 0; i < flying.size(); ++i)
            for (size_t j = i + 1; j < flying.size(); ++j) {
                const glint::Rect a = flying[i]->boundingBox(), b = flying[j]->boundingBox();
                const float gap = std::max(a.minX(), b.minX()) - std::min(a.maxX(), b.maxX());
                if (gap > 12.f) continue;
                ++checked;
                EXPECT_GE(std::abs(a.midY() - b.midY()), 0.5f * a.size.height)
                    << "side by side at frame " << frame;
            }
        f.frames(1);
    }
    EXPECT_GT(checked, 0) << "the labels came close while opaque";
}

TEST(Clear, AClearOnAMarkerCellScoresThreeMore) {
    PlayFixture f(bottom({"555"}));
    ASSERT_TRUE(f.ok);
    mSaga* marker = mSaga::create(11, 0, POS(0, 0));
    f.board->pieceLayer()->addChild(marker, 40);
    f.board->cell(POS(0, 0)).marker = marker;
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    EXPECT_EQ(f.board->scoreOf(), 3 * 17 + 3);
    EXPECT_EQ(f.board->markersClearedOf(), 1);
}

}  // namespace
