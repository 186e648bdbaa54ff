#include "game_fx.h"

#include "KXLabelBMFont.h"
#include "KXSprite.h"
#include "kx_particle_cache.h"

#include "glint/particle_system.h"

glint::Node* boardLabel(const char* text, const char* font, glint::Color3B color) {
    KXLabelBMFont* label = KXLabelBMFont::create(text, font);
    label->setColor(color);
    return label;
}

glint::Node* boardParticle(const char* file) {
    glint::ParticleSystem* burst = kx_particle_clone(file);
    burst->setAutoRemoveOnFinish(true);
    return burst;
}

glint::Node* boardAnimation(const char* const* frames, int count, float frameTime) {
    KXSprite* sprite = KXSprite::kxcreate(__FILE__, __LINE__);
    for (int i = 0; i < count; ++i) sprite->__addState(__FILE__, __LINE__, nullptr, "run", frames[i], frameTime, nullptr, nullptr);
    return sprite;
}
