// Level generation through the real start-up sequence: every level, mode and variant, the
// level formulas on the board, determinism, the start booster, rings, ice and the restart.
#include "assert_log.h"
#include "board/game_frames.h"
#include "board_fixture.h"
#include "kexovo.h"
#include "level/game_rules.h"
#include "record/PageData.h"
#include "screens/level_preview.h"

#include "glint/director.h"
#include "glint/file_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

class Generation : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR); }
};

// Every rule a freshly started board must keep; "" when all hold, else what broke.
std::string brokenInvariant(mGame& board, const LevelSetup& s) {
    if (mGame::gwith != 9 || mGame::ghigh < 9 || mGame::ghigh > 13 || mGame::m_maxSagac > 128)
        return "board size " + std::to_string(mGame::gwith) + "x" + std::to_string(mGame::ghigh);
    std::vector<std::string> types = boardGrid(board, BoardGrid::Types);
    const int rows = mGame::ghigh;
    int cells = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < 9; ++x) {
            _gData& c = board.cell(POS(x, y));
            if (!c.tile) return "no tile at " + std::to_string(x) + "," + std::to_string(y);
            if (!c.playable()) {
                if (c.piece) return "a piece in a hole";
                continue;
            }
            ++cells;
            if (!c.piece) return "no piece at " + std::to_string(x) + "," + std::to_string(y);
            if (c.piece->pos != POS(x, y) || c.type != c.piece->type || c.state != 0)
                return "cell out of step";
            if (c.piece->type < 1 || c.piece->type > GameRules::colourCount(s.level))
                return "kind outside the palette";
            if (!c.piece->isVisible() || c.piece->opacity() != 255) return "piece not shown";
        }
    }
    if (cells == 0) return "no playable cell";
    // No three in a line, read from the grid itself (not through the game's match finder).
    for (int t = 0; t < rows; ++t)
        for (int x = 0; x < 9; ++x) {
            char k = types[t][x];
            if (k < '1' || k > '7') continue;
            if (x + 2 < 9 && types[t][x + 1] == k && types[t][x + 2] == k)
                return "ready-made row match";
            if (t + 2 < rows && types[t + 1][x] == k && types[t + 2][x] == k)
                return "ready-made column match";
        }
    if (board.piecePoolSize() != 128)
        return "spare pieces: " + std::to_string(board.piecePoolSize());
    if (board.itemPoolSize() != (s.mode == 2 ? 4 : 0))
        return "drop items: " + std::to_string(board.itemPoolSize());
    int covers = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 9; ++x) {
            _gData& c = board.cell(POS(x, y));
            if (!c.cover) continue;
            if (!c.playable() || c.cover->type != 10) return "ice off the shape";
            ++covers;
        }
    if (covers != board.iceCountOf() || (s.mode != 1 && covers != 0))
        return "ice count " + std::to_string(covers);
    return "";
}

TEST_F(Generation, EveryLevelModeAndVariantStartsPlayable) {
    // Five seeds, each on another board height, over all 105 levels, 3 modes and 5 variants.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const int rows = 8 + static_cast<int>(seed);
        for (int level = 0; level < 105; ++level)
            for (int mode = 0; mode < 3; ++mode)
                for (int variant = 0; variant < 5; ++variant) {
                    LevelSetup s{level, mode, variant, seed * 7919u + level, rows, 0, true};
                    LevelPreview p;
                    ASSERT_TRUE(p.start(s)) << level << "/" << mode << "/" << variant;
                    std::string broken = brokenInvariant(*p.board(), s);
                    ASSERT_EQ(broken, "") << "level " << level << " mode " << mode << " variant "
                                          << variant << " seed " << s.seed << " rows " << rows;
                }
    }
}

TEST_F(Generation, TheSameSeedGivesTheSameBoard) {
    auto snapshot = [](const LevelSetup& s) {
        LevelPreview p;
        EXPECT_TRUE(p.start(s));
        std::vector<std::string> all = boardGrid(*p.board(), BoardGrid::Types);
        for (const std::string& row : boardGrid(*p.board(), BoardGrid::Ice)) all.push_back(row);
        all.push_back(std::to_string(p.startFrames()) + " frames, next draw " +
                      std::to_string(kx_rand()));
        return all;
    };
    for (const LevelSetup& s :
         {LevelSetup{.level = 57, .mode = 1, .variant = 1, .seed = 42, .rows = 11},
          LevelSetup{.level = 93, .mode = 2, .variant = 3, .seed = 5},
          LevelSetup{.level = 100, .mode = 0, .variant = 0, .seed = 9, .rows = 13}}) {
        std::vector<std::string> first = snapshot(s);
        EXPECT_EQ(snapshot(s), first) << "level " << s.level;
        LevelSetup other = s;
        other.seed += 1;
        EXPECT_NE(snapshot(other), first) << "level " << s.level;
    }
}

TEST_F(Generation, TheBoardTakesGoalBudgetAndKindsFromTheRecord) {
    struct Case {
        int level, mode, variant, target, budget;
    };
    const Case cases[] = {
        {14, 0, 0, 1990, 110},
        {0, 2, 0, 2, 40},
        {0, 2, 4, 2, 30},
        {10, 1, 0, 15, 102},
    };
    for (const Case& c : cases) {
        LevelPreview p;
        ASSERT_TRUE(
            p.start(LevelSetup{.level = c.level, .mode = c.mode, .variant = c.variant, .seed = 3}));
        EXPECT_EQ(p.board()->targetOf(), c.target) << c.level;
        EXPECT_EQ(p.board()->budgetOf(), c.budget) << c.level;
        EXPECT_EQ(p.board()->modeOf(), c.mode);
    }
    // Mode 2 draws its two kinds as the map does; later levels bring the rare kinds 0 and 1.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        LevelPreview p;
        ASSERT_TRUE(p.start(LevelSetup{.level = 30, .mode = 2, .variant = 0, .seed = seed}));
        int a = p.board()->itemKind(true), b = p.board()->itemKind(false);
        EXPECT_TRUE(a >= 2 && a <= 4 && b >= 2 && b <= 4 && a != b) << a << "," << b;
    }
    LevelPreview late;
    ASSERT_TRUE(late.start(LevelSetup{.level = 80, .mode = 2, .variant = 0, .seed = 1}));
    EXPECT_EQ(late.board()->itemKind(true), 0);
    EXPECT_EQ(late.board()->itemKind(false), 1);
}

TEST_F(Generation, ADamagedRecordStillGivesAPlayableBoard) {
    LevelPreview p;
    ASSERT_TRUE(p.build(LevelSetup{.level = 0, .mode = 0, .variant = 0, .seed = 1, .rows = 10}));
    // Rebuild with the record damaged after the setup wrote it.
    glint::Director::instance().reset();
    PlayerRecord& r = *PageData::shareData();
    r.mode = 7;
    r.level = 500;
    r.variant = -2;
    mGame::setScopeY(100, 900);
    glint::RefPtr<glint::Scene> scene = glint::Scene::create();
    mGame* board = mGame::create();
    ASSERT_NE(board, nullptr);
    scene->addChild(board);
    glint::Director::instance().runWithScene(scene);
    for (int i = 0; i < 400 && !board->started(); ++i)
        glint::Director::instance().mainLoop(1.f / 60);
    ASSERT_TRUE(board->started());
    EXPECT_EQ(board->modeOf(), 0);
    EXPECT_EQ(board->targetOf(), static_cast<int>(GameRules::target(0, 104)));
    EXPECT_EQ(brokenInvariant(
                  *board, LevelSetup{.level = 104, .mode = 0, .variant = 0, .seed = 1, .rows = 10}),
              "");
    glint::Director::instance().reset();
}

TEST_F(Generation, StepThirteenRunsAtLeastThreeFrames) {
    LevelPreview p;
    ASSERT_TRUE(p.build(LevelSetup{.level = 0, .mode = 0, .variant = 0, .seed = 11, .rows = 9}));
    int frames13 = 0;
    for (int i = 0; i < 300 && !p.board()->started(); ++i) {
        if (p.board()->initStepOf() == 13) ++frames13;
        p.runFrames(1);
    }
    EXPECT_GE(frames13, 3);
    // Steps 0-121 take 122 frames, plus one to put the scene on stage, plus the repeats of 13.
    LevelPreview q;
    ASSERT_TRUE(q.start(LevelSetup{.level = 0, .mode = 0, .variant = 0, .seed = 11, .rows = 9}));
    EXPECT_EQ(q.startFrames(), 1u + 122u + static_cast<uint64_t>(frames13 - 1));
}

TEST_F(Generation, GeometryOfTheSpan) {
    struct Case {
        int bottom, top, rows;
        float originY;
    };
    const Case cases[] = {
        {100, 819, 9, 160.f},    // 719 units: 8 rows fit, 9 are used
        {100, 900, 10, 160.f},   // 800 units
        {100, 1000, 11, 170.f},  // 900 units: 11 rows and a margin of 10 on each side
        {0, 1280, 13, 180.f},    // 16 rows would fit; the board stops at 13, centred
    };
    for (const Case& c : cases) {
        mGame::setScopeY(c.bottom, c.top);
        EXPECT_EQ(mGame::gwith, 9);
        EXPECT_EQ(mGame::ghigh, c.rows) << c.top - c.bottom;
        EXPECT_EQ(mGame::m_maxSagac, 9 * c.rows);
        EXPECT_FLOAT_EQ(mGame::_ms_orgin.y, c.originY) << c.top - c.bottom;
        EXPECT_FLOAT_EQ(mGame::_ms_orgin.x, 64.f);  // centred on the 768-wide design screen
    }
    mGame::setScopeY(100, 900);
    const glint::Point centre = mGame::ptp(POS(0, 3));
    EXPECT_EQ(centre, glint::Point(64.f, 400.f));
    EXPECT_EQ(mGame::ptp(centre), POS(0, 3));
    EXPECT_EQ(mGame::ptp(centre - glint::Vec2(60.f, 0.f)),
              POS(0, 3));  // truncation: still column 0
    EXPECT_EQ(mGame::ptp(centre - glint::Vec2(100.f, 0.f)),
              POS(0, 3));  // one cell further: still 0
    EXPECT_EQ(mGame::ptp(centre - glint::Vec2(130.f, 0.f)), POS(-1, 3));
    EXPECT_EQ(mGame::ptp(centre + glint::Vec2(39.f, 39.f)), POS(0, 3));
    EXPECT_EQ(mGame::ptp(centre + glint::Vec2(40.f, 40.f)), POS(1, 4));
}

TEST_F(Generation, RingsCoverEveryPositionOnce) {
    for (int rows = 9; rows <= 13; ++rows) {
        LevelPreview p;
        ASSERT_TRUE(
            p.start(LevelSetup{.level = 0, .mode = 0, .variant = 0, .seed = 1, .rows = rows}));
        std::multiset<std::pair<int, int>> seen;
        for (int i = 0; i < 5; ++i) {
            hc_queue<POS>& r = p.board()->ringAt(i);
            for (int k = 0; k < r.size(); ++k) seen.insert({r[k].x, r[k].y});
            // Consecutive cells of a ring are neighbours, and the last one closes the loop.
            for (int k = 0; i < 4 && k < r.size(); ++k) {
                POS a = r[k], b = r.wrap(k + 1);
                EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1)
                    << "ring " << i << " rows " << rows;
            }
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(9 * rows));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 9; ++x) EXPECT_EQ(seen.count({x, y}), 1u) << x << "," << y;
        EXPECT_EQ(p.board()->ringAt(0)[0], POS(0, 0));
        EXPECT_EQ(p.board()->ringAt(0)[9], POS(8, 1));  // then up the right column
        EXPECT_EQ(p.board()->ringAt(4).size(), rows - 8);
    }
}

TEST_F(Generation, TheStartBoosterTakesItsPlace) {
    struct Case {
        int booster, flag;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{3, 1}}) {
        LevelPreview p;
        ASSERT_TRUE(p.start(LevelSetup{.level = 0,
                                       .mode = 0,
                                       .variant = 0,
                                       .seed = 4,
                                       .rows = 11,
                                       .startBooster = c.booster}));
        mGame& board = *p.board();
        EXPECT_EQ(board.startBoosterOf(), c.booster);
        EXPECT_EQ(board.startBoosterPos(), POS(5, 5));  // the first try on a board without holes
        mSaga* piece = board.cell(POS(5, 5)).piece;
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->type, 8);
        EXPECT_EQ(piece->flag, c.flag);
        EXPECT_EQ(board.cell(POS(5, 5)).type, 8);
        // The introduction hides the board piece under the stand-alone booster.
        EXPECT_EQ(piece->opacity(), 0);
        int boosters = 0;
        for (const std::string& row : boardGrid(board, BoardGrid::Types))
            boosters += std::count(row.begin(), row.end(), '8');
        EXPECT_EQ(boosters, 1);
    }
    // On the 7 x 7 square the first tries that are holes are passed over.
    LevelPreview square;
    ASSERT_TRUE(square.start(
        LevelSetup{.level = 0, .mode = 2, .variant = 2, .seed = 4, .rows = 13, .startBooster = 3}));
    EXPECT_EQ(square.board()->startBoosterPos(), POS(5, 5));
    LevelPreview low;
    ASSERT_TRUE(low.start(
        LevelSetup{.level = 20, .mode = 0, .variant = 3, .seed = 4, .rows = 9, .startBooster = 3}));
    POS at = low.board()->startBoosterPos();
    EXPECT_TRUE(low.board()->cell(at).playable());
}

TEST_F(Generation, ARetriedIceLevelGetsFreshIce) {
    LevelPreview p;
    ASSERT_TRUE(p.start(LevelSetup{.level = 10, .mode = 1, .variant = 0, .seed = 21, .rows = 11}));
    mGame& board = *p.board();
    std::vector<std::string> before = boardGrid(board, BoardGrid::Ice);
    ASSERT_GT(board.iceCountOf(), 0);
    const size_t layerChildren = board.pieceLayer()->childCount();

    board.newData();
    for (int i = 0; i < 400 && !board.started(); ++i) p.runFrames(1);
    ASSERT_TRUE(board.started());
    std::vector<std::string> after = boardGrid(board, BoardGrid::Ice);
    EXPECT_NE(after, before);
    int covers = 0;
    for (const std::string& row : after)
        covers += static_cast<int>(std::count(row.begin(), row.end(), 'T'));
    for (const std::string& row : after)
        covers += static_cast<int>(std::count(row.begin(), row.end(), 't'));
    EXPECT_EQ(covers, board.iceCountOf());
    EXPECT_EQ(brokenInvariant(
                  board, LevelSetup{.level = 10, .mode = 1, .variant = 0, .seed = 21, .rows = 11}),
              "");
    // The old pieces left the scene: a retry does not pile up hidden pieces.
    p.runFrames(90);
    EXPECT_LE(board.pieceLayer()->childCount(), layerChildren + 8);
}

TEST_F(Generation, DropItemLevelsMarkWhereItemsEnterAndLeave) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        LevelPreview p;
        ASSERT_TRUE(
            p.start(LevelSetup{.level = 12, .mode = 2, .variant = 1, .seed = seed, .rows = 10}));
        mGame& board = *p.board();
        if (board.shapePatternOf() > 2) continue;  // only the tapered patterns are marked
        int markers = 0;
        for (int y = 0; y < mGame::ghigh; ++y)
            for (int x = 0; x < 9; ++x)
                if (mSaga* m = board.cell(POS(x, y)).marker) {
                    ++markers;
                    EXPECT_EQ(m->type, 11);
                    EXPECT_EQ(m->flag, board.exitCellSet().contains(POS(x, y)) ? 0 : 1);
                }
        PosSet all = board.spawnCellSet();
        all |= board.exitCellSet();
        EXPECT_EQ(markers, all.size()) << "seed " << seed;
        EXPECT_GT(board.spawnCellSet().size(), 0);
    }
}

TEST_F(Generation, PiecesNeedABoardToBelongTo) {
    glint::Director::instance().reset();
    mSaga::ms_target = nullptr;
    AssertLog log;
    EXPECT_EQ(mSaga::create(1, 0, POS(0, 0)), nullptr);
    EXPECT_EQ(log.count("Classes/mSaga(85):create()"), 1);

    BoardFixture f({"123"});
    ASSERT_TRUE(f.ok);
    mSaga* piece = f.at(0, 8).piece;
    piece->setType(1, 5);
    EXPECT_EQ(log.count("Classes/mSaga(119):setType()"), 1);
    EXPECT_EQ(piece->flag, 0);
    EXPECT_STREQ(piece->pictureName(), "spr/p7-02");
    piece->setType(3, 4);
    EXPECT_STREQ(piece->pictureName(), "spr/p30-03");
    EXPECT_NE(piece->overlay, nullptr);
}

}  // namespace

namespace {

// Step 81 lights the board up: a state sprite of "p9-08.png" on the effect layer grows from
// nothing towards twice its size while it fades out over one second (the finish at step 121
// empties the effect layer two thirds of the way). The idle hint's ring is a state sprite of
// "p34-14.png" waiting hidden in the board layer.
TEST_F(Generation, StepEightyOneFlashesAStateSpriteOverTheBoard) {
    LevelPreview p;
    ASSERT_TRUE(p.build(LevelSetup{.level = 0, .mode = 0, .variant = 0, .seed = 11, .rows = 9}));
    mGame& board = *p.board();
    for (int i = 0; i < 400 && board.initStepOf() <= 81; ++i) p.runFrames(1);
    ASSERT_GT(board.initStepOf(), 81);
    KXSprite* flash = nullptr;
    for (glint::Node* n : board.effectLayer()->children())
        if (auto* s = dynamic_cast<KXSprite*>(n);
            s && s->getStateFrame(0) && s->getStateFrame(0)->frame == gameFrame("p9-08.png"))
            flash = s;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->zOrder(), 10);
    EXPECT_LT(flash->scale(), 0.1f);
    EXPECT_GT(flash->opacity(), 240);
    p.runFrames(30);
    EXPECT_NEAR(flash->scale(), 1.f, 0.05f);
    EXPECT_NEAR(flash->opacity(), 128, 6);

    KXSprite* ring = board.hintRing();
    ASSERT_NE(ring->getStateFrame(0), nullptr);
    EXPECT_EQ(ring->getStateFrame(0)->frame, gameFrame("p34-14.png"));
    EXPECT_EQ(ring->parent(), board.pieceLayer());
    EXPECT_FALSE(ring->isVisible());
}

}  // namespace

namespace {

// The start-up sequence frame by frame on a board without holes (9 x 9, 81 cells): the markers
// at step 5, the pieces (hidden) at 14, the spare pieces at 15, then sixteen slices of five
// cells (the last one six) flying in from the sides at the drop-in steps and at no other step.
TEST_F(Generation, TheStartUpRunsEachStepOnItsFrame) {
    LevelPreview p;
    ASSERT_TRUE(p.build(LevelSetup{.level = 0, .mode = 0, .variant = 0, .seed = 17, .rows = 9}));
    mGame& board = *p.board();
    auto countCells = [&](bool visibleOnly) {
        int n = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (mSaga* piece = board.cell(POS(x, y)).piece)
                    n += !visibleOnly || piece->isVisible();
        return n;
    };
    auto markers = [&] {
        int n = 0;
        for (glint::Node* node : board.pieceLayer()->children())
            if (auto* m = dynamic_cast<mSaga*>(node); m && m->type == 11 && m->zOrder() == 60) ++n;
        return n;
    };
    const std::vector<int> dropSteps = {16, 20, 24, 28, 33, 37, 41, 45,
                                        50, 54, 58, 62, 67, 71, 75, 79};
    std::vector<int> droppedAt;
    int visible = 0;
    for (int frame = 0; frame < 400 && !board.started(); ++frame) {
        const int step = board.initStepOf();
        p.runFrames(1);
        if (board.initStepOf() == step) continue;  // step 13 repeating, or the scene going on stage
        ASSERT_EQ(board.initStepOf(), step + 1);
        EXPECT_EQ(markers(), step >= 5 ? 3 : 0) << "after step " << step;
        EXPECT_EQ(countCells(false), step >= 14 ? 81 : 0) << "after step " << step;
        EXPECT_EQ(board.piecePoolSize(), step >= 15 ? 128 : 0) << "after step " << step;
        const int now = countCells(true);
        if (now != visible) {
            droppedAt.push_back(step);
            EXPECT_EQ(now - visible, step == 79 ? 6 : 5) << "slice of step " << step;
            // The slice starts beside the board: the left half from the left, the right half
            // from the right.
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    mSaga* piece = board.cell(POS(x, y)).piece;
                    const float cellX = mGame::ptp(POS(x, y)).x;
                    if (!piece->isVisible() || std::abs(piece->position().x - cellX) < 1.f)
                        continue;
                    if (x <= 3) {
                        EXPECT_LT(piece->position().x, cellX) << x << "," << y;
                    } else if (x >= 5) {
                        EXPECT_GT(piece->position().x, cellX) << x << "," << y;
                    }
                }
        }
        visible = now;
    }
    ASSERT_TRUE(board.started());
    EXPECT_EQ(board.initStepOf(), 122);
    EXPECT_EQ(droppedAt, dropSteps);
    EXPECT_EQ(visible, 81);
}

}  // namespace
