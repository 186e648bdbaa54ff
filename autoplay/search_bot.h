// search_bot: a player that looks ahead before it moves. For every move the game takes on the
// board as it shows, it plays copies of the board forward: the move, the refills sampled from
// its own generator, then a few more moves of its own, and it scores where each road leads by
// the level's goal (the score, the ice broken, the drop items brought down and delivered), a
// board left without a move costing dearly (a reshuffle, and the wheel that can end the
// attempt). Simulations are shared out among the moves by UCB1, so the promising ones get
// most of them; the move with the best mean is made.
//
//   SearchBot search(seed, 200);             // 200 simulations per move
//   BotMove m = search.choose(board, rng);
//
// The copies are plain data (board_model.h): the real board, its pieces and the game's random
// generator are never touched, so a search changes nothing in the attempt but the move chosen.
// The same seed and effort give the same moves on every run.
//
// Depends on: board_model, the bots' moves.
#pragma once

#include "board_model.h"

#include <cstdint>
#include <random>
#include <vector>

struct BotMove;

// What a move is worth for the level's goal, in points of score (mode 0), with ice (mode 1)
// and drop items (mode 2) weighed as the goal needs them.
int goalValue(int mode, const ModelOutcome& o);

class SearchBot {
  public:
    SearchBot(uint32_t seed, int effort);

    // The move to make on the board as it shows; Kind::None when the game takes none.
    BotMove choose(mGame& board, std::mt19937& tieBreak);
    // The same, on a picture of the board.
    BotMove choose(const BoardModel& now, std::mt19937& tieBreak);

    int effort() const { return effort_; }
    // Simulations run so far (for the benchmark).
    uint64_t simulations() const { return simulations_; }

  private:
    // One road from the move: its worth.
    double simulate(const BoardModel& now, const BotMove& first);

    std::mt19937 rng_;
    int effort_;
    uint64_t simulations_ = 0;
    std::vector<BotMove> moves_, rollout_;
    std::vector<double> sum_;
    std::vector<int> visits_;
};
