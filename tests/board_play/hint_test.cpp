// Hints and dead boards: the move finder's codes, the idle hint, the dead-board check with the
// reshuffle wheel and the reshuffle, and the rate limit of tips.
#include "board/game_frames.h"
#include "play_fixture.h"
#include "screens/PageFush.h"

#include "KXScene.h"

#include "glint/clock.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct MoveCase {
    const char* name;
    std::vector<POS> same;   // offsets from the probe holding its kind
    std::vector<POS> holes;  // offsets made holes
    int kind, flag;          // the probe's piece
    int code;
};

TEST(Hint, TheMoveFinderGivesEveryPatternItsCode) {
    const POS P(4, 4);
    const MoveCase cases[] = {
        {"middle of a line, down", {{-1, -1}, {1, -1}}, {}, 7, 0, 37},
        {"middle of a line, left", {{-1, -1}, {-1, 1}}, {}, 7, 0, 69},
        {"middle of a line, right", {{1, -1}, {1, 1}}, {}, 7, 0, 101},
        {"middle of a line, up", {{-1, 1}, {1, 1}}, {}, 7, 0, 133},
        {"end of a line, down", {{0, -2}, {0, -3}}, {}, 7, 0, 38},
        {"end of a line, left", {{-2, 0}, {-3, 0}}, {}, 7, 0, 70},
        {"end of a line, right", {{2, 0}, {3, 0}}, {}, 7, 0, 102},
        {"end of a line, up", {{0, 2}, {0, 3}}, {}, 7, 0, 134},
        {"corner below left, moving left", {{-1, -1}, {-1, -2}}, {}, 7, 0, 327},
        {"corner below left, moving down", {{-1, -1}, {-2, -1}}, {}, 7, 0, 295},
        {"corner below right, moving right", {{1, -1}, {1, -2}}, {}, 7, 0, 871},
        {"corner below right, moving down", {{1, -1}, {2, -1}}, {}, 7, 0, 807},
        {"corner above left, moving up", {{-1, 1}, {-2, 1}}, {}, 7, 0, 1927},
        {"corner above left, moving left", {{-1, 1}, {-1, 2}}, {}, 7, 0, 1863},
        {"corner above right, moving right", {{1, 1}, {1, 2}}, {}, 7, 0, 2407},
        {"corner above right, moving up", {{1, 1}, {2, 1}}, {}, 7, 0, 2439},
        {"a move needs its target cell", {{-1, -1}, {1, -1}}, {{0, -1}}, 7, 0, 0},
        {"nothing around", {}, {}, 7, 0, 0},
        {"colour booster over a colour", {}, {}, 8, 3, 36},
        {"colour booster, left", {}, {{0, -1}}, 8, 3, 68},
        {"colour booster, right", {}, {{0, -1}, {-1, 0}}, 8, 3, 100},
        {"colour booster, above", {}, {{0, -1}, {-1, 0}, {1, 0}}, 8, 3, 132},
        {"round a corner of holes, down-left into a row",
         {{-2, -1}, {-3, -1}},
         {{-1, 0}, {0, -1}},
         7,
         0,
         24},
        {"round a corner of holes, down-left into a column",
         {{-1, -2}, {-1, -3}},
         {{-1, 0}, {0, -1}},
         7,
         0,
         24},
        {"round a corner of holes, down-right", {{1, -2}, {1, -3}}, {{1, 0}, {0, -1}}, 7, 0, 56},
        {"round a corner of holes, up-left", {{-2, 1}, {-3, 1}}, {{-1, 0}, {0, 1}}, 7, 0, 120},
        {"round a corner of holes, up-right", {{2, 1}, {3, 1}}, {{1, 0}, {0, 1}}, 7, 0, 152},
        {"a diagonal swap needs both cells between to be holes",
         {{-2, -1}, {-3, -1}},
         {{-1, 0}},
         7,
         0,
         0},
        {"a diagonal swap needs its target cell",
         {{-2, -1}, {-3, -1}},
         {{-1, 0}, {0, -1}, {-1, -1}},
         7,
         0,
         0},
        {"a line is cut by the holes it came round",
         {{1, -1}, {2, -1}},
         {{-1, 0}, {0, -1}},
         7,
         0,
         0},
        {"colour booster round a corner of holes",
         {},
         {{0, -1}, {-1, 0}, {1, 0}, {0, 1}},
         8,
         3,
         20},
        {"area booster fires by a tap", {}, {}, 8, 1, 2},
        {"super piece fires by a tap", {}, {}, 3, 4, 2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f(calm({}));
        ASSERT_TRUE(f.ok);
        f.piece(P, c.kind, c.flag);
        for (POS d : c.same) f.piece(POS(P.x + d.x, P.y + d.y), c.kind, 0);
        for (POS d : c.holes) f.set(POS(P.x + d.x, P.y + d.y), '.');
        EXPECT_EQ(f.board->findMove(P), c.code);
    }
}

TEST(Hint, TheExamplesOfTheMoveFinder) {
    // Kind 3 at (2,4) and (4,4) under a kind 3 at (3,5): moving it down completes the line.
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    for (POS p : {POS(2, 4), POS(4, 4), POS(3, 5)}) f.piece(p, 3, 0);
    EXPECT_EQ(f.board->findMove(POS(3, 5)), 37);

    // Kind 5 at (0,0), (1,0) and (3,0): moving the last one left completes the line, unless the
    // cell it would move to is a hole.
    for (char between : {'2', '.'}) {
        PlayFixture g(calm({"", "", "", "", "", "", "", "", std::string("55") + between + "5"}));
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(g.board->findMove(POS(3, 0)), between == '.' ? 0 : 70);
    }

    // A drop item counts only in row 0, where it is tested like a colour piece; a cell still
    // busy always counts as a move.
    PlayFixture h(calm({"", "", "", "", "", "9", "", "", "99 9"}), 2);
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(h.board->findMove(POS(0, 3)), 0);
    EXPECT_EQ(h.board->findMove(POS(3, 0)), 70);
    h.board->cell(POS(6, 6)).state = 4;
    EXPECT_EQ(h.board->findMove(POS(6, 6)), 1);
}

// A board where no swap makes a match: colour (x + 3y) mod 7 + 1 never repeats within the
// reach of a move.
std::vector<std::string> deadBoard() {
    std::vector<std::string> grid;
    for (int t = 0; t < 9; ++t) {
        const int y = 8 - t;
        std::string row;
        for (int x = 0; x < 9; ++x) row += static_cast<char>('1' + (x + 3 * y) % 7);
        grid.push_back(row);
    }
    return grid;
}

int64_t fixedClock() { return 1700000000LL * 1000000; }

bool onPage(const char* name) {
    auto* s = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    return s && std::string(s->getSceneName()) == name;
}

TEST(Hint, ADeadBoardIsReshuffledBehindTheWheel) {
    glint::setWallClockSource(fixedClock);
    PageFush::makeAllAvailable();
    PlayFixture f(deadBoard());
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.board->findNoMove(), 1);
    // The check runs on frames whose number is a multiple of 8.
    ASSERT_TRUE(f.until([] { return onPage("PageFush"); }, 20));
    EXPECT_EQ(f.board->frameOf(), 8u);
    EXPECT_EQ(f.board->reshuffleCount(), 1);
    EXPECT_FALSE(f.board->isScheduled(glint::ScheduleKey(&mGame::my_up)));

    // The first wheel of an attempt always lets the player go on.
    ASSERT_TRUE(f.until([] { return onPage("PageGame"); }, 400));
    int used = 0;
    for (uint8_t d : PageFush::m_fushNum) used += d == 0;
    EXPECT_EQ(used, 1);
    // The reshuffle takes 61 frames of the board, then play resumes on a whole board.
    int frames = 0;
    while (!f.board->isScheduled(glint::ScheduleKey(&mGame::my_up)) && frames < 200) {
        f.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 61);
    ASSERT_TRUE(f.settle());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_NE(f.at(POS(x, y)), nullptr) << x << "," << y;
    glint::setWallClockSource(nullptr);
}

TEST(Hint, ARestartDuringTheReshuffleStopsIt) {
    glint::setWallClockSource(fixedClock);
    PageFush::makeAllAvailable();
    PlayFixture f(deadBoard());
    ASSERT_TRUE(f.ok);
    ASSERT_TRUE(f.until([] { return onPage("PageFush"); }, 20));
    ASSERT_TRUE(f.until([] { return onPage("PageGame"); }, 400));
    f.frames(10);
    ASSERT_TRUE(f.board->isReshuffling());
    f.board->newData();
    EXPECT_FALSE(f.board->isReshuffling());
    // The start-up runs again undisturbed: no main loop before it has finished.
    while (!f.board->started()) {
        EXPECT_FALSE(f.board->isScheduled(glint::ScheduleKey(&mGame::my_up)));
        f.frames(1);
    }
    ASSERT_TRUE(f.settle());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_NE(f.at(POS(x, y)), nullptr) << x << "," << y;
    glint::setWallClockSource(nullptr);
}

TEST(Hint, ABoardWithAPendingMatchIsNeverDead) {
    PlayFixture f(deadBoard());
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.board->findNoMove(), 1);
    for (int x = 0; x < 3; ++x) f.piece(POS(x, 8), 7, 0);
    f.board->findGood();
    ASSERT_EQ(f.board->matchRecords().size(), 1);
    EXPECT_EQ(f.board->findNoMove(), 0);
}

TEST(Hint, AfterThreeHundredIdleFramesTheHintShowsAMove) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.frames(300);
    EXPECT_FALSE(f.board->hintRing()->isVisible());
    f.frames(2);
    ASSERT_TRUE(f.board->hintRing()->isVisible());
    const POS at = mGame::ptp(f.board->hintRing()->position());
    EXPECT_NE(f.board->findMove(at), 0);
    // A drag on the board hides it.
    f.drag(POS(0, 0), POS(1, 0));
    EXPECT_FALSE(f.board->hintRing()->isVisible());
}

TEST(Hint, TheHintPointsTheWayOfTheMove) {
    // On a dead board with one move laid in: a booster piece (fired by a tap) gets the wiggle
    // towards down-right; the middle of a line is pushed the way it has to move.
    struct Case {
        const char* name;
        std::vector<std::pair<POS, int>> pieces;  // kinds laid over the dead board (-1 the booster)
        bool wiggle;
    };
    const Case cases[] = {
        {"area booster", {{POS(4, 4), -1}}, true},
        {"middle of a line", {{POS(2, 4), 3}, {POS(3, 5), 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f(deadBoard());
        ASSERT_TRUE(f.ok);
        for (auto [p, kind] : c.pieces) {
            if (kind < 0) f.piece(p, 8, 1);
            else f.piece(p, kind, 0);
        }
        ASSERT_EQ(f.board->findNoMove(), 0);
        ASSERT_TRUE(f.until([&] { return f.board->hintRing()->isVisible(); }, 320));
        const glint::Point start = f.board->hintRing()->position();
        const POS cell = mGame::ptp(start);
        EXPECT_EQ(start, mGame::ptp(cell));
        const int d = (f.board->findMove(cell) / 16) % 16;
        glint::Vec2 way(20, -20);  // the wiggle
        if (d == 2) way = glint::Vec2(0, -80);
        if (d == 4) way = glint::Vec2(-80, 0);
        if (d == 6) way = glint::Vec2(80, 0);
        if (d == 8) way = glint::Vec2(0, 80);
        EXPECT_EQ(d == 0, c.wiggle) << d;
        // Half way out: the ring has gone along `way`, and nowhere else.
        f.frames(d ? 15 : 8);
        const glint::Point now = f.board->hintRing()->position();
        const float dx = now.x - start.x, dy = now.y - start.y;
        EXPECT_NEAR(dx, way.x / 2, 4.f) << d;
        EXPECT_NEAR(dy, way.y / 2, 4.f) << d;
    }
}

TEST(Hint, ASwapRoundACornerOfHolesKeepsTheBoardAlive) {
    // Only the 3 at (4,4) can move: down-left round the holes at (3,4) and (4,3), onto the 1,
    // where it completes 3 3 3 in row 3. The game takes that swap, so the board is not dead,
    // the hint shows it and the bot sees it.
    glint::setWallClockSource(fixedClock);
    PageFush::makeAllAvailable();
    PlayFixture f({".........", ".........", ".........", ".........", "....3....", ".331.....",
                   ".........", ".........", "........."});
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.board->findMove(POS(4, 4)), 24);
    EXPECT_EQ(f.board->findNoMove(), 0);

    std::vector<BotMove> moves;
    BoardBot::listMoves(*f.board, moves);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].from, POS(3, 3));
    EXPECT_EQ(moves[0].to, POS(4, 4));

    // No wheel comes; after the idle time the ring goes down-left from the 3.
    ASSERT_TRUE(f.until([&] { return f.board->hintRing()->isVisible(); }, 320));
    EXPECT_FALSE(onPage("PageFush"));
    EXPECT_EQ(f.board->reshuffleCount(), 0);
    const glint::Point start = f.board->hintRing()->position();
    EXPECT_EQ(mGame::ptp(start), POS(4, 4));
    f.frames(15);
    const glint::Point now = f.board->hintRing()->position();
    EXPECT_NEAR(now.x - start.x, -40.f, 4.f);
    EXPECT_NEAR(now.y - start.y, -40.f, 4.f);

    // A drag onto the hole below is redirected to the 1 and makes the line.
    f.drag(POS(4, 4), POS(4, 3));
    EXPECT_EQ(f.kind(POS(3, 3)), 3);
    EXPECT_EQ(f.kind(POS(4, 4)), 1);
    EXPECT_EQ(f.board->matchRecords().size(), 1u);
}

TEST(Hint, TipsComeAtMostOnceInSixtyFrames) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.frames(70);
    // Tip n is picture p9-0<n + 1>, growing and fading on the effect layer.
    auto showing = [&](int n) {
        char name[16];
        std::snprintf(name, sizeof name, "p9-0%d.png", n + 1);
        for (glint::Node* c : f.board->effectLayer()->children())
            if (auto* s = dynamic_cast<glint::Sprite*>(c);
                s && s->isVisible() && s->frame() == gameFrame(name) && s->runningActionCount())
                return true;
        return false;
    };
    f.board->spr_ts(0, glint::Point(384, 640));
    EXPECT_TRUE(showing(0));
    f.frames(30);
    f.board->spr_ts(1, glint::Point(384, 640));
    EXPECT_FALSE(showing(1));
    f.frames(31);
    f.board->spr_ts(2, glint::Point(384, 640));
    EXPECT_TRUE(showing(2));
    // None in a bonus run.
    f.frames(70);
    f.board->setBonusMode(1);
    f.board->spr_ts(3, glint::Point(384, 640));
    EXPECT_FALSE(showing(3));
}

TEST(Hint, TheRunningOutTipShowsOnceAnAttempt) {
    // Level index 0 in mode 0 gives 60 seconds: the tip comes with 10 of them left.
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.board->budgetOf(), 60);
    glint::SpriteFrame* hurry = gameFrame("p9-07.png");
    ASSERT_NE(hurry, nullptr);
    int shown = 0;
    bool before = false;
    while (f.board->usedOf() < 55) {
        f.frames(1);
        for (glint::Node* n : f.board->effectLayer()->children())
            if (auto* s = dynamic_cast<glint::Sprite*>(n);
                s && s->frame() == hurry && s->userData() != &shown) {
                s->setUserData(&shown);
                ++shown;
                before = before || f.board->usedOf() < 50;
            }
    }
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(before);
}

}  // namespace
