// board_bot: a player for the board. It sees what a person sees — the pieces in their cells,
// their kinds and marks, and whether anything still moves — and acts only through touches sent
// to the engine's touch dispatcher, as a finger would.
//
//   BoardBot bot(BoardBot::Style::Greedy, 7);
//   BoardPlayer player(board, bot);
//   each frame: player.step(); then run the frame
//
// Depends on: the board controller (mGame) and the engine's touch dispatcher.
#pragma once

#include "board/game.h"

#include "glint/backends/headless_runner.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

class SearchBot;

// The search bot's simulations per move unless told otherwise.
inline constexpr int kDefaultEffort = 200;

// One move a player can make.
struct BotMove {
    enum class Kind { None, Swap, Tap };
    Kind kind = Kind::None;
    POS from;       // the piece touched first
    POS to;         // the piece it is swapped with (swaps)
    int value = 0;  // how good the move looks: cells it clears, more for special pieces
};

class BoardBot {
  public:
    enum class Style {
        Greedy,  // the move that does the most for the level's goal, ties at random
        Random,  // any move that does something
        Search,  // looks a few moves ahead (search_bot.h)
        Blind,   // the best-looking move by the board alone, blind to the goal (the board's
                 // golden games keep playing as they always have)
    };

    BoardBot(Style style, uint32_t seed, int effort = kDefaultEffort);
    ~BoardBot();
    BoardBot(const BoardBot&) = delete;
    BoardBot& operator=(const BoardBot&) = delete;

    // Whether the board shows no motion: nothing falls, clears or waits to fire.
    static bool boardStill(mGame& board);
    // Every move that does something on the board as it stands: swaps that match or fire a
    // special, taps that fire a piece. Diagonal swaps round a corner of holes are included.
    static void listMoves(mGame& board, std::vector<BotMove>& out);
    // The move this bot makes now; Kind::None when the board offers none.
    BotMove choose(mGame& board);
    // A swap or tap chosen without looking: it may bounce, leave the board or do nothing.
    BotMove wild(mGame& board);

    std::mt19937& random() { return rng_; }

  private:
    BotMove chooseBlind(mGame& board);
    BotMove chooseForGoal(mGame& board);

    Style style_;
    std::mt19937 rng_;
    std::vector<BotMove> moves_;
    std::vector<size_t> top_;
    std::unique_ptr<SearchBot> search_;
};

// The style's name as options and files write it (greedy, random, search, blind).
const char* styleName(BoardBot::Style style);
// The style of a name a user may give (greedy, random, search); false for any other.
bool styleOfName(std::string_view name, BoardBot::Style& style);

// Plays a bot's moves on a board, one touch event per frame.
class BoardPlayer {
  public:
    BoardPlayer(mGame& board, BoardBot& bot) : board_(board), bot_(bot) {
        // The longest move's touches: the player's own steps allocate nothing either.
        script_.reserve(4);
    }

    // Percent of moves made with two taps instead of a drag, and of wild moves.
    void setMix(int tapPercent, int wildPercent) {
        tapPercent_ = tapPercent;
        wildPercent_ = wildPercent;
    }
    // Frames the board must be still before the next move (a person's reaction time; it also
    // lets the pieces that just landed unlock).
    void setPatience(int frames) { patience_ = frames; }
    // A person's rhythm: before each move the player thinks for a time drawn between half and
    // one and a half times `ms` (at least its patience) once the board is still. 0: no
    // thought beyond the patience, and no draw.
    void setPace(int ms) { paceFrames_ = ms * 60 / 1000; }

    // Call before each frame: sends the next touch of the move under way or, once the board
    // has been still long enough, starts a new move. False when the board offers no move.
    bool step();
    int movesMade() const { return moves_; }
    // Swaps the board refused (it bounced the pieces back and kept the first one selected).
    int refusedSwaps() const { return refused_; }
    bool busy() const { return next_ < script_.size(); }

    // The touches of a move: a drag from piece to piece (through the middle of the first
    // cell), or a tap on each.
    static void touchesFor(const BotMove& m, bool tapTap, std::vector<glint::InputEvent>& out);

  private:
    mGame& board_;
    BoardBot& bot_;
    // The touches of the move under way and the next to send: kept, so that a bot's game
    // allocates nothing of its own once under way (tests count the board's allocations).
    std::vector<glint::InputEvent> script_;
    size_t next_ = 0;
    int still_ = 0;
    int moves_ = 0;
    int tapPercent_ = 0;
    int wildPercent_ = 0;
    int patience_ = 30;
    int paceFrames_ = 0;
    int waitFrames_ = -1;    // the thought before the next move, -1 until drawn
    bool swapSent_ = false;  // a swap's last touch went out before the frame just run
    BotMove::Kind lastKind_ = BotMove::Kind::None;
    int refused_ = 0;
};
