// screen_player: a player for the whole in-level screen. Like a person it looks at the pieces,
// the heads-up display and the panels, and acts only through touches: it swaps pieces (through
// BoardPlayer), presses the booster bar when allowed to, follows the booster introductions, and
// answers the panels — an offer to play on is taken while the jewels last (when allowed) or
// declined; the won and lost panels end its attempt.
//
//   LevelSession session;  session.open(def);
//   AttemptResult r = playAttempt(session, AttemptDef{});
//
// or, driven by a host's own frames: ScreenPlayer player(def); each frame player.step().
//
// Depends on: the in-level screen (PageGame), the board bot and the invariant checker.
#pragma once

#include "board_bot.h"
#include "board_invariants.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelSession;
class PageGame;

struct AttemptDef {
    BoardBot::Style style = BoardBot::Style::Greedy;
    uint32_t seed = 1;            // the bot's own choices
    int effort = kDefaultEffort;  // the search bot's simulations per move
    int paceMs = 0;               // thought per move (BoardPlayer::setPace), 0: none
    bool moves = true;            // swap pieces (false: only answer the panels)
    bool boosters = false;        // press the booster bar now and then
    bool playOn = false;          // take an offer to play on while the jewels last
    uint64_t maxFrames = 200000;
    // A panel kind (0 pause, 1 won, 2 offer, 3 lost) that ends the attempt as soon as it is
    // up, besides the won and lost panels; -1 for none.
    int stopAt = -1;
    // Called after every frame with the frames run so far (a replay recorder's hashes).
    std::function<void(uint64_t frames)> afterFrame;
};

// How an attempt ended: won; lost with its budget used up (an offer declined or the last one
// used); lost on the reshuffle wheel; or stopped at its frame limit before a won or lost panel.
enum class EndCause { Won, Budget, Wheel, Frames };
inline constexpr int kEndCauses = 4;
// won, budget, wheel, frames.
const char* endCauseName(EndCause cause);

struct AttemptResult {
    bool won = false;
    int stars = 0;
    uint32_t score = 0;
    uint32_t used = 0;
    int budget = 0;
    int target = 0;
    uint64_t frames = 0;
    int moves = 0;
    int boostersUsed = 0;
    int reshuffles = 0;
    std::string panel = "none";  // the panel the attempt ended on: won, lost, offer, pause, none
    std::vector<std::string> violations;
    size_t violationCount = 0;
    EndCause endCause = EndCause::Frames;
    bool goalReached = false;  // also when the attempt went on to end otherwise
    int specialsMade = 0;      // special pieces matches made
    int specialsFired = 0;     // effects fired: specials, booster pieces, their chains
    // The player's own tallies, which only the player knows (a replay has none of them).
    int budgetLeft = 0;  // seconds or moves, play-ons included, at the end
    std::array<int, 6> boostersByKind{};
    int playOns = 0;

    bool operator==(const AttemptResult&) const = default;
};

class ScreenPlayer {
  public:
    explicit ScreenPlayer(const AttemptDef& def);
    ~ScreenPlayer();

    // Call before each frame: the next touch of the player. False once the attempt has ended on
    // a won or lost panel (or when no in-level screen runs).
    bool step();
    // Checks the board's invariants after a frame.
    void check(uint64_t frame);

    // The panel the attempt ended on ("none" while it goes on).
    const std::string& endedOn() const { return ended_; }
    // Whether a move or a tap sequence is under way (stopping now would leave a finger down).
    bool busy() const { return nextTap_ < taps_.size() || (player_ && player_->busy()); }
    int moves() const { return player_ ? player_->movesMade() : 0; }
    int boostersUsed() const { return boosters_; }
    const std::array<int, 6>& boostersByKind() const { return boostersByKind_; }
    int playOns() const { return playOns_; }
    // Whether the in-level screen went away before the attempt ended on a panel.
    bool screenLost() const { return screenLost_; }
    const BoardInvariants* invariants() const { return invariants_.get(); }

    // Where a node shows on the screen: the middle of its box, in world points.
    static glint::Point onScreen(glint::Node* node);

  private:
    bool follow(PageGame& page);
    bool answerPanel(PageGame& page);
    bool followIntroduction(PageGame& page);
    bool pressBooster(PageGame& page);
    void tap(glint::Point at);
    void tapCell(const POS& cell);

    AttemptDef def_;
    BoardBot bot_;
    PageGame* page_ = nullptr;
    std::unique_ptr<BoardPlayer> player_;
    std::unique_ptr<BoardInvariants> invariants_;
    std::vector<glint::Point> taps_;  // taps still to make, one per frame
    size_t nextTap_ = 0;
    glint::Node* panelSeen_ = nullptr;
    int panelFrames_ = 0;
    int introFrames_ = 0;
    int waitFrames_ = 0;
    int boosters_ = 0;
    std::array<int, 6> boostersByKind_{};
    int playOns_ = 0;
    bool screenLost_ = false;
    int lastMoves_ = 0;
    std::string ended_ = "none";
};

// Plays one attempt on the session's in-level screen to its won or lost panel (or maxFrames);
// panel "error", with the reason as its violation, when the screen went away before.
AttemptResult playAttempt(LevelSession& session, const AttemptDef& def);
// What the session's in-level screen shows now: the panel open ("none" without one), won,
// stars, score, used budget, budget, target, reshuffles, the end cause, whether the goal was
// reached and the specials (the player's own tallies stay 0).
AttemptResult readAttempt(LevelSession& session);
// The name of a panel kind: pause, won, offer, lost.
const char* panelName(int kind);
