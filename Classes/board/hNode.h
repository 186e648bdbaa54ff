// hNode: small helpers the screens and the board share. This unit holds the sound-effect
// player; the screens' click guard joins it with the screens.
#pragma once

class hNode {
  public:
    // Whether effects are heard; the screens switch it with the record's sound setting.
    static bool s_soundOn;
    // Plays effect n: 0 is "music/menu.wav", 1-58 "music/fs_NN.wav" (above 58 plays 58), and
    // nothing above 90 or while sound is off.
    static void s_fsPM(int n);
    // Loads effect n ahead of its first play, so that playing it later finds it ready.
    static void s_preloadPM(int n);
};
