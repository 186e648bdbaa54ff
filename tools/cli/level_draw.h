// The picture of a started board for `orvanta-cli level --draw`: the running scene drawn by the
// engine's GL renderer on an offscreen surface of the design size (768 x 1280), with the refill
// flow of shaped boards drawn over it as arrows.
#pragma once

#include <string>

class mGame;

// Draws the board's scene into a PNG file; false with a reason when there is no GL or the file
// cannot be written.
bool drawLevel(mGame& board, const std::string& file, std::string* error);
