#include "hNode.h"

#include "glint/audio.h"

#include <cstdio>

bool hNode::s_soundOn = true;

namespace {

// The file of effect n (n from 0 to 58).
void effectFile(int n, char (&file)[32]) {
    if (n == 0) std::snprintf(file, sizeof file, "music/menu.wav");
    else std::snprintf(file, sizeof file, "music/fs_%02d.wav", n);
}

}  // namespace

void hNode::s_fsPM(int n) {
    if (!s_soundOn || n > 90 || n < 0) return;
    char file[32];
    effectFile(n > 58 ? 58 : n, file);
    glint::AudioEngine::shared().playEffect(file);
}

void hNode::s_preloadPM(int n) {
    if (n > 90 || n < 0) return;
    char file[32];
    effectFile(n > 58 ? 58 : n, file);
    glint::AudioEngine::shared().preloadEffect(file);
}
