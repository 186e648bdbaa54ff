// game_frames: how the board finds its pictures and effects in the asset pack.
#pragma once

namespace glint {
class SpriteFrame;
class Node;
}  // namespace glint

// The sprite frame of that name from the registered sheets (loading its sheet on first use), or
// null when no sheet has it.
glint::SpriteFrame* gameFrame(const char* name);
// Gives a drop item its sparkle ("lizi/huo11.plist", a child at draw order 9999 on its centre).
void addDropItemSparkle(glint::Node* item);
