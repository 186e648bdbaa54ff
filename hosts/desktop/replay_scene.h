// replay_scene: `orvanta --replay FILE` shows a recorded attempt (orvanta-cli play
// --record-replay) in the game window: the same level, record and run clock as the recording,
// one recorded frame per drawn frame, the recorded touches and nothing from the mouse or the
// keys. The state hash of every second is checked against the recording, and at the end the
// window stops on the last frame and says on stdout whether the hashes matched. The player's own
// record is not touched.
#pragma once

#include "host_args.h"

// Shows the replay in the window; the exit code (2 for a file that is not a replay).
int runReplay(const ReplayOptions& options);
