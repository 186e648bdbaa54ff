// board_listener: what the board tells whoever shows it. The board knows no screen: the in-level
// screen registers itself (mGame::setListener) and turns these calls into its display, its
// level clock and its pages; a board without a listener plays on alone (tools, tests,
// benchmarks), and every call below then does nothing.
//
// Every call comes from the board's own frame callbacks on the engine's main thread.
#pragma once

class BoardListener {
  public:
    // The board's counters: every frame once play runs, and all zero when its start-up ends.
    virtual void boardCounters(int score, int used, int goalA, int goalB) = 0;
    // The record's booster stock changed (a booster was used).
    virtual void boosterStockChanged() = 0;
    // Booster pieces of the cross, colour and area boosters waiting to drop in.
    virtual void queuedBoostersChanged(int cross, int colour, int area) = 0;
    // The start-up introduces booster 1-6; the board waits for introductionEnded's answer
    // (mGame::end_ts) before play starts.
    virtual void introductionStarted(int booster) = 0;
    // The board's part of the running introduction is over.
    virtual void introductionEnded() = 0;
    // The board has settled with nothing left to clear. True when the listener took a pending
    // end of the level over (a result panel opens); the board then holds still.
    virtual bool boardAtRest() = 0;
    // Double score started or ran out.
    virtual void doubleScoreChanged(bool on) = 0;
    // No move is left: the board has begun its reshuffle, which runs once the listener's
    // reshuffle page (the wheel) has returned to the board's scene.
    virtual void boardDead() = 0;

  protected:
    ~BoardListener() = default;
};

// A listener that lets every report go: the board's own while nobody shows it, and the base of
// a stand-in that wants one report only.
class QuietListener : public BoardListener {
  public:
    void boardCounters(int, int, int, int) override {}
    void boosterStockChanged() override {}
    void queuedBoostersChanged(int, int, int) override {}
    void introductionStarted(int) override {}
    void introductionEnded() override {}
    bool boardAtRest() override { return false; }
    void doubleScoreChanged(bool) override {}
    void boardDead() override {}
};
