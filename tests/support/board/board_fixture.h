// A started board whose cells are then set from a grid of characters, the way a test draws the
// situation it needs:
//
//   BoardFixture f({"12311",
//                   "..2.."});      // top row first; '.' hole, '1'-'7' colour, '8' booster
//                                   // piece (cross), '9' drop item (kind 0)
//
// Rows are 9 characters wide (shorter rows are padded with holes on the right) and 9 to 13 rows
// high (a shorter grid is padded with holes at the bottom). The board is a real mGame started
// by its own start-up sequence in a running headless scene; the grid then replaces tiles and
// pieces in place, so every cell is idle and every piece at rest in its cell.
#pragma once

#include "board/game.h"
#include "screens/level_preview.h"

#include "glint/file_utils.h"

#include <string>
#include <vector>

class BoardFixture {
  public:
    explicit BoardFixture(std::vector<std::string> grid, int mode = 0, int level = 0) {
        glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
        while (grid.size() < 9) grid.push_back("");
        const int rows = static_cast<int>(grid.size());
        LevelSetup setup;
        setup.level = level;
        setup.mode = mode;
        setup.rows = rows;
        ok = preview.start(setup);
        board = preview.board();
        if (!ok) return;
        for (int t = 0; t < rows; ++t)
            for (int x = 0; x < 9; ++x)
                set(POS(x, rows - 1 - t), x < static_cast<int>(grid[t].size()) ? grid[t][x] : '.');
    }

    // Sets one cell from its grid character.
    void set(const POS& p, char ch) {
        _gData& c = board->cell(p);
        if (ch == '.') {
            c.tile->setType(0, -1);
            if (c.piece) c.piece->removeFromParent();
            if (c.cover) c.cover->removeFromParent();
            c.piece = c.cover = nullptr;
            c.type = c.state = -1;
            return;
        }
        int kind = ch - '0';
        c.tile->setType(0, 0);
        if (!c.piece) c.add_b(mSaga::create(kind, 0, p));
        c.piece->setType(kind, kind == 8 ? 2 : 0);
        c.reset_b(true);
        c.state = 0;
    }

    _gData& at(int x, int y) { return board->cell(POS(x, y)); }
    std::vector<std::string> types() { return boardGrid(*board, BoardGrid::Types); }

    LevelPreview preview;
    mGame* board = nullptr;
    bool ok = false;
};
