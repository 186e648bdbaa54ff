#include "game_frames.h"

#include "glint/node.h"

// The engine's sprite-frame cache and particle systems are not part of the build yet: until
// they are, pieces have their size and position but no picture, and items no sparkle.
glint::SpriteFrame* gameFrame(const char*) { return nullptr; }

void addDropItemSparkle(glint::Node*) {}
