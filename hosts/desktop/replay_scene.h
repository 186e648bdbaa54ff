// replay_scene: `orvanta --replay FILE` shows a recorded attempt (orvanta-cli play
// --record-replay) in the game window: the same level, record and run clock as the recording,
// one recorded frame per drawn frame, the recorded touches and nothing from the mouse or the
// keys. The state hash of every second is checked against the recording, and at the end the
// window stops on the last frame and says on stdout whether the hashes matched. The player's own
// record is not touched.
#pragma once

// -1 when the arguments do not ask for a replay; otherwise shows it and returns the exit code.
int runReplayIfAsked(int argc, char** argv);
