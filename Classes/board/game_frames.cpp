/*
 * Fetches pictures by name and attaches a particle effect to an item; a null name gives a null
 * frame, and a null item is left alone.
 */
#include "game_frames.h"

#include "game_terms.h"

#include "KXPositionsOfPlist.h"
#include "kx_particle_cache.h"

#include "glint/node.h"
#include "glint/particle_system.h"

glint::SpriteFrame* gameFrame(const char* name) {
    return name ? __kx_frame_for_png(nullptr, name) : nullptr;
}

void addDropItemSparkle(glint::Node* item) {
    if (!item) return;
    glint::ParticleSystem* glow = kx_particle_clone("lizi/huo11.plist");
    const glint::Size size = item->contentSize();
    glow->setPosition(size.width * 0.5f, size.height * 0.5f);
    item->addChild(glow, DrawOrder::kItemSparkle);
}
