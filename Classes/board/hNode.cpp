#include "hNode.h"

#include "glint/audio.h"

#include <cstdio>

bool hNode::s_soundOn = true;

void hNode::s_fsPM(int n) {
    if (!s_soundOn || n > 90 || n < 0) return;
    if (n > 58) n = 58;
    char file[32];
    if (n == 0) std::snprintf(file, sizeof file, "music/menu.wav");
    else std::snprintf(file, sizeof file, "music/fs_%02d.wav", n);
    glint::AudioEngine::shared().playEffect(file);
}
