// board_grid: a board drawn as rows of characters, for orvanta-cli's level command, tests and
// benchmarks.
#pragma once

#include <string>
#include <vector>

class mGame;

// What a board grid shows: '+' cell / '.' hole; the piece kind ('1'-'7' colours, '8' booster,
// '9' drop item, '.' hole); 'T' thick ice / 't' thin ice / '.' none.
enum class BoardGrid { Shape, Types, Ice };

// The board's rows from the top row down, one character per cell, columns left to right.
std::vector<std::string> boardGrid(mGame& board, BoardGrid what);
