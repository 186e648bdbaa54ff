// board_scene: `orvanta --board L M V S` opens the game window on the board of level L (0-based),
// mode M (0 score, 1 ice, 2 drop items), variant V (0-4) and seed S, played with the mouse, with
// the score, the used budget and the goal counters in a corner label. It plays the level's
// clock the way a player expects it: the goal reached starts the bonus run, the board at rest
// ends the level, a click then plays it again. `--bot` lets the greedy bot play instead.
#pragma once

// -1 when the arguments do not ask for the board; otherwise runs it and returns the exit code.
int runBoardSceneIfAsked(int argc, char** argv);
