#include "game_frames.h"

#include "KXPositionsOfPlist.h"

#include "glint/node.h"

glint::SpriteFrame* gameFrame(const char* name) { return name ? __kx_frame_for_png(nullptr, name) : nullptr; }

void addDropItemSparkle(glint::Node*) {
    // The item's sparkle ("lizi/huo11.plist") joins when the engine's particle-system node does.
}
