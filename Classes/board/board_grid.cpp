/*
 * Turns each cell into one character, walking rows from the highest y down so the text reads top
 * first.
 */
#include "board_grid.h"

#include "game.h"

std::vector<std::string> boardGrid(mGame& board, BoardGrid what) {
    std::vector<std::string> rows;
    for (int y = mGame::ghigh - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < mGame::gwith; ++x) {
            _gData& c = board.cell(POS(x, y));
            char ch = '.';
            if (c.playable()) {
                switch (what) {
                    case BoardGrid::Shape: ch = '+'; break;
                    case BoardGrid::Types: {
                        int kind = c.piece ? c.piece->type : PieceKind::kNone;
                        // An empty playable cell or a kind outside the range gives '?', keeping
                        // '.' for holes; kind 3 gives '3'.
                        ch = kind >= PieceKind::kFirstColour && kind <= PieceKind::kDropItem
                                 ? static_cast<char>('0' + kind)
                                 : '?';
                        break;
                    }
                    case BoardGrid::Ice:
                        // A playable cell without a cover keeps '.', just as a hole does.
                        if (c.cover) ch = c.cover->flag == PieceFlag::kThickIce ? 'T' : 't';
                        break;
                }
            }
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}
