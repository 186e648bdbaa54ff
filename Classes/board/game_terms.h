// game_terms: the board's vocabulary — what the numbers of cells, pieces, effects, sounds and
// draw orders mean (the level's modes are the level's: level/game_rules.h). The numbers are the
// game's own (the record, the screens and the effect files speak them); a name here says what a
// number means and never changes it, so the board keeps plain ints where its routines take them.
//
// Index: cell states · piece kinds · flags and effects · neighbourhoods · tips · boosters ·
// sounds · draw orders.
#pragma once

#include "level/game_rules.h"  // LevelMode

// ---------------------------------------------------------------------------------------------
// Cell states (_gData::state)

struct CellState {
    static constexpr int kHole = -1;     // a hole, or outside the board
    static constexpr int kIdle = 0;      // a piece at rest: it may match and be swapped
    static constexpr int kMatched = 1;   // part of a match found in this pass
    static constexpr int kCleared = 2;   // counting down before it empties or gets its special
    static constexpr int kEmpty = 3;     // waiting for a piece to fall in
    static constexpr int kArriving = 4;  // a piece just arrived and is still settling
    // Countdown of a cleared cell: it stays cleared for six visits of the countdown pass.
    static constexpr int kClearCountdown = 7;
};

// ---------------------------------------------------------------------------------------------
// Piece kinds (mSaga::type, _gData::type)

struct PieceKind {
    static constexpr int kNone = -1;
    static constexpr int kTile = 0;  // the board's background tile (flag kHoleTile: a hole)
    static constexpr int kFirstColour = 1;
    static constexpr int kLastColour = 7;  // colours 1-7 are the only kinds that match
    static constexpr int kBooster = 8;     // a booster piece (flag: its effect, 1-3)
    static constexpr int kDropItem = 9;    // mode 2's items (flag: the item's kind, 0-4)
    static constexpr int kIce = 10;        // a cover over a cell (flag: kThickIce, kThinIce)
    static constexpr int kMarker = 11;     // spawn, exit and upgrade markers

    static constexpr bool isColour(int kind) { return kind >= kFirstColour && kind <= kLastColour; }
};

// ---------------------------------------------------------------------------------------------
// Flags and effects

// The special flags of colour pieces; booster pieces carry the same numbers for their effects,
// and an activation request (_cData::kind) names its effect by them.
struct Special {
    static constexpr int kPlain = 0;
    static constexpr int kArea = 1;    // clears the 3 x 3 block
    static constexpr int kCross = 2;   // clears its row and its column
    static constexpr int kColour = 3;  // clears every piece of one colour
    static constexpr int kSuper = 4;   // all three
    // An activation's colour still to be taken from the first piece it clears.
    static constexpr int kUndecidedColour = 8;
};

// Whether a piece fires an effect when it is cleared: a special colour piece or a booster piece.
constexpr bool carriesEffect(int kind, int flag) {
    return kind >= PieceKind::kFirstColour && kind <= PieceKind::kBooster &&
           flag != Special::kPlain;
}

struct PieceFlag {
    static constexpr int kCellTile = 0;
    static constexpr int kHoleTile = -1;  // a tile of this flag marks a hole
    static constexpr int kThickIce = 0;   // two hits
    static constexpr int kThinIce = 1;    // one hit
    static constexpr int kExitMarker = 0;
    static constexpr int kSpawnMarker = 1;
};

// The masks of mGame::setTpos, which fills the neighbour array by keypad position (1 down-left,
// 2 down, 3 down-right, 4 left, 5 the cell, 6 right, 7 up-left, 8 up, 9 up-right).
struct Neighbourhood {
    static constexpr int kBlock = 255;   // the 3 x 3 block in 1-9
    static constexpr int kRow = 256;     // the whole row in 1-9
    static constexpr int kColumn = 512;  // the whole column in 1 up
    static constexpr int kReach = 1024;  // the cells a move through the cell can line up with
};

// ---------------------------------------------------------------------------------------------
// Tips (mGame::spr_ts: the pictures "p9-01.png" to "p9-08.png" over the board)

struct Tip {
    static constexpr int kRunningOut = 6;  // the budget's last 10 seconds or 5 moves
};

// ---------------------------------------------------------------------------------------------
// Boosters of the bar (k of mGame::use_prop; the start booster that introduces k is k + 1)

struct Booster {
    static constexpr int kCrossPiece = 0;
    static constexpr int kColourPiece = 1;
    static constexpr int kAreaPiece = 2;
    static constexpr int kUpgrade = 3;
    static constexpr int kDoubleScore = 4;
    static constexpr int kShuffle = 5;
    static constexpr int kCount = 6;
    static constexpr int kDoubleSeconds = 15;    // seconds of double score one use adds
    static constexpr int kLastOnBoardIntro = 3;  // start boosters 1-3 are shown on the board
};

// ---------------------------------------------------------------------------------------------
// Sounds (hNode::s_fsPM)

struct Sound {
    static constexpr int kAreaEffect = 1;
    static constexpr int kCrossEffect = 2;
    static constexpr int kColourEffect = 3;
    static constexpr int kUpgrade = 5;
    static constexpr int kShuffle = 6;
    static constexpr int kPick = 7;        // a piece touched
    static constexpr int kSwap = 9;        // a swap made
    static constexpr int kBoardIn = 10;    // the board flown in at the start
    static constexpr int kItemDrops = 16;  // a drop item or booster piece enters
    static constexpr int kDoubleScore = 17;
    static constexpr int kIceCracks = 21;
    static constexpr int kIceGrows = 22;
    static constexpr int kDelivery = 23;
    static constexpr int kMatch = 24;
    static constexpr int kSpecialMade = 25;
    static constexpr int kSuperMade = 28;
    static constexpr int kFirstLanding = 50;  // the refill taps 50-61 (above 58 play 58)
    static constexpr int kLandings = 12;
};

// ---------------------------------------------------------------------------------------------
// Draw orders

struct DrawOrder {
    // Children of the board controller.
    static constexpr int kBoardLayer = 1;
    static constexpr int kEffectLayer = 2;
    static constexpr int kIntroDim = 70;
    static constexpr int kIntroPiece = 80;  // the start booster, its neighbours' copies, the ring
    static constexpr int kIntroHighlight = 83;
    // On the board layer.
    static constexpr int kTile = -1;
    static constexpr int kPiece = 20;
    static constexpr int kCellMarker = 40;
    static constexpr int kHintRing = 51;
    static constexpr int kRaised = 60;  // upgrade markers, bursts, an item being delivered
    static constexpr int kSpinner = 100;
    static constexpr int kCover = 1212122;
    static constexpr int kRestingPiece = 19;  // a piece snapped into row r: 19 - r, lower on top
    // On the effect layer.
    static constexpr int kEffect = 10;       // particles, beams, the start-up flash
    static constexpr int kRetiring = -8000;  // special pieces finishing their effect
    // Children of a piece.
    static constexpr int kSuperOverlay = 123;
    static constexpr int kItemSparkle = 9999;
};
