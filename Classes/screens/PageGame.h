// PageGame: the in-level screen. This unit holds the static entries through which the board
// reaches the screen; each does nothing while no in-level screen exists (pgame is null). The
// screen itself joins this class with the in-level screen's work.
#pragma once

class KXScene;

class PageGame {
  public:
    // The in-level screen in a scene-stack entry named "PageGame" (autoreleased).
    static KXScene* kx_clone();

    // The live in-level screen, or null.
    static PageGame* pgame;
    // Number of live in-level screens (pgame is cleared when it falls to 0).
    static int m_count;

    // The board's report of score, used budget and the two goal counters, every frame.
    static void setGameData(int score, int used, int counter1, int counter2);
    // Booster pieces of boosters 0-2 waiting to drop in.
    static void setProp(int q0, int q1, int q2);
    // Rewrites the wallet and booster stock texts.
    static void up_prop_num();
    // Closes the running booster introduction.
    static void end_ts();
    // Opens introduction j (1-6) on the live screen.
    static void begin_ts(int j);
    // The board has settled with nothing left to clear: a pending end of level (the budget used
    // up, the goal reached) is taken over — the level clock moves on and the result panel opens.
    // True when that happened; the board then holds still.
    static bool takeEndOfLevel();
    // Shows or hides the double-score badge.
    static void showDoubleScore(bool on);
    // The reshuffle wheel stopped on a digit drawn before: the attempt is lost.
    static void wheelLost();
};
